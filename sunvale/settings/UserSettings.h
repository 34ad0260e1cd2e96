#pragma once

namespace tavok::sunvale
{

class App;

// The player's options, kept in the user configuration file.
bool get_full_screen();
void set_full_screen(bool on);
bool get_game_warnings();
void set_game_warnings(bool on);
bool get_acceleration();
void set_acceleration(bool on);
bool get_custom_cursor();
void set_custom_cursor(bool on);
int get_music_volume(); // percent
void set_music_volume(int percent);
int get_sound_volume(); // percent
void set_sound_volume(int percent);

// Volumes, display mode and acceleration, and the software cursor, from the options.
void apply_user_settings(App& app);

} // namespace tavok::sunvale
