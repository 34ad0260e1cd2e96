/*
 * Checks that the options dialog shows the stored options and the real display mode, and when a
 * change is applied, stored and written to the user file. Three moments differ: a slider changes
 * the sound at once, a display box applies at once and stores all the options with it, and closing
 * the dialog stores and writes whatever is left. The fixture gives the options known values, and
 * open() builds a new dialog that reads the options and the display as they are then. Tests
 * therefore set up the app before they call open().
 */
#include "sunvale/menus/OptionsScreen.h"

#include "MenuFixture.h"
#include "lumo/app/App_Impl_.h"
#include "lumo/buttons/ImageCheckButton.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/widgets/Slidebar.h"
#include "platform/window/FakeWindowSystem.h"
#include "sunvale/settings/UserSettings.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tavok::sunvale::menu_test
{
namespace
{

using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;

class Options : public MenuFixture
{
protected:
    Options() : below(app.screen_system(), "root/main_menu")
    {
        start_player("Ann");
        // Points the config files into the fixture's directory, so that closing the dialog writes
        // there and user_file_text() can read the result back.
        app.impl().config_paths = {dir.path("config.cfg.xml"), dir.path("config_user.cfg.xml"), ""};
        screens().push_screen(&below);
        step();
        // Each option gets a fixed start value, so no test depends on what another left behind.
        // The two volumes differ, so a mix-up of the sliders would show.
        set_music_volume(40);
        set_sound_volume(70);
        set_full_screen(false);
        set_acceleration(true);
        set_custom_cursor(false);
        set_game_warnings(true);
    }
    // Full screen is turned off again, since the tests can leave that option on.
    ~Options() override { set_full_screen(false); }

    void open()
    {
        // Replaces the dialog of an earlier call, so a test can change the display and open again
        // to see the controls follow it.
        screen = std::make_unique<OptionsScreen>(*session);
        screens().push_modal_screen(screen.get());
        settle();
    }
    // Reads the whole file as it is on disk; if it cannot be opened the result is an empty string,
    // and the search in it fails.
    std::string user_file_text() const
    {
        std::ifstream in(app.config_paths().user_file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    lumo::BasicScreen below;
    std::unique_ptr<OptionsScreen> screen;
};

TEST_F(Options, TheControlsShowTheOptionsAndTheDisplayAsItIs)
{
    app.windowIsWindowed = false;
    open();
    EXPECT_EQ(screen->music_slider().value_percent(), 40);
    EXPECT_EQ(screen->sound_slider().value_percent(), 70);
    EXPECT_TRUE(screen->full_screen_box().is_checked()) << "the real display mode, not the stored option";
    // The fixture stored false, so opening the dialog has also brought the stored option into line
    // with the display.
    EXPECT_TRUE(get_full_screen());
    EXPECT_TRUE(screen->acceleration_box().is_checked());
    EXPECT_FALSE(screen->custom_cursor_box().is_checked());
    EXPECT_TRUE(screen->game_warnings_box().is_checked());
    app.windowIsWindowed = true;
}

TEST_F(Options, ADesktopWithNoRoomForTheWindowKeepsTheBoxOnAndSaysWhy)
{
    // The start found the desktop too small for the 800 x 600 window.
    app.forcedFullScreen = true;
    // Full screen with the forced flag set: the box must be on, since that is the real mode, but
    // locked.
    app.windowIsWindowed = false;
    open();
    EXPECT_TRUE(screen->full_screen_box().is_checked());
    EXPECT_FALSE(screen->full_screen_box().is_enabled()) << "a choice the game can neither apply nor keep";
    EXPECT_EQ(screen->full_screen_label(), "root/options/@fullscreen_forced");
    app.forcedFullScreen = false;
    // Started in full screen on an 800 x 600 desktop: a window would not fit either.
    auto& windows = dynamic_cast<platform::FakeWindowSystem&>(app.Windows());
    // The desktop is exactly as large as the game, which leaves no room for a window around it.
    // The forced flag is off by now, so only the sizes can lock the box.
    windows.screen = {0, 0, 800, 600};
    app.width = 800;
    app.height = 600;
    open();
    EXPECT_FALSE(screen->full_screen_box().is_enabled());
    EXPECT_EQ(screen->full_screen_label(), "root/options/@fullscreen_forced");
    // In a window, the box stays free to go to full screen.
    app.windowIsWindowed = true;
    open();
    EXPECT_TRUE(screen->full_screen_box().is_enabled());
    EXPECT_EQ(screen->full_screen_label(), "root/options/@fullscreen");
    // Now 1024 x 768 has room for the 800 x 600 window, so the box is free even though the game is
    // in full screen.
    windows.screen = {0, 0, 1024, 768};
    app.windowIsWindowed = false;
    open();
    EXPECT_TRUE(screen->full_screen_box().is_enabled());
    app.windowIsWindowed = true;
}

TEST_F(Options, DisplayBoxesApplyAtOnceWarningsOnlyOnClosing)
{
    open();
    // This box only holds its new value for now. The cursor box below applies at once and, in
    // doing so, stores this value and the slider's 15 as well.
    screen->game_warnings_box().set_checked(false);
    EXPECT_TRUE(get_game_warnings()) << "not before the dialog closes";
    screen->music_slider().set_value_percent(15);
    screen->custom_cursor_box().set_checked(true);
    EXPECT_TRUE(get_custom_cursor()) << "applied at once";
    EXPECT_FALSE(get_game_warnings()) << "an applying box writes every option";
    EXPECT_EQ(get_music_volume(), 15);

    screen->full_screen_box().set_checked(true);
    EXPECT_TRUE(get_full_screen());
    EXPECT_FALSE(app.windowIsWindowed) << "the display switched while the dialog is open";
    // Both directions are tried, because leaving full screen has to restore the window without
    // closing the dialog.
    screen->full_screen_box().set_checked(false);
    EXPECT_TRUE(app.windowIsWindowed);
}

TEST_F(Options, OkEnterAndEscapeAllKeepTheSettingsAndWriteThemDown)
{
    // The 0 stands for a click on OK instead of a key.
    for (const int code : {VK_ESCAPE, VK_RETURN, 0})
    {
        SCOPED_TRACE(code);
        open();
        // Gives each way of closing its own volume: 37 for Escape (27), 23 for Enter (13) and 10
        // for the click. A value left over from the round before cannot pass.
        const int volume = 10 + code % 50;
        screen->sound_slider().set_value_percent(volume);
        // Off for Escape and on for the others, so the option has to change in both directions.
        // Escape keeps the changes here and does not discard them.
        screen->game_warnings_box().set_checked(code != VK_ESCAPE);
        if (code)
            key(code);
        else
            click(460, 100 + 350 + 10); // OK
        settle();
        EXPECT_EQ(screens().top_screen(), &below);
        EXPECT_EQ(get_sound_volume(), volume);
        EXPECT_EQ(get_game_warnings(), code != VK_ESCAPE);
        EXPECT_NE(user_file_text().find("sound_volume=\"" + std::to_string(volume) + "\""), std::string::npos)
            << user_file_text();
    }
}

TEST_F(Options, SlidersSetTheVolumesAtOnceButStoreThemOnlyWhenApplied)
{
    open();
    // The handlers are called directly. They change the volume being played, while the stored
    // options keep the fixture's 70 and 40 until something applies them.
    screen->on_sound_volume(25);
    screen->on_music_volume(35);
    EXPECT_EQ(lumo::sfx_volume_percent(), 25);
    EXPECT_EQ(lumo::music_volume_percent(), 35);
    EXPECT_EQ(get_sound_volume(), 70);
    EXPECT_EQ(get_music_volume(), 40);
}

TEST_F(Options, SlidersLieWhereTheirPropertiesSayAndAtTheOriginWithout)
{
    open();
    // With no properties a slider has no size either, so its width is 0 as well as its place.
    EXPECT_EQ(screen->music_slider().mX, 0);
    EXPECT_EQ(screen->music_slider().mWidth, 0);
    put("root/options", "music_slider_x", "120");
    put("root/options", "music_slider_width", "200");
    put("root/options", "sound_slider_y", "90");
    // The dialog is built again after the properties are set, so this covers their reading at
    // opening, not edits to an open dialog.
    open();
    EXPECT_EQ(screen->music_slider().mX, 120);
    EXPECT_EQ(screen->music_slider().mWidth, 200);
    EXPECT_EQ(screen->sound_slider().mY, 90);
}

} // namespace
} // namespace tavok::sunvale::menu_test
