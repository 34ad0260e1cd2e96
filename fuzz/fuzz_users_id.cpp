// Reads arbitrary bytes as the profile list "users.id": the next folder number, the count and
// the entries. Every input must end in a list or a failed stream, never a crash, a huge
// allocation, an entry whose folder is not one the game writes or a name longer than a player
// can type.
#include "sunvale/profiles/UserList.h"
#include "tavok/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

namespace
{

// A list of its own that never touches the disk: the reader is driven directly.
tavok::sunvale::UserList& scratch_list()
{
    static tavok::sunvale::UserList list(
        tavok::sunvale::ProfilePaths("/nonexistent/fuzz", "/nonexistent/old"));
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    tavok::sunvale::UserList& list = scratch_list();
    try
    {
        tavok::io::IStream in(&buffer);
        in.read_header();
        tavok::sunvale::read_user_list(in, list);
    }
    catch (const std::exception&)
    {
    }
    for (const auto& entry : list.users)
        if (!tavok::sunvale::is_profile_folder_name(entry.folder) ||
            tavok::sunvale::capped_user_name(entry.name) != entry.name)
            std::abort();
    return 0;
}
