// Reads arbitrary bytes as a profile's "user.dat": versions, text sets and the medal list.
// Every input must end in a profile or a failed stream, never a crash or a leak.
#include "sunvale/profiles/User.h"
#include "tavok/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    try
    {
        tavok::io::IStream in(&buffer);
        in.read_header();
        tavok::sunvale::User user("player", "0");
        tavok::sunvale::read_user(in, user);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
