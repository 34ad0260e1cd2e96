/*
 * Builds a scratch copy of the built data set, damages it and checks that datacheck::DataChecker
 * reports the damage. DataCopy owns the scratch folder and offers the edits, and Joined turns the
 * list of faults into one string to compare or search. An untouched copy must give no faults, a
 * table of damaged copies must each give an expected fault, and a copy whose loose files were
 * changed must disagree with its archives. Edits have to come before the checker runs, and no two
 * runs share a copy.
 */
#include "DataChecker.h"
#include "platform/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

namespace fs = std::filesystem;

// A copy of the bundled data set that a case may break.
class DataCopy
{
public:
    // A source item that is absent makes fs::copy throw out of the constructor, so the test ends
    // there instead of checking a half-filled folder.
    DataCopy()
    {
        const fs::path root = SUNVALE_BINARY_DIR;
        // The recursive option brings over the subfolders of data and xml; for the two .pak files
        // it makes no difference.
        for (const char* item : {"data", "xml", "main.pak", "xml.pak"})
            fs::copy(root / item, folder_.path(item), fs::copy_options::recursive);
    }

    std::string Root() const { return folder_.path(); }
    // Returns an empty string for a file that cannot be opened, since nothing reaches the string
    // stream. A Replace on such a file then stops at its own assertion.
    std::string Read(const std::string& relative) const
    {
        // Binary mode keeps the bytes as they are. Cases depend on this: one writes a PNG from
        // what Read returned, and another puts CR LF into a play list.
        std::ifstream in(folder_.path(relative), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        folder_.write(relative, bytes);
    }
    // Changes only the first place where the text occurs, so the search text must be long enough
    // to single out the intended one. It returns void because gtest's fatal assertions require
    // that.
    void Replace(const std::string& relative, const std::string& from, const std::string& to) const
    {
        std::string text = Read(relative);
        const size_t at = text.find(from);
        // Stops an edit whose search text is not in the data, and prints that text. The assertion
        // leaves only Replace, not the test: the caller goes on and checks the file as it was.
        ASSERT_NE(at, std::string::npos) << from;
        Write(relative, text.replace(at, from.size(), to));
    }
    // fs::remove returns false for a file that is not there and throws only on a real failure, so
    // a wrong path shows up only when the case's expected fault does not appear.
    void Remove(const std::string& relative) const { fs::remove(folder_.path(relative)); }

private:
    ScratchFolder folder_;
};

// Ends each fault with a line feed, so an empty list gives an empty string. Comparing that with ""
// is the test for no faults, and on failure gtest prints the whole list instead of a mere count.
std::string Joined(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += fault + "\n";
    return text;
}

} // namespace

TEST(DataCheck, TheBundledSetIsSoundArchivesIncluded)
{
    const DataCopy copy;
    // Passing true adds the comparison of main.pak and xml.pak with the loose files. The cases
    // below lean on this test: a fault already present in the bundled set could satisfy one of
    // them without its edit.
    EXPECT_EQ(Joined(datacheck::DataChecker(copy.Root(), true).Check()), "");
}

