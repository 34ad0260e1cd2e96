/*
 * Writes and reads a player's record, its fields in a fixed order behind a version number, and
 * fills in the medals a record lacks.
 */
#include "sunvale/profiles/User.h"

#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"

#include <cstdint>

namespace tavok::sunvale
{
namespace
{

constexpr int32_t user_version = 2;

} // namespace

User::User(std::string name, std::string folder) : name_(std::move(name)), folder_(std::move(folder))
{
    create_missing_medals(medals_);
}

void write_user(io::OStream& out, const User& user)
{
    io::write_int(out, user_version);
    io::write_string_set(out, user.tutorials_shown());
    io::write_string_set(out, user.played_modes());
    write_medals(out, user.medals());
}

void read_user(io::IStream& in, User& user)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_string_set(in, user.tutorials_shown_);
    // Version 0 ends after the tutorials and version 1 after the modes, so the set is emptied here
    // for a record that brings none.
    user.played_modes_.clear();
    if (version > 0)
        io::read_string_set(in, user.played_modes_);
    if (version > 1)
        read_medals(in, user.medals_);
    create_missing_medals(user.medals_);
}

} // namespace tavok::sunvale
