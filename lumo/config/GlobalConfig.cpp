/*
 * Declares every setting once as a global that registers itself with its configuration file, and
 * offers plain functions to read and change them. Start-up runs read_configuration, which loads
 * both files and fills in defaults, then write_configuration, which saves them. Application
 * settings are cached copies, while user options are read from the in-memory table on each call.
 * Option setters change only that table; save_user_configuration brings the changes to disk.
 */
#include "lumo/config/GlobalConfig.h"

#include "lumo/config/ConfigFile.h"
#include "lumo/config/ConfigValueReadOnly.h"
#include "lumo/config/UserConfigValue.h"
#include "platform/files/AtomicFileReplace.h"
#include "tavok/fs/Folders.h"
#include "tavok/log/LogChannel.h"

namespace tavok::lumo
{
namespace
{

// In seconds, so 32 milliseconds.
constexpr float default_app_dt = 0.032f;

// Registration order is file order: keep the declarations in the order of the key table.
ConfigValueReadOnly<float> app_dt_value("app/@dt", default_app_dt);
ConfigValueReadOnly<bool> use_visual_property_holders_value("app/@use_visual_property_holders", false);
ConfigValueReadOnly<int> mouse_hover_time_value("app/@mouse_hover_time", -1);

// The order of declaration counts within a node only: the table sorts nodes by name, so "app" is
// written before "debug" in any case.
ConfigValueReadOnly<bool> use_patches_value("debug/@use_patches", true);
ConfigValueReadOnly<bool> show_load_progress_value("debug/@show_load_progress", true);
ConfigValueReadOnly<bool> disable_log_value("debug/@disable_log", true);
ConfigValueReadOnly<bool> cheats_enabled_value("debug/@cheats_enabled", false);
ConfigValueReadOnly<bool> debug_quests_value("debug/@debug_quests", false);
ConfigValueReadOnly<bool> product_placement_value("debug/@product_placement", false);

// Before read_configuration has run these read as 0 or false, not as the defaults given here,
// because the defaults enter the table only in load_values.
UserConfigValue<int> music_volume_value("options/@music_volume", 50);
UserConfigValue<int> sound_volume_value("options/@sound_volume", 100);
UserConfigValue<bool> full_screen_value("options/@full_screen", true);
UserConfigValue<bool> acceleration_value("options/@acceleration", true);
UserConfigValue<bool> custom_cursor_value("options/@custom_cursor", true);
UserConfigValue<bool> game_warnings_value("options/@game_warnings", true);
UserConfigValue<int> show_capacity_value("options/@show_capacity", 1);
UserConfigValue<bool> debug_fast_upgrade_value("options/@debug_fast_upgrade", false);

} // namespace

float app_dt()
{
    // The application turns it into whole milliseconds, 1 at the least.
    return app_dt_value.get();
}
bool use_visual_property_holders()
{
    return use_visual_property_holders_value.get();
}
int mouse_hover_time()
{
    return mouse_hover_time_value.get();
}

bool use_patches()
{
    return use_patches_value.get();
}
bool show_load_progress()
{
    return show_load_progress_value.get();
}
bool disable_log()
{
    return disable_log_value.get();
}
bool cheats_enabled()
{
    return cheats_enabled_value.get();
}
bool debug_quests()
{
    return debug_quests_value.get();
}
bool product_placement()
{
    return product_placement_value.get();
}

// Converts the stored text on each call. load_values has already replaced text that is no number,
// so the conversion does not throw after start-up.
int music_volume()
{
    return music_volume_value.get();
}
void set_music_volume(int percent)
{
    music_volume_value.set(percent);
}
int sound_volume()
{
    return sound_volume_value.get();
}
void set_sound_volume(int percent)
{
    sound_volume_value.set(percent);
}
bool full_screen()
{
    return full_screen_value.get();
}
// Over an existing attribute a bool is stored as "1" or "0": a default written as "true" becomes
// "0" once switched off.
void set_full_screen(bool on)
{
    full_screen_value.set(on);
}
bool acceleration()
{
    return acceleration_value.get();
}
void set_acceleration(bool on)
{
    acceleration_value.set(on);
}
bool custom_cursor()
{
    return custom_cursor_value.get();
}
void set_custom_cursor(bool on)
{
    custom_cursor_value.set(on);
}
bool game_warnings()
{
    return game_warnings_value.get();
}
void set_game_warnings(bool on)
{
    game_warnings_value.set(on);
}
int show_capacity()
{
    return show_capacity_value.get();
}
void set_show_capacity(int on)
{
    show_capacity_value.set(on);
}
bool debug_fast_upgrade()
{
    return debug_fast_upgrade_value.get();
}
void set_debug_fast_upgrade(bool on)
{
    debug_fast_upgrade_value.set(on);
}

void load_configuration(const ConfigPaths& paths)
{
    // The argument is evaluated first, so reading is finished before anything is written; its
    // result decides whether the application file is saved too.
    write_configuration(paths, read_configuration(paths));
}

namespace
{

// Whether the file loaded; one that is there and does not load is damaged and goes to damaged.
bool load_file(ConfigFile& file, const std::string& name, std::vector<std::string>* damaged)
{
    // Asked first: a damaged file is set aside by the load.
    const bool present = file_exists(name);
    if (file.load(name))
        return true;
    // A file that was never there is no damage, only a failed load.
    if (present && damaged)
        damaged->push_back(name);
    return false;
}

} // namespace

bool read_configuration(const ConfigPaths& paths, std::vector<std::string>* damaged)
{
    ConfigFile& app = app_config();
    if (!load_file(app, paths.app_file, damaged))
        default_error_log.line_named("config") << "Cannot load application configuration file";
    // Runs after a failed load as well: the table is then empty, every setting gets its default,
    // and the true result has the file written anew.
    const bool app_incomplete = app.load_values();

    ConfigFile& user = user_config();
    // The fallback is tried only when the user file fails. Each load starts from an empty table,
    // so the two never mix.
    if (!load_file(user, paths.user_file, damaged) && !load_file(user, paths.user_fallback_file, damaged))
        default_error_log.line_named("config") << "Cannot load user configuration file";
    // The result is not needed, since write_configuration saves the user file in any case.
    user.load_values();
    return app_incomplete;
}

bool write_configuration(const ConfigPaths& paths, bool application_file)
{
    // Only the copy that runs writes: a temporary file found now was left by a run that died.
    for (const std::string& file : {paths.app_file, paths.user_file})
    {
        // "cfg/app.xml" is split into the folder "cfg" and the name "app.xml"; a name without a
        // folder is skipped.
        const std::size_t slash = file.rfind('/');
        if (slash != std::string::npos && slash > 0)
            platform::remove_stale_replacements(file.substr(0, slash), {file.substr(slash + 1)});
    }
    if (application_file)
    {
        create_directories(paths.app_file);
        // A failure here is only logged; the user file is still written and alone decides the
        // result.
        if (!app_config().save(paths.app_file))
            default_error_log.line_named("config")
                << "Cannot save application configuration file \"" << paths.app_file << "\"";
    }
    return save_user_configuration(paths);
}

bool save_user_configuration(const ConfigPaths& paths)
{
    // Comes before the save, since opening an output stream does not create folders.
    create_directories(paths.user_file);
    if (user_config().save(paths.user_file))
        return true;
    default_error_log.line_named("config")
        << "Cannot save user configuration file \"" << paths.user_file << "\"";
    return false;
}

} // namespace tavok::lumo
