/*
 * Moves the stream back over bytes consumed while probing for a marker, so they are read again as
 * record data.
 */
#include "tavok/interpolation/GiveBack.h"

#include "tavok/io/IStream.h"

#include <string>

namespace tavok::g
{

void give_back(io::IStream& in, int64_t bytes)
{
    if (!in.ok() || in.buffer() == nullptr)
        return;
    if (in.seek(-bytes, 1) == -1)
        in.fail_format("Cannot step back " + std::to_string(bytes) +
                       " bytes to read a record without marker.");
}

} // namespace tavok::g
