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
// A medal count of -2 announces that the real count follows.
constexpr int32_t announced_count = -2;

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
    // The medal list: its leading word and the count of medals.
    io::write_int(out, int32_t{0});
    io::write_int(out, int32_t{0});
}

void read_user(io::IStream& in, User& user)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_string_set(in, user.tutorials_shown_);
    user.played_modes_.clear();
    if (version > 0)
        io::read_string_set(in, user.played_modes_);
    if (version > 1)
    {
        int32_t unused = 0;
        int32_t count = 0;
        io::read_int(in, unused);
        io::read_int(in, count);
        if (count == announced_count)
            io::read_int(in, count);
        // Medal records need the medal types, which this program does not have yet: such a
        // profile is refused rather than read without its medals and saved back without them.
        if (in.ok() && count != 0)
            in.fail_format("the profile holds " + std::to_string(count) +
                           " medals, which cannot be read yet");
    }
}

} // namespace tavok::sunvale
