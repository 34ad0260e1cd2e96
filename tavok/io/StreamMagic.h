#pragma once

#include <string_view>

namespace tavok::io
{

// The first bytes of every stream file with a header, followed by the 4-byte flag word.
inline constexpr std::string_view stream_magic = "tavok::io::Stream";

} // namespace tavok::io