// Each case has to yield a fault containing its text; further faults are allowed, because one edit
// can upset several checks. Rectangles in the texts read x, y, width x height: a price at 59 and
// 70 wide ends at 129, so a Sell button moved from 129 to 116 covers its last 13 pixels.
TEST(DataCheck, BrokenCopiesFailNamingTheFileAndTheFault)
{
    struct Case
    {
        const char* what;
        std::function<void(const DataCopy&)> breakIt;
        // Part of the expected output, not a whole fault. Some texts stop early and so accept any
        // ending: the mono12.txt case is content with any fault reported for that file.
        const char* fault;
    };
    // The geometry cases move an item until it breaks a rule. For example, the horn's statue at x
    // 770 is 56 wide and ends at 826, past the screen's 800; the altar's at y 160 is 64 high and
    // ends at 224, below the top of bed 4 at 205.
    const Case cases[] = {
        {"a broken manifest",
         [](const DataCopy& c) { c.Replace("xml/resource.xml", "</ResourceManifest>", "</Resources>"); },
         "XML error: End 'Resources' Doesn't Match Start 'ResourceManifest'"},
        {"a missing picture", [](const DataCopy& c) { c.Remove("data/cursors/talk.png"); },
         "image \"cursor_talk\": no picture at \"data/cursors/talk\""},
        {"a missing sound", [](const DataCopy& c) { c.Remove("data/sounds/click.wav"); },
         "sound \"click\": no sound file at \"data/sounds/click\""},
        {"a dangling font id",
         [](const DataCopy& c) { c.Replace("xml/resource_en.xml", "!ref:serif16", "!ref:serif61"); },
         "font \"root/credits/font\" refers to \"serif61\", which no earlier font of group \"Common\" "
         "declares"},
        {"an id defined twice",
         [](const DataCopy& c)
         {
             // The data already has a sound called slider, so the inserted element repeats its id.
             // The click sound is written back after it and stays intact.
             c.Replace("xml/resource.xml", "<Sound id=\"click\"",
                       "<Sound id=\"slider\" path=\"a\"/><Sound id=\"click\"");
         },
         "Sound \"slider\" is already defined"},
        {"an empty start-up group",
         [](const DataCopy& c)
         {
             // Both manifests name the Loading group, so renaming it in one would leave the group
             // with the other's resources. The quotes in the search text keep it to the whole
             // name.
             c.Replace("xml/resource.xml", "\"Loading\"", "\"Loadings\"");
             c.Replace("xml/resource_en.xml", "\"Loading\"", "\"Loadings\"");
         },
         "xml/resource.xml: no resources in group \"Loading\""},
        {"a group the resource loader cannot load",
         [](const DataCopy& c)
         {
             // Both pictures exist, so no picture is missing; what fails is the load, because the
             // alpha picture has to be as large as the picture it belongs to.
             c.Replace("xml/resource.xml", "path=\"loading/progress\"",
                       "path=\"loading/progress\" alphaimage=\"cursors/buy\"");
         },
         "group \"Loading\" of xml/resource.xml and xml/resource_en.xml does not load: AlphaImage size "
         "mismatch between data/loading/progress and data/cursors/buy"},
        {"an empty screen group",
         [](const DataCopy& c)
         {
             c.Replace("xml/resource.xml", "</ResourceManifest>",
                       "<Resources id=\"root/game_menu\"/></ResourceManifest>");
         },
         "group \"root/game_menu\" holds no resources"},
        {"a text the main menu reads",
         [](const DataCopy& c) { c.Replace("xml/en/en.xml", "<main_change_user ", "<main_change_users "); },
         "xml/en/en.xml: lacks the text \"root/main_change_user/@text\""},
        {"a screen background",
         [](const DataCopy& c) {
             c.Replace("xml/resource.xml", "id=\"root/new_user/background\"",
                       "id=\"root/new_user/backdrop\"");
         },
         "xml/resource.xml: no image resource \"root/new_user/background\""},
        {"a picture the message box reads by path",
         [](const DataCopy& c) { c.Remove("data/main_menu/dialog_roll.png"); },
         "data/main_menu/dialog_roll: the picture is missing"},
        {"a logo path naming no picture",
         [](const DataCopy& c)
         { c.Replace("xml/en/skin_en.xml", "\"data/logo/publisher2\"", "\"data/logo/publisher3\""); },
         "xml/en/skin_en.xml: root/logo/publisher2_large/@path names \"data/logo/publisher3\", which is no "
         "file of the data"},
        {"a button style naming an undeclared font",
         [](const DataCopy& c)
         {
             c.Replace("xml/properties_en.xml", "\"root/button_styles/menu/font\"",
                       "\"root/button_styles/menu/fonts\"");
         },
         "root/button_styles/menu/@normal_font names the font \"root/button_styles/menu/fonts\", which no "
         "manifest declares"},
        {"a property element given twice",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "<loading bugs", "<loading pos_y=\"1\"/><loading bugs"); },
         "xml/properties_en.xml: line 19: <loading> repeats an element of the same path"},
        {"a value ending in a separator",
         [](const DataCopy& c) { c.Replace("xml/resource.xml", "path=\"data\"", "path=\"data/\""); },
         "xml/resource.xml: line 5: the value of path ends in a separator"},
        {"a font descriptor naming a missing picture",
         [](const DataCopy& c) { c.Replace("data/fonts/mono12.txt", "'mono12.png'", "'mono21.png'"); },
         "data/fonts/mono12.txt: "},
        {"an alpha-companion name",
         [](const DataCopy& c) { c.Write("data/logo/_developer.png", c.Read("data/cursors/buy.png")); },
         "data/logo/_developer.png: an image name beginning or ending with \"_\""},
        {"a sound that does not decode",
         [](const DataCopy& c) { c.Write("data/sounds/click.wav", std::string("RIFF\x10\0\0\0WAVE", 12)); },
         "data/sounds/click.wav: does not decode"},
        {"a play list with CR LF",
         [](const DataCopy& c) { c.Replace("data/music/menu_list.txt", "ogg\n", "ogg\r\n"); },
         "data/music/menu_list.txt: play lists end their lines with LF alone"},
        {"a play list naming a missing tune",
         [](const DataCopy& c) { c.Remove("data/music/menu_orchard.ogg"); },
         "data/music/menu_list.txt: line 2: no music file \"data/music/menu_orchard.ogg\""},
        {"a combo count that the entries do not match",
         [](const DataCopy& c)
         { c.Replace("xml/properties.xml", "combos_count=\"4\"", "combos_count=\"5\""); },
         "xml/properties.xml: \"combos_count\" is 5 but root/combo_set holds 4 combos"},
        {"a start vegetation without its set",
         [](const DataCopy& c) { c.Replace("xml/properties.xml", "romashka; romashka", "romashka; rose"); },
         "xml/properties.xml: names the vegetation \"rose\", which has no set in root/vegetations"},
        {"a product without its set",
         [](const DataCopy& c) { c.Replace("xml/properties.xml", "<p_tulip_1 ", "<p_tulip_2 "); },
         "xml/properties.xml: a vegetation bears \"p_tulip_1\", which has no set in root/products"},
        {"an experience level that adds nothing",
         [](const DataCopy& c) { c.Replace("xml/locations/skills.xml", "l=\"150\"", "l=\"0\""); },
         "xml/locations/skills.xml: experience level 2 needs no more than the one before"},
        {"no start weapon",
         [](const DataCopy& c) { c.Replace("xml/locations/items.xml", "<simple_sword ", "<simple_sabre "); },
         "xml/locations/items.xml: lacks the weapon every game starts with"},
        {"a power-up's panel moved over the day dial",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "<owl position=\"200; 0\"", "<owl position=\"640; 38\""); },
         "xml/properties_en.xml: location_1's farm shop: the whether_time_ctrl (696, 6, 100 x 96) overlaps "
         "the owl's panel (640, 38, 110 x 60)"},
        {"a storage's panel that comes over another panel at a later place",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "offset=\"0; 66\"", "offset=\"0; 126\""); },
         "location_1's farm shop: the barrel panel at place 2 (90, 450, 110 x 60) overlaps the buy_water "
         "panel "
         "(30, 456, 110 x 60)"},
        {"the well under the statistics panel",
         [](const DataCopy& c)
         {
             // The position is not the top of the picture: 230 is reported as 184, which is 46
             // higher. By the same step the bundled 246 gives 200, exactly where the 200 high
             // statistics panel ends, and touching edges do not count as an overlap.
             c.Replace("xml/locations/location_1.xml", "name=\"well_1\" position=\"60 246\"",
                       "name=\"well_1\" position=\"60 230\"");
         },
         "location_1's farm shop: the item_stat (0, 0, 200 x 200) overlaps the well_1 (60, 184, 90 x 96)"},
        {"a box's Buy panel over the plant of a bed",
         [](const DataCopy& c) {
             // At offset 0 the panel spans y 288 to 348 and reaches the plant, which starts at
             // 311. The bundled offset of -40 puts it at 248 to 308, which leaves 3 pixels between
             // them.
             c.Replace("xml/properties_en.xml", "<buy_box offset=\"-112; -40\"",
                       "<buy_box offset=\"-112; 0\"");
         },
         "location_1's farm shop: the box panel at place 3 (528, 288, 110 x 60) overlaps the plant of bed 3 "
         "(at_start/ridge_3) (505, 311, 80 x 100)"},
        {"a bed for sale whose plant the set of the bed above hides",
         [](const DataCopy& c) {
             c.Replace("xml/properties.xml", "<ridge_1 position=\"270; 209\"",
                       "<ridge_1 position=\"260; 470\"");
         },
         "location_1's farm shop: the set of bed 1 (at_start/ridge_1) (255, 421, 100 x 56) overlaps the "
         "plant of "
         "bed 4 (not_installed/ridge_1) (265, 401, 80 x 100)"},
        {"a power-up's panel over a box",
         [](const DataCopy& c) {
             // The box spans x 640 to 704 and y 238 to 290, so a panel at (690, 270) takes its
             // lower right corner, 14 x 20 pixels. At the bundled y of 340 the panel starts 50
             // pixels below the box.
             c.Replace("xml/properties_en.xml", "<clock position=\"690; 340\"",
                       "<clock position=\"690; 270\"");
         },
         "location_1's farm shop: the box_2 (640, 238, 64 x 52) overlaps the clock's panel (690, 270, 110 x "
         "60)"},
        {"a statue standing off the screen",
         [](const DataCopy& c)
         { c.Replace("xml/properties.xml", "<horn position=\"480; 518\"", "<horn position=\"770; 518\""); },
         "location_1's farm shop: the horn's statue (770, 478, 56 x 64) runs off the 800 x 600 screen"},
        {"a statue standing on the top edge of a bed for sale",
         [](const DataCopy& c)
         { c.Replace("xml/properties.xml", "<altar position=\"300; 110\"", "<altar position=\"300; 200\""); },
         "location_1's farm shop: bed 4 (not_installed/ridge_1) (270, 205, 90 x 50) overlaps the altar's "
         "statue "
         "(300, 160, 56 x 64)"},
        {"a statue the shop draws over the plant of a bed for sale",
         [](const DataCopy& c)
         { c.Replace("xml/properties.xml", "<altar position=\"300; 110\"", "<altar position=\"300; 150\""); },
         "location_1's farm shop: the plant of bed 4 (not_installed/ridge_1) (275, 140, 80 x 100) overlaps "
         "the "
         "altar's statue (300, 110, 56 x 64)"},
        {"the full well's balloon over a bed",
         [](const DataCopy& c) {
             c.Replace("xml/properties_en.xml", "<well_tt offset=\"16; 105\"",
                       "<well_tt offset=\"120; 105\"");
         },
         "location_1's farm: the well-full balloon (106, 394, 202 x 47) covers bed 1"},
        {"a pest's hint balloon over the beds the pest walks to",
         [](const DataCopy& c)
         {
             c.Replace("xml/properties_en.xml",
                       "<bug_1 unfade_img_path=\"data/tutorial/hole_pest\" "
                       "unfade_img_pos=\"-95; -350\" baloon_pos=\"40; 300\"",
                       "<bug_1 unfade_img_path=\"data/tutorial/hole_pest\" unfade_img_pos=\"-10; 15\" "
                       "baloon_pos=\"-45; -65\"");
         },
         "location_3's first pest of level 1 (snail): its hint bug_1's balloon (0, 107, 278 x 128), as the "
         "pest "
         "stands at (0, 300), covers bed 4 (not_installed/ridge_1) or its plant"},
        {"the helper's hint balloon that its offset lays over the helper",
         [](const DataCopy& c)
         {
             // The balloon spans x 12 to 290 and y 7 to 135, while the job icon starts at (280,
             // 58) and is 43 x 71. They share the ten columns from 280 to 290, which is enough for
             // a fault.
             c.Replace("xml/properties_en.xml",
                       "<helper unfade_img_path=\"data/tutorial/hole_helper\" unfade_img_pos=\"-10; 0\" "
                       "baloon_pos=\"-40; -50\"",
                       "<helper unfade_img_path=\"data/tutorial/hole_helper\" unfade_img_pos=\"-10; 0\" "
                       "baloon_pos=\"-30; 30\"");
         },
         "xml/properties_en.xml: the helper's hint balloon (12, 7, 278 x 128), as the helper stands at (300, "
         "105), covers it or its job icon (280, 58, 43 x 71)"},
        {"the helper's hint balloon over the helper wherever it stands",
         [](const DataCopy& c)
         {
             // The icon's rectangle is relative to the helper here, as no single place is at
             // fault: (-20, -47) is the preceding case's (280, 58) less the helper's (300, 105).
             c.Replace("xml/properties_en.xml",
                       "<helper unfade_img_path=\"data/tutorial/hole_helper\" unfade_img_pos=\"-10; 0\" "
                       "baloon_pos=\"-40; -50\"",
                       "<helper unfade_img_path=\"data/tutorial/hole_helper\" unfade_img_pos=\"-10; 0\" "
                       "baloon_pos=\"0; 0\"");
         },
         "xml/properties_en.xml: the helper's hint balloon covers the helper or its job icon (-20, -47, 43 x "
         "71) from wherever it stands, so the hint never shows"},
        {"a seed list over the statistics panel's Day row",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "<buy_veg position=\"8; 32\"", "<buy_veg position=\"8; 8\""); },
         "location_1's farm shop: the seed list (116, 129, 161 x 133) that bed 4 (not_installed/ridge_1)'s "
         "Plant "
         "button opens at (273, 258) covers the statistics panel's day_count (90, 106, 80 x 30)"},
        {"a button label running past its picture",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "back_offset=\"8; 2\"", "back_offset=\"40; 2\""); },
         "does not fit its button of 84 "
         "(root/locations/location_1/shop_control/click_obj_buttons/well/button)"},
        {"a sale's price running under the sell card's Sell button",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "position=\"59; 5\"", "position=\"100; 5\""); },
         "xml/properties_en.xml: the bouquets screen's sell card: the price \""},
        {"a sale's price whose last letter the Sell button covers",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "<sell position=\"129; 2\"", "<sell position=\"116; 2\""); },
         "the bouquets screen's sell card: the price \"100 each\" (59, 5, 70 x 14) overlaps the sell button "
         "(116, "},
        {"a Sell all button against the panel's frame",
         [](const DataCopy& c) {
             // A button at 212 and 72 wide ends at 284, the full length of the row, so reaching
             // the end already counts as running into the frame. The bundled 205 ends at 277.
             c.Replace("xml/properties_en.xml", "<sell_all position=\"205; 2\"",
                       "<sell_all position=\"212; 2\"");
         },
         "the bouquets screen's sell card: the sell_all button (212, 2, 72 x 22) runs into the frame at the "
         "end of "
         "its row of 284"},
        {"a sale's price standing against the row's count",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "position=\"59; 5\"", "position=\"44; 5\""); },
         "overlaps the count \""},
        {"a quest's page starting under the roll's top roller",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "position=\"320; 200\"", "position=\"320; 180\""); },
         "xml/en/en.xml: \"root/quests/location_1/quests/"},
        {"a quest's page taller than the dialog's text box",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "dimensions=\"264; 150\"", "dimensions=\"264; 40\""); },
         "is taller than the quest dialog's text box of 40, which cuts it"},
        {"a price every location shows naming a currency",
         [](const DataCopy& c)
         { c.Replace("xml/en/en.xml", "<bouquet price=\"%price%\"/>", "<bouquet price=\"%price% $\"/>"); },
         "xml/en/en.xml: \"root/bouquet/@price\" names \"$\", but every location shows it"},
        {"gold in the texts of the location that pays crystals",
         [](const DataCopy& c) { c.Replace("xml/en/en.xml", "here are 110,", "here are 110 gold,"); },
         "/arrive/dialog/phrase_1/@text\" names gold, which location_5 does not pay"},
        {"a hint that sends the player to a trader in town",
         [](const DataCopy& c) { c.Replace("xml/en/en.xml", "in the farm shop to make room", "in town"); },
         "xml/en/en.xml: \"root/tutorial/@first_no_room\" sends the player to a trader in town"},
        {"a first-time hint naming a box the first location does not sell",
         [](const DataCopy& c) { c.Replace("xml/en/en.xml", "to make room", "or buy another box"); },
         "xml/en/en.xml: \"root/tutorial/@first_no_room\" names a box, and the first location's shop sells "
         "none"},
        {"a save's time wider than its box beside the load dialog's line",
         [](const DataCopy& c)
         { c.Replace("xml/en/en.xml", "%save_month% %save_hour%", "%save_month%/%save_year% %save_hour%"); },
         "xml/properties_en.xml: load_game's slot_autosave: the text \"88/88/88 88:88:88\" ("},
        {"a save's time on the load dialog's frame",
         [](const DataCopy& c)
         { c.Replace("xml/properties_en.xml", "position=\"334; 83\"", "position=\"340; 83\""); },
         "xml/properties_en.xml: load_game's slot_autosave: the text's box ends at 464, on the dialog's "
         "frame from 460"},
        {"a load dialog's label wider than its button",
         [](const DataCopy& c)
         { c.Replace("xml/en/en.xml", "autosave=\"Autosave\"", "autosave=\"Autosaved game\""); },
         "load_game's slot_autosave: the label \"Autosaved game: Hardcore, day 888\" ("},
        {"a non-ASCII manifest without a byte-order mark",
         [](const DataCopy& c) { c.Replace("xml/resource.xml", "Pictures", "Pictur\xE9s"); },
         "xml/resource.xml: holds non-ASCII bytes without a UTF-8 byte-order mark"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps one case's damage out of the next. It also means the
        // whole data set is copied once per case.
        const DataCopy copy;
        c.breakIt(copy);
        // False leaves the archives out: the edits touch only loose files, so comparing the two
        // would add faults that have nothing to do with the case.
        const std::string faults = Joined(datacheck::DataChecker(copy.Root(), false).Check());
        EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
    }
}

TEST(DataCheck, AnArchiveThatDiffersFromTheLooseFilesFails)
{
    const DataCopy copy;
    // The file exists loose but not in the archive, so the comparison has to start from the folder
    // too and not only go through what the archive holds.
    copy.Write("data/sounds/extra.txt", "not packed");
    // A further blank after an attribute does not change what the XML says, so the fault shows
    // that the bytes are compared and not their meaning.
    copy.Replace("xml/language_id.xml", "lang=\"en\"", "lang=\"en\" ");
    // One run has to report both differences, so the comparison may not end at the first archive
    // that fails.
    const std::string faults = Joined(datacheck::DataChecker(copy.Root(), true).Check());
    EXPECT_NE(faults.find("main.pak: lacks data/sounds/extra.txt"), std::string::npos) << faults;
    EXPECT_NE(faults.find("xml.pak: xml/language_id.xml differs from the loose file"), std::string::npos)
        << faults;
}
