#pragma once

namespace tavok::open_mode
{

// Open-mode bits, with the values of the standard open modes.
constexpr unsigned in = 1;
constexpr unsigned out = 2;
constexpr unsigned ate = 4;     // to the end after opening
constexpr unsigned app = 8;     // to the end before every write
constexpr unsigned trunc = 16;  // empty the file when opening
constexpr unsigned binary = 32; // no newline translation when reading

} // namespace tavok::open_mode
