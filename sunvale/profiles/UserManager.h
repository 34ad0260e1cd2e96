#pragma once

#include "sunvale/profiles/UserList.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace tavok::sunvale
{

class User;

// The profile service: the list of profiles, the last player, and each profile's "user.dat".
class UserManager
{
public:
    // Told, with a text naming the file, the fault and the copy kept aside, when the profile list
    // or a profile's file could not be read.
    using DamageNotice = std::function<void(const std::string& text)>;

    // Loads the profile list; a damaged one is told at once.
    explicit UserManager(ProfilePaths paths = ProfilePaths::current(), DamageNotice notice = {});
    ~UserManager();
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    const std::set<std::string>& user_names() const;
    // Reads "last_logged_user.dat" again; empty when it cannot be read.
    std::string last_user();
    void set_last_user(const std::string& name);

    // Null when no profile has the name (compared exactly). A profile whose "user.dat" cannot
    // be read keeps its folder and saves: the file is set aside, the player is told, and the
    // profile starts anew in the same folder.
    std::shared_ptr<User> load_user(const std::string& name);
    // False, with the fault naming the file in error when given, when it cannot be written.
    bool save_user(const User& user, std::string* error = nullptr);
    // The new profile's folder is the next number that neither the list nor a folder or file of
    // either profiles folder uses, so that no older profile's files are taken over. Null only
    // when no number is left.
    std::shared_ptr<User> create_user(const std::string& name);
    // Removes the profile's folder with everything in it, and the entry.
    void delete_user(const std::string& name);

    const UserList& list() const { return *list_; }

private:
    std::unique_ptr<UserList> list_;
    DamageNotice notice_;
};

} // namespace tavok::sunvale
