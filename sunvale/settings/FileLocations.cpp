/*
 * Builds the paths of the game's data documents and of the player's files. Document paths are
 * relative and start at xml_dir(); the skin and default-score paths also take in the skin's
 * current language. Profile paths join the user's application-data folder with the base stored by
 * set_profiles_base(), so that call has to come first. The users, last-user, score and user.dat
 * paths go through ProfilePaths::migrated(), which may copy an old file into place before it
 * returns.
 */
#include "sunvale/settings/FileLocations.h"

#include "lumo/skin/SkinGlobals.h"
#include "tavok/fs/Folders.h"
#include "zest/util/SystemUtil.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

std::string& profiles_base()
{
    static std::string base;
    return base;
}

std::string language_path(const std::string& stem)
{
    // The language is asked for on each call, so it must be set before; with "en", the stem
    // "skin_" gives "xml/en/skin_en.xml".
    return language_file_path(lumo::skin_language(), stem);
}

} // namespace

const std::string& xml_dir()
{
    static const std::string dir = "xml";
    return dir;
}

std::string language_file_path(const std::string& language, const std::string& stem)
{
    return xml_dir() + "/" + language + "/" + stem + language + ".xml";
}

std::string skin_file_path()
{
    return language_path("skin_");
}

std::string default_scores_path()
{
    return language_path("default_scores_");
}

std::string properties_path(const std::string& language)
{
    return xml_dir() + "/properties" + (language.empty() ? "" : "_" + language) + ".xml";
}

std::string language_id_path()
{
    return xml_dir() + "/language_id.xml";
}

std::string publisher_path()
{
    return xml_dir() + "/publisher.xml";
}

std::string common_skin_path()
{
    return xml_dir() + "/common_skin.xml";
}

std::string resources_manifest_path()
{
    return xml_dir() + "/resource.xml";
}

std::string items_locations_path()
{
    return xml_dir() + "/locations/items.xml";
}

std::string skills_locations_path()
{
    return xml_dir() + "/locations/skills.xml";
}

std::string location_file_path(const std::string& name)
{
    return xml_dir() + "/locations/" + name + ".xml";
}

std::string location_quests_path(const std::string& name)
{
    return xml_dir() + "/locations/" + name + "_quests.xml";
}

std::string play_list_path()
{
    return "data/music/play_list.txt";
}

void set_profiles_base(const std::string& base)
{
    profiles_base() = base;
}

std::string profiles_dir()
{
    // No separator is put after the application-data folder, so it has to end with one itself;
    // old_profiles_dir() counts on the same.
    return Zest::GetUserAppDataFolder() + profiles_base() + "/profiles";
}

std::string old_profiles_dir()
{
    return Zest::GetUserAppDataFolder() + "profiles";
}

std::string users_file_path()
{
    return ProfilePaths::current().users_file();
}

std::string last_user_file_path()
{
    return ProfilePaths::current().last_user_file();
}

std::string score_file_path(const std::string& table_name)
{
    return ProfilePaths::current().migrated(table_name + ".hs");
}

std::string saved_games_dir(const std::string& user_folder_path)
{
    return user_folder_path + "/saved_games";
}

bool is_plain_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // Control characters, DEL and the C1 controls (U+0080 to U+009F, in UTF-8 0xC2 0x80-0x9F)
    // included: no folder is named with them.
    for (std::size_t at = 0; at < name.size(); ++at)
    {
        // Unsigned, because where char is signed the bytes from 0x80 up would be negative, count
        // as below 0x20 and refuse every non-ASCII name.
        const auto byte = static_cast<unsigned char>(name[at]);
        const bool c1 = byte == 0xC2 && at + 1 < name.size() &&
                        static_cast<unsigned char>(name[at + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[at + 1]) <= 0x9F;
        if (byte == '/' || byte == '\\' || byte == ':' || byte < 0x20 || byte == 0x7F || c1)
            return false;
    }
    return true;
}

ProfilePaths::ProfilePaths(std::string folder, std::string old_folder)
    : folder_(std::move(folder)), old_folder_(std::move(old_folder))
{
}

ProfilePaths ProfilePaths::current()
{
    // Built anew on each call, so a changed base shows in the next one; an object kept from before
    // still holds the earlier folders.
    return ProfilePaths(profiles_dir(), old_profiles_dir());
}

std::string ProfilePaths::migrated(const std::string& name) const
{
    // The current file wins: once it exists, the old one is no longer copied over it. With neither
    // present the path is returned all the same.
    const std::string path = folder_ + "/" + name;
    const std::string old_path = old_folder_ + "/" + name;
    // A failed copy leaves no file: the caller then finds none, as for a fresh start.
    if (!file_exists(path) && file_exists(old_path))
        copy_file(old_path, path, false);
    return path;
}

std::string ProfilePaths::user_file(const std::string& profile_folder) const
{
    return migrated(profile_folder + "/user.dat");
}

std::string ProfilePaths::user_folder(const std::string& profile_folder) const
{
    return folder_ + "/" + profile_folder;
}

} // namespace tavok::sunvale
