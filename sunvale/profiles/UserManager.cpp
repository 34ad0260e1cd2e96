#include "sunvale/profiles/UserManager.h"

#include "platform/files/AtomicFileReplace.h"
#include "sunvale/profiles/ProfileFile.h"
#include "sunvale/profiles/User.h"
#include "tavok/fs/FileFinder.h"
#include "tavok/fs/Folders.h"
#include "tavok/log/LogChannel.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace tavok::sunvale
{

namespace
{

// The numbers in use as profile folders: by the list, and by whatever lies in either profiles
// folder (an old folder's files are copied into a new folder of the same number).
std::set<int32_t> used_folder_numbers(const UserList& list)
{
    std::set<int32_t> used;
    const auto take = [&](const std::string& name)
    {
        if (is_profile_folder_name(name))
            used.insert(std::stoi(name));
    };
    for (const UserList::Entry& entry : list.users)
        take(entry.folder);
    for (const std::string& folder : {list.paths().folder(), list.paths().old_folder()})
    {
        FileFinder finder(folder + "/*", FileFinder::folders | FileFinder::files);
        for (const platform::FindData& found : finder)
            take(found.file_name);
    }
    return used;
}

// The first unused number from the start upwards, then from 0: the counter may have reached its top.
std::optional<int32_t> free_folder_number(int32_t start, const std::set<int32_t>& used)
{
    for (const auto& [from, to] : {std::pair{start, INT32_MAX}, std::pair{int32_t{0}, start}})
    {
        int32_t number = from;
        for (auto it = used.lower_bound(from); it != used.end() && *it == number && number < to; ++it)
            ++number;
        if (number < to)
            return number;
    }
    return std::nullopt;
}

} // namespace

UserManager::UserManager(ProfilePaths paths, DamageNotice notice)
    : list_(std::make_unique<UserList>(std::move(paths))), notice_(std::move(notice))
{
    // Only one copy of the game runs: a temporary file found now was left by a run that died.
    platform::remove_stale_replacements(list_->paths().folder(), {".id", ".dat", ".hs"});
    for (const UserList::Entry& entry : list_->users)
        platform::remove_stale_replacements(list_->paths().user_folder(entry.folder), {".dat"});
    if (!list_->damage().empty() && notice_)
        notice_(list_->damage());
}

UserManager::~UserManager() = default;

const std::set<std::string>& UserManager::user_names() const
{
    return list_->names;
}

std::string UserManager::last_user()
{
    list_->load_last_user();
    return list_->last_user;
}

void UserManager::set_last_user(const std::string& name)
{
    list_->last_user = name;
    list_->save_last_user();
}

std::shared_ptr<User> UserManager::load_user(const std::string& name)
{
    const auto entry = std::find_if(list_->users.begin(), list_->users.end(),
                                    [&](const UserList::Entry& each) { return each.name == name; });
    if (entry == list_->users.end())
        return nullptr;
    auto user = std::make_shared<User>(entry->name, entry->folder);
    std::string error;
    const ProfileFileResult result = read_profile_file(
        list_->paths().user_file(entry->folder), [&](io::IStream& in) { read_user(in, *user); }, &error);
    if (result == ProfileFileResult::read)
        return user;
    // Whatever was read before the fault is dropped: the profile starts anew.
    user = std::make_shared<User>(entry->name, entry->folder);
    if (result == ProfileFileResult::damaged && notice_)
        notice_(error);
    return user;
}

bool UserManager::save_user(const User& user, std::string* error)
{
    return write_profile_file(
        list_->paths().user_file(user.folder()), [&](io::OStream& out) { write_user(out, user); }, error);
}

std::shared_ptr<User> UserManager::create_user(const std::string& name)
{
    const std::optional<int32_t> number = free_folder_number(list_->next_folder, used_folder_numbers(*list_));
    if (!number)
    {
        default_error_log.line_named("profiles")
            << "profile \"" << name << "\" not created: no profile folder number is free";
        return nullptr;
    }
    const std::string folder = std::to_string(*number);
    list_->next_folder = *number + 1;
    auto user = std::make_shared<User>(name, folder);
    create_directories(list_->paths().user_folder(folder) + "/");
    list_->users.push_back(UserList::Entry{name, folder});
    list_->names.insert(name);
    list_->save();
    return user;
}

void UserManager::delete_user(const std::string& name)
{
    auto& users = list_->users;
    const auto entry = std::find_if(users.begin(), users.end(),
                                    [&](const UserList::Entry& each) { return each.name == name; });
    if (entry != users.end())
    {
        // Only a folder the game named itself is removed; the list takes no others.
        if (is_profile_folder_name(entry->folder))
            remove_directory_tree(list_->paths().user_folder(entry->folder));
        *entry = users.back();
        users.pop_back();
        list_->names.erase(name);
    }
    list_->save();
}

} // namespace tavok::sunvale
