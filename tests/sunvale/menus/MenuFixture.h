/*
 * Puts the menu screens on a game application built on fakes, with a skin whose sizes and
 * positions are fixed so that tests can click at known points. Three XML texts describe the
 * layout, the wording and the resource groups; the fixture adds the fonts and plain pictures they
 * need and then creates the session. Tests replace that session through make_profiles or
 * start_player and may start a game with new_game, in that order, because each new set of profiles
 * brings a new session.
 */
#pragma once

#include "../shell/SkinnedAppFixture.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tavok::sunvale::menu_test
{

// The menu screens' skin: each screen a fixed-size dialog, each button a fixed place.
inline const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <message_screen dimensions="400,200">
    <text position="20,20" dimensions="360,100"/>
    <ok position="150,150"/><yes position="50,150"/><no position="250,150"/>
  </message_screen>
  <main_menu position="0,0" dimensions="800,600">
    <adventure position="300,100"/><options position="300,140"/><highscores position="300,180"/>
    <exit position="300,220"/><trophy_room position="300,260"/><version position="680,560"/>
    <logoff position="20,20" button_style="root/button_styles/menu"/>
    <game_forum position="300,300" url="https://forum.example.org/sunvale"/>
    <finch_button position="20,500" url="file:///etc/passwd"/>
  </main_menu>
  <select_user dimensions="400,400">
    <ok position="20,350"/><new position="150,350"/><delete position="280,350"/>
    <list_box position="20,50" dimensions="360,280"/>
  </select_user>
  <new_user dimensions="400,200">
    <ok position="50,150"/><cancel position="250,150"/>
    <edit position="20,80" dimensions="360,30"/>
  </new_user>
  <highscores dimensions="800,600"><ok position="350,500"/></highscores>
  <trophy_room_screen dimensions="800,600"><back position="350,540"/></trophy_room_screen>
  <options dimensions="400,400">
    <fullscreen position="20,100"/><acceleration position="20,140"/><custom_cursor position="20,180"/>
    <game_warnings position="20,220"/><credits position="50,350"/><ok position="250,350"/>
  </options>
  <new_or_continue_game dimensions="400,200">
    <new_game position="50,100"/><continue_game position="250,100"/>
    <load position="50,150"/><return position="250,150"/>
  </new_or_continue_game>
  <checkbox position="20,100"/>
  <screens>
    <select_difficult_screen dimensions="400,200">
      <casual position="50,150"/><hardcore position="250,150"/>
    </select_difficult_screen>
    <load_game dimensions="400,400">
      <slots>
        <slot_autosave position="20,40" dimensions="100,30"/><slot_0 position="20,80" dimensions="100,30"/>
        <slot_1 position="20,120" dimensions="100,30"/><slot_2 position="20,160" dimensions="100,30"/>
        <slot_3 position="20,200" dimensions="100,30"/><slot_4 position="20,240" dimensions="100,30"/>
      </slots>
      <back position="150,350"/>
    </load_game>
    <save_game dimensions="400,400">
      <slots>
        <slot_0 position="20,40" dimensions="100,30"/><slot_1 position="20,80" dimensions="100,30"/>
        <slot_2 position="20,120" dimensions="100,30"/><slot_3 position="20,160" dimensions="100,30"/>
        <slot_4 position="20,200" dimensions="100,30"/>
      </slots>
      <back position="150,350"/>
    </save_game>
  </screens>
  <sounds><slider path="sounds/slider"/></sounds>
</root>
)";

// The wording is short and distinct, so that a test can tell from a text which entry it came from.
// Names between percent signs are filled in at run time: with the player Ann, "Hi %name%!" becomes
// "Hi Ann!".
inline const char* const texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <button>
    <ok label="OK"/><yes label="Yes"/><no label="No"/><cancel label="Cancel"/>
    <new_user label="New"/><delete label="Delete"/><game_adventure label="Play"/>
    <options label="Options"/><menu_highscores label="Scores"/><menu_exit label="Exit"/>
    <menu_trophy_room label="Trophies"/><menu_game_forum label="Forum"/><back label="Back"/>
    <difficult casual="Easy" hardcore="Hard"/>
    <credits label="Credits"/><new_game label="New"/><continue_game label="Continue"/>
    <menu_load label="Load"/><return label="Return"/>
  </button>
  <main_welcome text="Hi %name%!"/>
  <main_change_user text="Not %name%?"/>
  <delete_confirmation text="Delete %name%?"/>
  <headers select_user="Who plays?" enter_new_user_name="Your name" highscore_header="Best"
           highscore_day_header="Days" highscore_player_header="Who" highscore_money_header="Gold"
           difficult="How hard?" enable_tutorial_check_box="Hints"/>
  <highscores out_line="You"/>
  <medals bug_kill_0="Pests: none yet" bug_kill_2="Pests: silver"/>
  <save_slot successfully_saved="Saved." title="Save" confirm="Overwrite?" empty_text="[empty]"
             text="%difficult% day %game_day%"
             sb="%save_day%/%save_month%/%save_year% %save_hour%:%save_min%:%save_sec%"/>
  <load_slot title="Load" no_slots="Nothing saved" autosave="Auto" confirm="Load it?"/>
  <new_or_continue_game text="Go on?" confirmation="Replace the autosave?"/>
  <options title="Options" music="Music" sound="Sound" fullscreen="Full screen" acc_3d="3D"
           custom_cursor="Cursor" game_warnings="Warnings"/>
