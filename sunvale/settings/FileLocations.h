#pragma once

#include <string>

namespace tavok::sunvale
{

// Where the game finds its data documents and keeps the player's files.

// The data folder "xml".
const std::string& xml_dir();
// "xml/<language>/<stem><language>.xml": the language's texts ("") and skin ("skin_").
std::string language_file_path(const std::string& language, const std::string& stem);
// "xml/<language>/skin_<language>.xml" for the skin's language.
std::string skin_file_path();
// "xml/properties.xml", or the language's "xml/properties_<language>.xml".
std::string properties_path(const std::string& language = {});
// The settings files naming the language and the publisher's folder of the profiles.
std::string language_id_path();
std::string publisher_path();
std::string common_skin_path();
// "xml/resource.xml"; the language's manifest adds the language to its name.
std::string resources_manifest_path();
std::string default_scores_path();
std::string items_locations_path();
std::string skills_locations_path();
std::string location_file_path(const std::string& name);
std::string location_quests_path(const std::string& name);
std::string play_list_path();

// The publisher sub-folder of the profiles; set before the profiles folder is asked for.
void set_profiles_base(const std::string& base);
// The user application-data folder + base + "/profiles", and the old folder without the base.
std::string profiles_dir();
std::string old_profiles_dir();

// Profile file paths in the profiles folder. Each copies its file from the old profiles folder
// first when only that one exists.
std::string users_file_path();
std::string last_user_file_path();
std::string score_file_path(const std::string& table_name);
std::string saved_games_dir(const std::string& user_folder_path);

// A name from data, a save or the player that becomes part of a path: not empty, no separator,
// no drive, no control character (DEL and the C1 controls among them) and neither "." nor "..".
bool is_plain_name(const std::string& name);

// The profile folders: the current one and the one of an older version of the game.
class ProfilePaths
{
public:
    ProfilePaths(std::string folder, std::string old_folder);
    // The folders of this run.
    static ProfilePaths current();

    const std::string& folder() const { return folder_; }
    const std::string& old_folder() const { return old_folder_; }
    // The name in the profiles folder, copied from the old folder when only that one has it.
    std::string migrated(const std::string& name) const;
    std::string users_file() const { return migrated("users.id"); }
    std::string last_user_file() const { return migrated("last_logged_user.dat"); }
    // "<folder>/<profile folder>/user.dat".
    std::string user_file(const std::string& profile_folder) const;
    std::string user_folder(const std::string& profile_folder) const;

private:
    std::string folder_;
    std::string old_folder_;
};

} // namespace tavok::sunvale
