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

    // A damaged file is set aside (see damage()) so that the next save does not hide it; nothing
    // half read is kept. Every profile folder that holds a profile's files and that the list
    // lacks (the file missing, damaged, or naming other folders) is listed again, and the list
    // is written.
    void load();
    // What the last load found wrong, naming the file and its copy aside; empty when nothing.
    const std::string& damage() const { return damage_; }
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
    void reset();
    // Lists the profile folders found on disk that the list lacks; true when there were any.
    bool adopt_profile_folders();

    ProfilePaths paths_;
    std::string damage_;
};

// The most characters a name may have: the new-player dialog takes no more, and a longer name
// read from a file is cut to it.
constexpr int max_user_name_chars = 64;
// The name cut after max_user_name_chars characters of UTF-8.
std::string capped_user_name(std::string name);

// The "users.id" record. Reading checks the count against the input, takes only entries whose
// folder is a name the game writes and caps their names; it throws on a failed stream.
void write_user_list(io::OStream& out, const UserList& list);
void read_user_list(io::IStream& in, UserList& list);

// Whether the text is a profile folder name as the game writes it: a decimal number without
// sign or leading zeros.
bool is_profile_folder_name(const std::string& text);

} // namespace tavok::sunvale