</root>
)";

// Groups without entries: a screen can ask for its group by id and finds it, yet no file is read.
// What a screen needs in fonts and pictures is put on the shelves by the fixture's constructor. A
// screen that loads a group of its own needs its id here.
inline const char* const manifest_xml = R"(<ResourceManifest>
  <Resources id="root/message_screen"/><Resources id="root/main_menu"/>
  <Resources id="root/select_user"/><Resources id="root/new_user"/>
  <Resources id="root/highscores"/><Resources id="root/trophy_room_screen"/><Resources id="credits"/>
  <Resources id="root/options"/><Resources id="root/new_or_continue_game"/>
  <Resources id="root/screens/select_difficult_screen"/><Resources id="root/screens/load_game"/>
  <Resources id="root/screens/save_game"/><Resources id="root/game_screen"/>
  <Resources id="root/pause_screen"/><Resources id="root/continue_day_screen"/>
  <Resources id="root/town_screen"/><Resources id="root/shop_screen_farm"/>
  <Resources id="root/screens/gain_medal_screen"/><Resources id="root/first_comics"/>
  <Resources id="root/location_2_comix"/><Resources id="root/win_var_1_comics"/>
  <Resources id="root/bouquets_screen"/>
</ResourceManifest>)";

// Buttons get a 100 x 30 picture behind their labels, so that they have a size to click.
inline std::shared_ptr<Zest::Image> load_picture(const std::string& path)
{
    // Any other path gives an empty pointer, so a picture the tests rely on has to come from here
    // or from ImageShelf.
    if (path != "button")
        return {};
    auto image = std::make_shared<Zest::MemoryImage>();
    image->Create(100, 30);
    // create() alone gives the size; the fill makes every pixel opaque grey, 100 * 30 = 3000 of
    // them.
    std::fill(image->GetBits(), image->GetBits() + 100 * 30, 0xFF808080u);
    image->mFilePath = path;
    return image;
}

// A grey opaque picture for places where only the size counts. Each call makes a new object, so a
// test can recognise its own picture by the pointer.
inline std::shared_ptr<Zest::MemoryImage> load_picture_sized(int width, int height)
{
    auto image = std::make_shared<Zest::MemoryImage>();
    image->Create(width, height);
    std::fill(image->GetBits(), image->GetBits() + width * height, 0xFF606060u);
    return image;
}

using skin_test::FontShelf;
using skin_test::ImageShelf;
using skin_test::point;

