#include "sunvale/profiles/UserList.h"

#include "platform/files/FileSearch.h"
#include "sunvale/profiles/ProfileFile.h"
#include "tavok/fs/FileFinder.h"
#include "tavok/fs/Folders.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <utility>

namespace tavok::sunvale
{
namespace
{

// An entry holds two texts, each at least its 4-byte length.
constexpr uint64_t smallest_entry = 8;

} // namespace

bool is_profile_folder_name(const std::string& text)
{
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string capped_user_name(std::string name)
{
    int chars = 0;
    for (size_t i = 0; i < name.size(); ++i)
    {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++chars > max_user_name_chars)
        {
            name.resize(i);
            break;
        }
    }
    return name;
}

void write_user_list(io::OStream& out, const UserList& list)
{
    io::write_int(out, list.next_folder);
    io::write_int(out, static_cast<int32_t>(list.users.size()));
    for (const UserList::Entry& entry : list.users)
    {
        io::write_chars(out, entry.name);
        io::write_chars(out, entry.folder);
    }
}

void read_user_list(io::IStream& in, UserList& list)
{
    io::read_int(in, list.next_folder);
    // The number only grows; at its top the next profile takes a free folder below it.
    if (in.ok() && list.next_folder < 0)
    {
        in.fail_format("next profile folder " + std::to_string(list.next_folder) + " is out of range");
        return;
    }
    int32_t count = 0;
    io::read_int(in, count);
    list.users.clear();
    list.names.clear();
    if (count < 0 || !in.can_hold(static_cast<uint64_t>(count) * smallest_entry))
    {
        in.fail_format("profile count " + std::to_string(count) + " does not fit the file");
        return;
    }
    list.users.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        UserList::Entry entry;
        io::read_string(in, entry.name);
        io::read_string(in, entry.folder);
        entry.name = capped_user_name(std::move(entry.name));
        // A folder the game did not write could point anywhere, and deleting the profile
        // removes it: such an entry is left out.
        if (!is_profile_folder_name(entry.folder))
        {
            default_error_log.line_named("profiles")
                << "profile \"" << entry.name << "\" left out: its folder \"" << entry.folder
                << "\" is not a profile folder";
            continue;
        }
        list.names.insert(entry.name);
        list.users.push_back(std::move(entry));
    }
}

UserList::UserList(ProfilePaths paths) : paths_(std::move(paths))
{
    load();
}

void UserList::reset()
{
    users.clear();
    names.clear();
    next_folder = 0;
}

void UserList::load()
{
    reset();
    damage_.clear();
    const ProfileFileResult result = read_profile_file(
        paths_.users_file(), [this](io::IStream& in) { read_user_list(in, *this); }, &damage_);
    if (result == ProfileFileResult::read)
    {
        // The folders are the truth: a list written elsewhere, or with an entry left out, hides
        // no profile still on disk.
        if (adopt_profile_folders())
            save();
        return;
    }
    reset();
    // Without the list the profiles' folders are still there: each one is listed again.
    if (adopt_profile_folders() && save() && !damage_.empty())
        damage_ += " The list of players was made anew from their folders.";
}

bool UserList::adopt_profile_folders()
{
    load_last_user();
    std::vector<std::pair<int32_t, std::string>> found;
    FileFinder finder(paths_.folder() + "/*", FileFinder::folders);
    for (const platform::FindData& folder : finder)
    {
        const std::string path = paths_.user_folder(folder.file_name);
        const auto listed = [&folder](const Entry& entry) { return entry.folder == folder.file_name; };
        if (is_profile_folder_name(folder.file_name) && std::none_of(users.begin(), users.end(), listed) &&
            (file_exists(path + "/user.dat") || file_exists(saved_games_dir(path))))
            found.emplace_back(std::stoi(folder.file_name), folder.file_name);
    }
    std::sort(found.begin(), found.end());
    // The name is not in the profile's own files; the last player's goes to the newest profile.
    std::string newest;
    uint64_t newest_time = 0;
    for (const auto& [number, folder] : found)
    {
        platform::FindData data;
        if (platform::QueryFile(paths_.user_file(folder), data) && data.last_write_time >= newest_time)
        {
            newest_time = data.last_write_time;
            newest = folder;
        }
    }
    for (const auto& [number, folder] : found)
    {
        std::string name = "Player " + std::to_string(number + 1);
        if (folder == newest && !last_user.empty() && names.count(last_user) == 0)
            name = last_user;
        while (names.count(name) != 0)
            name += "+";
        names.insert(name);
        users.push_back(Entry{name, folder});
        next_folder = std::max(next_folder, number == INT32_MAX ? number : number + 1);
    }
    return !found.empty();
}

bool UserList::save() const
{
    return write_profile_file(paths_.users_file(), [this](io::OStream& out) { write_user_list(out, *this); });
}

void UserList::load_last_user()
{
    last_user.clear();
    read_profile_file(paths_.last_user_file(), [this](io::IStream& in) { io::read_string(in, last_user); });
    last_user = capped_user_name(std::move(last_user));
}

bool UserList::save_last_user() const
{
    return write_profile_file(paths_.last_user_file(),
                              [this](io::OStream& out) { io::write_chars(out, last_user); });
}

} // namespace tavok::sunvale
