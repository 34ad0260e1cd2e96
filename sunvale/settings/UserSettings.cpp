/*
 * Passes the player's options to and from the engine's configuration, and hands them to the
 * running application in apply_user_settings(). The setters here do not touch the App, so a
 * changed option reaches it through that call.
 */
#include "sunvale/settings/UserSettings.h"

#include "lumo/config/GlobalConfig.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale
{

bool get_full_screen()
{
    return lumo::full_screen();
}

void set_full_screen(bool on)
{
    lumo::set_full_screen(on);
}

bool get_game_warnings()
{
    return lumo::game_warnings();
}

void set_game_warnings(bool on)
{
    lumo::set_game_warnings(on);
}

bool get_acceleration()
{
    return lumo::acceleration();
}

void set_acceleration(bool on)
{
    lumo::set_acceleration(on);
}

bool get_custom_cursor()
{
    return lumo::custom_cursor();
}

void set_custom_cursor(bool on)
{
    lumo::set_custom_cursor(on);
}

int get_music_volume()
{
    return lumo::music_volume();
}

void set_music_volume(int percent)
{
    lumo::set_music_volume(percent);
}

int get_sound_volume()
{
    return lumo::sound_volume();
}

void set_sound_volume(int percent)
{
    lumo::set_sound_volume(percent);
}

void apply_user_settings(App& app)
{
    // The options hold percent and the application gets a fraction: 75 becomes 0.75. Dividing by
    // the integer 100 would give 0 for everything below full volume.
    app.SetMusicVolume(get_music_volume() / 100.0);
    app.SetSfxVolume(get_sound_volume() / 100.0);
    // The framework draws in 3D wherever it runs.
    constexpr bool three_d_supported = true;
    // The first argument asks for a window, hence the negated full-screen option.
    app.SwitchDisplayMode(!get_full_screen(), three_d_supported && get_acceleration(), false);
    app.apply_custom_cursor();
}

} // namespace tavok::sunvale
