#pragma once

#include <string>
#include <vector>

namespace tavok::lumo
{

// The settings of the two configuration files. Each is declared once, in GlobalConfig.cpp,
// with its key and default; these accessors read them.

// Application file, engine.
float app_dt();                     // "app/@dt": fixed step in seconds
bool use_visual_property_holders(); // "app/@use_visual_property_holders"
int mouse_hover_time();             // "app/@mouse_hover_time": -1 for the system default

// Application file, game switches.
bool use_patches();        // "debug/@use_patches"
bool show_load_progress(); // "debug/@show_load_progress"
bool disable_log();        // "debug/@disable_log"
bool cheats_enabled();     // "debug/@cheats_enabled"
bool debug_quests();       // "debug/@debug_quests"
bool product_placement();  // "debug/@product_placement"

// User file, the options; changes reach the file in memory at once.
int music_volume(); // "options/@music_volume"
void set_music_volume(int percent);
int sound_volume(); // "options/@sound_volume"
void set_sound_volume(int percent);
bool full_screen(); // "options/@full_screen"
void set_full_screen(bool on);
bool acceleration(); // "options/@acceleration"
void set_acceleration(bool on);
bool custom_cursor(); // "options/@custom_cursor"
void set_custom_cursor(bool on);
bool game_warnings(); // "options/@game_warnings"
void set_game_warnings(bool on);
int show_capacity(); // "options/@show_capacity": 1 or 0
void set_show_capacity(int on);
bool debug_fast_upgrade(); // "options/@debug_fast_upgrade"
void set_debug_fast_upgrade(bool on);

// Where the two configuration files live; the application works the names out.
struct ConfigPaths
{
    std::string app_file;
    std::string user_file;
    std::string user_fallback_file;
};

// Start-up: loads the application file, completes it with the missing defaults (writing it
// back when any was missing), loads the user file (or its fallback), completes it and writes
// it back. Files that cannot be read leave every setting at its default.
void load_configuration(const ConfigPaths& paths);
// The reading half: true when the application file lacked a value and should be written. The
// files that were there but could not be read (and were set aside) go to damaged when given.
bool read_configuration(const ConfigPaths& paths, std::vector<std::string>* damaged = nullptr);
// The writing half, for the copy that runs: the user file, and the application file when asked,
// folders created, the temporary files of runs that died removed; a file that cannot be written
// is logged. False when the user file was not written.
bool write_configuration(const ConfigPaths& paths, bool application_file);
// Writes the user file with the options changed during the run; a failure is logged with the
// file's name and answered false.
bool save_user_configuration(const ConfigPaths& paths);

} // namespace tavok::lumo