// The game's application on fakes with both skins of the fixture, a profiles folder of the
// process's own, and a session on it.
class MenuFixture : public skin_test::SkinnedAppFixture
{
protected:
    // The base class has set up the skins from the three texts by the time this body runs, so
    // lumo::skin() and put() can be used at once. The body completes the skins first and creates
    // the session last.
    MenuFixture() : SkinnedAppFixture("menus", {skin_xml, texts_xml, manifest_xml})
    {
        // this-> is needed: the new variable hides the method of the same name from its own
        // initialiser on.
        auto& resources = this->resources();
        // Installed before any picture path is used, so that "button" below is answered by
        // load_picture and not looked for on disk.
        lumo::skin()->set_image_loader(load_picture);
        // The font that the button styles name as their normal_font, here and at the end of this
        // constructor.
        FontShelf::add(resources, "box");
        FontShelf::add(resources, "data/fonts/stat_control_fonts_1.txt");
        FontShelf::add(resources, "root/select_user/list_box/font");
        // These two fonts are kept, so that a test can get at the fonts of the score rows and the
        // credits.
        rows_font = FontShelf::add(resources, "root/highscores/font");
        credits_font = FontShelf::add(resources, "root/credits/font");
        for (const char* style :
             {"root/button_styles/normal", "root/button_styles/menu", "root/button_styles/version"})
            put(style, "normal_font", "box");
        // A button takes its clickable size from its back picture, so a button added to the skin
        // text that a test is to click belongs in this list too. The listed path is the button's
        // place in the skin: "root/options/ok" is the ok element inside options.
        for (const char* button : {"root/message_screen/ok",
                                   "root/message_screen/yes",
                                   "root/message_screen/no",
                                   "root/select_user/ok",
                                   "root/select_user/new",
                                   "root/select_user/delete",
                                   "root/new_user/ok",
                                   "root/new_user/cancel",
                                   "root/main_menu/adventure",
                                   "root/main_menu/options",
                                   "root/main_menu/highscores",
                                   "root/main_menu/exit",
                                   "root/main_menu/trophy_room",
                                   "root/main_menu/version",
                                   "root/main_menu/logoff",
                                   "root/main_menu/game_forum",
                                   "root/highscores/ok",
                                   "root/trophy_room_screen/back",
                                   "root/options/ok",
                                   "root/options/credits",
                                   "root/new_or_continue_game/new_game",
                                   "root/new_or_continue_game/continue_game",
                                   "root/new_or_continue_game/load",
                                   "root/new_or_continue_game/return",
                                   "root/screens/select_difficult_screen/casual",
                                   "root/screens/select_difficult_screen/hardcore",
                                   "root/screens/load_game/back",
                                   "root/screens/save_game/back"})
        {
            // "button" is the one path for which load_picture returns a picture. A button placed
            // at 300,100 thus covers 300 to 399 across and 100 to 129 down.
            put(button, "back_image", "button");
            put(button, "align", "center");
        }
        // The slot buttons are 100 x 30 planks with their labels at the left.
        for (const char* slot : {"slot_autosave", "slot_0", "slot_1", "slot_2", "slot_3", "slot_4"})
            for (const char* screen : {"root/screens/load_game/slots/", "root/screens/save_game/slots/"})
                put(std::string(screen) + slot, "back_image", "button");
        // The options' sliders and the check boxes: a 20 x 20 thumb, 28 x 28 boxes.
        for (const char* slider : {"root/options/music_volume", "root/options/sound_volume"})
            ImageShelf::add(resources, std::string(slider) + "/thumb", shelf, load_picture_sized(20, 20));
        // Each box needs a picture for every state, checked or not: 5 boxes with 6 states make 30
        // pictures.
        for (const char* box : {"root/options/fullscreen", "root/options/acceleration",
                                "root/options/custom_cursor", "root/options/game_warnings", "root/checkbox"})
            for (const char* state : {"/normal", "/active", "/selected", "/checked-normal", "/checked-active",
                                      "/checked-selected"})
                ImageShelf::add(resources, std::string(box) + state, shelf, load_picture_sized(28, 28));
        // The farm day's dial, for a game that starts on its farm.
        for (const char* dial :
             {"back", "fore", "small_back", "small_fore", "pointer", "normal", "sun", "rain"})
            ImageShelf::add(resources, std::string("root/whether_time_ctrl/") + dial, shelf,
                            load_picture_sized(20, 20));
        // The farm day's statistics panel.
        for (const char* panel :
             {"root/stat_back", "root/shop_items/water", "root/shop_items/p_romashka_1", "exp_bar"})
            ImageShelf::add(resources, panel, shelf, load_picture_sized(20, 20));
        // "exp_bar" was put on the shelf by the loop just above; this names it as the progress
        // bar's image.
        put("root/level_up/progresses/experience_progress/progress", "image", "exp_bar");
        for (const char* font : {"root/button/shop/font", "root/font/stat_control_2"})
            FontShelf::add(resources, font);
        for (const char* style : {"root/button_styles/menu_small", "root/button_styles/quest_small"})
            put(style, "normal_font", "box");
        // Comes last, when fonts, pictures and skin entries are all in place.
        session = std::make_unique<GameSession>(&app);
    }

    // The only profiles, made before the session reads them.
    void make_profiles(std::initializer_list<const char*> names, const std::string& last = "")
    {
        // The old session goes before its folder is emptied, so that it neither holds users whose
        // files are gone nor writes into the new folder. Pointers taken from it, such as a user or
        // a game, are dead from here on.
        session.reset();
        // Removes the whole folder, so names left by an earlier call do not mix with the new ones.
        // A folder that does not exist is no error.
        std::filesystem::remove_all(profiles_dir());
        {
            // A manager of its own, in a block of its own: it is gone before the new session
            // builds its view of the same folder.
            UserManager users(ProfilePaths::current());
            for (const char* name : names)
                users.create_user(name);
            // With no name given, the last user is left unset.
            if (!last.empty())
                users.set_last_user(last);
        }
        // Has the profiles but no current user yet; a test that needs one calls start(), as
        // start_player does.
        session = std::make_unique<GameSession>(&app);
    }

    // A current profile of that name, alone in the profiles folder.
    void start_player(const char* name)
    {
        // Drops all other profiles and any running game, so it comes before new_game() in a test.
        make_profiles({name});
        session->start(session->users().load_user(name));
    }
    // A new adventure as the profile's running game.
    Game* new_game();

    // Null until the constructor body has put the fonts on the shelf.
    BoxFont* rows_font = nullptr;
    BoxFont* credits_font = nullptr;
};

// Needs a current player, as the game is made through the session's saved games. The pointer
// returned is the session's own: closing the game, starting another or replacing the session ends
// its use. It is inline because it is defined outside the class in a header that several tests
// include.
inline Game* MenuFixture::new_game()
{
    // Set before the game is made, so that the item data is complete when the game first reads it.
    items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
    session->saved_games()->new_game("adventure");
    return session->game();
}

} // namespace tavok::sunvale::menu_test
