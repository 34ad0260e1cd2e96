/*
 * Drives the developer shortcuts of a test application: stepping, update speed, the frame rate
 * display, statistics boxes, screenshots, the image dump and the reload of tweakable values. A
 * test allows the keys, sets the modifiers in the widget manager's key table and calls
 * DeveloperKeyDown, whose return value tells whether the key was consumed. Effects are read back
 * from the application's fields, the message boxes recorded by the fixture, or files below the
 * application data folder. That folder has to be set before a key writes into it.
 */
#include "zest/app/AppTestSupport.h"
#include "zest/devtools/DeveloperTools.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/SystemUtil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Zest
{
namespace
{
using namespace platform;
using namespace platform::msg;

class DeveloperKeysTest : public app_test::AppFixture
{
protected:
    DeveloperKeysTest() : folder(app_test::FreshFolder("devkeys")), app(folder)
    {
        app.appSettings.key = "Tavolabs07\\Sunvaletide";
    }

    // Presses the key with the modifiers held, as the widget manager's key table tells them.
    bool Press(int key, std::initializer_list<int> modifiers = {})
    {
        auto& keys = app.widgetManager->mKeyDown;
        // The table keeps its state between calls, so modifiers of an earlier press would
        // otherwise still count as held.
        keys.fill(false);
        for (const int modifier : modifiers)
            keys[modifier] = true;
        return app.DeveloperKeyDown(key);
    }

    // The application's state each key changes.
    std::string State()
    {
        // std::to_string writes a floating point number with six decimals, hence "1.000000" in the
        // expected texts.
        return "step " + std::to_string(app.stepMode) + ", multiplier " +
               std::to_string(app.frame.updateMultiplier) + ", fps " + std::to_string(app.showFps) +
               " mode " + std::to_string(app.fpsOverlayMode) + ", boxes " +
               std::to_string(boxes.shown.size());
    }

    // Declared before the application because members are built in this order and the application
    // is constructed from the folder.
    std::string folder;
    app_test::TestApp app;
};

TEST_F(DeveloperKeysTest, WithoutTheSwitchTheKeysDoNothing)
{
    const std::string before = State();
    // Modifier 0 stands for none: it only sets entry 0 of the key table. The six keys are tried
    // with each of the four modifier values.
    for (const int key : {VK_F2, VK_F3, VK_F8, VK_F10, VK_F11, static_cast<int>('R')})
        for (const int modifier : {0, VK_SHIFT, VK_CONTROL, VK_MENU})
        {
            EXPECT_FALSE(Press(key, {modifier})) << key;
            EXPECT_EQ(State(), before) << key << " with " << modifier;
        }
    EXPECT_FALSE(std::filesystem::exists(GetAppDataFolder() + "_screenshots"));
}

TEST_F(DeveloperKeysTest, TheSwitchComesFromTheSettingsStore)
{
    // The number 1 as the four bytes of a little-endian double word. It has to be in the store
    // before Init, which reads it.
    app.Store().values[{"SOFTWARE\\Tavolabs07\\Sunvaletide", "DeveloperKeys"}] = {setting_type::Dword,
                                                                                  {1, 0, 0, 0}};
    app.Init();
    EXPECT_TRUE(app.developerKeysAllowed);
}

TEST_F(DeveloperKeysTest, EachKeyWorksWithTheSwitch)
{
    // The cases build on each other: one application runs through them in order, and each expected
    // state includes what earlier keys left behind. Reordering or removing a row changes the rows
    // after it.
    app.developerKeysAllowed = true;
    struct Case
    {
        int key;
        std::vector<int> modifiers;
        // Not the same as having an effect: F2 and F3 do their work and still report the key as
        // not consumed.
        bool consumed;
        // Ctrl+F10 switches the multiplier between 1 and 0.25, and Shift+F3 switches the overlay
        // mode while the display stays on. The first F2 shows no box; the second brings the
        // results.
        const char* state;
    } cases[] = {
        {VK_F10, {}, true, "step 1, multiplier 1.000000, fps 0 mode 0, boxes 0"},
        {VK_F10, {VK_SHIFT}, true, "step 0, multiplier 1.000000, fps 0 mode 0, boxes 0"},
        // Ctrl is asked before Shift.
        {VK_F10, {VK_CONTROL, VK_SHIFT}, true, "step 0, multiplier 0.250000, fps 0 mode 0, boxes 0"},
        {VK_F10, {VK_CONTROL}, true, "step 0, multiplier 1.000000, fps 0 mode 0, boxes 0"},
        {VK_F3, {}, false, "step 0, multiplier 1.000000, fps 1 mode 0, boxes 0"},
        {VK_F3, {VK_SHIFT}, false, "step 0, multiplier 1.000000, fps 1 mode 1, boxes 0"},
        {VK_F3, {VK_SHIFT}, false, "step 0, multiplier 1.000000, fps 1 mode 0, boxes 0"},
        {VK_F3, {}, false, "step 0, multiplier 1.000000, fps 0 mode 0, boxes 0"},
        {VK_F2, {}, false, "step 0, multiplier 1.000000, fps 0 mode 0, boxes 0"},
        {VK_F2, {}, false, "step 0, multiplier 1.000000, fps 0 mode 0, boxes 1"},
        {VK_F8, {}, true, "step 0, multiplier 1.000000, fps 0 mode 0, boxes 2"},
    };
    for (const Case& c : cases)
    {
        // Done by hand instead of through Press, which takes an initializer_list, and a vector
        // doesn't convert to one.
        auto& keys = app.widgetManager->mKeyDown;
        keys.fill(false);
        for (const int modifier : c.modifiers)
            keys[modifier] = true;
        EXPECT_EQ(app.DeveloperKeyDown(c.key), c.consumed) << c.key;
        EXPECT_EQ(State(), c.state) << c.key;
    }
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Perf Results");
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the phrase.
    EXPECT_EQ(boxes.shown[0].text.rfind("Total Time: ", 0), 0u);
    EXPECT_EQ(boxes.shown[1].caption, "Video Stats");
    EXPECT_EQ(boxes.shown[1].text.rfind(
                  "3D-Mode is Off (3D is Recommended on this system)\r\n\r\nNum Images: 0\r\n", 0),
              0u)
        << boxes.shown[1].text;

    // Alt+R without tweakables: the warning, and the key table is cleared.
    EXPECT_FALSE(Press('R', {VK_MENU}));
    EXPECT_EQ(boxes.shown.back().caption, "MODVAL WARNING!");
    // Press had just set this entry, so it can only be false because the key's handling cleared
    // it.
    EXPECT_FALSE(app.widgetManager->mKeyDown[VK_MENU]);
}

TEST_F(DeveloperKeysTest, ScreenshotsAreNumberedAfterTheLargest)
{
    app.developerKeysAllowed = true;
    app.width = 8;
    app.height = 6;
    SetAppDataFolder(folder + "/");
    const std::string shots = folder + "/_screenshots/";
    std::filesystem::create_directories(shots);
    // Numbers are compared as numbers: 10 is the largest, so 11 comes next. Compared as text,
    // "image3" would sort after "image10" and lead to 4.
    for (const char* name : {"image3.png", "image10.png", "imagex.png", "other7.png", "image4.png.png"})
        std::ofstream(shots + name) << "x";
    EXPECT_EQ(DeveloperTools::NextScreenshotNumber(shots), 11);
    EXPECT_TRUE(Press(VK_F11));
    EXPECT_TRUE(std::filesystem::exists(shots + "image11.png"));
    // The screenshot just written counts at once, so a second one wouldn't overwrite it.
    EXPECT_EQ(DeveloperTools::NextScreenshotNumber(shots), 12);
}

TEST_F(DeveloperKeysTest, TheImageDumpStaysInItsFolder)
{
    app.developerKeysAllowed = true;
    SetAppDataFolder(folder + "/");
    std::filesystem::create_directories(folder + "/_dump");
    // One old file inside the dump folder and one beside it: the dump clears out the first and has
    // to leave the second alone.
    std::ofstream(folder + "/_dump/old.txt") << "x";
    std::ofstream(folder + "/keep.txt") << "x";
    EXPECT_TRUE(Press(VK_F11, {VK_SHIFT}));
    EXPECT_FALSE(std::filesystem::exists(folder + "/_dump/old.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/keep.txt"));
    std::ifstream in(folder + "/_dump/imagelist.html");
    // The parentheses around the first iterator keep this line from being parsed as a function
    // declaration.
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(
        html.find(
            "Total Image Allocation: 0 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4><TR><TD>Totals"
            "</TD><TD>0</TD>"),
        std::string::npos)
        << html;
    // The closing tags are 8 + 9 + 7 + 7 = 31 characters, so this compares the very end of the
    // page and shows that it was written out completely.
    EXPECT_EQ(html.substr(html.size() - 31), "</TABLE></CENTER></BODY></HTML>");
}

TEST_F(DeveloperKeysTest, StatisticsAndTheDumpWalkTheApplicationsImages)
{
    app.developerKeysAllowed = true;
    SetAppDataFolder(folder + "/");
    // Counted first, because the application may hold images of its own; the checks below are
    // relative to this number.
    const size_t before = app.GetMemoryImageCount();
    MemoryImage picture;
    picture.Create(5, 3);
    // 5 x 3 = 15 pixels, filled with one opaque colour.
    std::fill_n(picture.GetBits(), 15, 0xFF102030u);
    picture.mFilePath = "data/dump_me.png";
    ASSERT_EQ(app.GetMemoryImageCount(), before + 1) << "the picture is one of the application's";

    app.developerTools.ShowVideoStats();
    ASSERT_FALSE(boxes.shown.empty());
    // The line break belongs to the search text: without it a count of 1 would also be found in
    // 12.
    EXPECT_NE(boxes.shown.back().text.find("Num Images: " + std::to_string(before + 1) + "\r\n"),
              std::string::npos)
        << boxes.shown.back().text;

    app.developerTools.DumpImages();
    std::ifstream in(folder + "/_dump/imagelist.html");
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("5 x 3<BR>"), std::string::npos) << html;
    EXPECT_NE(html.find("<TD>data/dump_me.png</TD>"), std::string::npos) << html;
    EXPECT_EQ(app.GetMemoryImageCount(), before + 1) << "the dump's copies are gone again";
}

} // namespace
} // namespace Zest
