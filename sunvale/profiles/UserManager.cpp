#include "sunvale/profiles/UserManager.h"

#include "sunvale/profiles/ProfileFile.h"
#include "sunvale/profiles/User.h"
#include "tavok/fs/Folders.h"
#include "tavok/log/LogChannel.h"

#include <algorithm>

namespace tavok::sunvale
{

UserManager::UserManager(ProfilePaths paths, DamageNotice notice)
    : list_(std::make_unique<UserList>(std::move(paths))), notice_(std::move(notice))
{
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

bool UserManager::save_user(const User& user)
{
    return write_profile_file(list_->paths().user_file(user.folder()),
                              [&](io::OStream& out) { write_user(out, user); });
}

std::shared_ptr<User> UserManager::create_user(const std::string& name)
{
    const std::string folder = std::to_string(list_->next_folder);
    ++list_->next_folder;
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
