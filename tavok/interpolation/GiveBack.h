#pragma once

#include <cstdint>

namespace tavok::io
{
class IStream;
}

namespace tavok::g
{

// Puts bytes read ahead back into the stream, for records whose older layouts lack a marker.
// A stream that has already failed is left as it is; one that cannot move back fails, since
// reading on would misread every later value.
void give_back(io::IStream& in, int64_t bytes);

} // namespace tavok::g
