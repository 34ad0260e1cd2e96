#pragma once

#include "sunvale/settings/FileLocations.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

// The profile list of "users.id" and the name of "last_logged_user.dat".
class UserList
{
public:
    struct Entry
    {
        std::string name;
        std::string folder;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Loads "users.id"; a missing file gives an empty list.
    explicit UserList(ProfilePaths paths);

    // A missing file leaves the list empty; a damaged one is set aside as "<name>.bad" (the list
    // keeps what was read before the fault) so that the next save does not hide it.
    void load();
    // Through a temporary file; false (the old file untouched) when it cannot be written.
    bool save() const;
    void load_last_user();
    bool save_last_user() const;

    std::vector<Entry> users;
    std::set<std::string> names;
    int32_t next_folder = 0;
    std::string last_user;

    const ProfilePaths& paths() const { return paths_; }

private:
    ProfilePaths paths_;
};

// The "users.id" record. Reading checks the count against the input and takes only entries
// whose folder is a name the game writes; it throws on a failed stream.
void write_user_list(io::OStream& out, const UserList& list);
void read_user_list(io::IStream& in, UserList& list);

// Whether the text is a profile folder name as the game writes it: a decimal number without
// sign or leading zeros.
bool is_profile_folder_name(const std::string& text);

} // namespace tavok::sunvale
