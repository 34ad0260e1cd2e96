#pragma once

#include <cstddef>
#include <cstdint>

namespace Zest
{

// The archive layout shared by the builder and the reader: a header of magic and version
// (little-endian 32-bit each), directory records closed by a record whose flags have the end
// bit, then the entries' data. Every byte is stored XOR the scramble byte.
constexpr uint32_t kPakMagic = 0xbac04ac0;
constexpr uint32_t kPakVersion = 0;
constexpr uint8_t kPakEndOfDirectory = 0x80;
constexpr uint8_t kPakScrambleByte = 0xF7;

// Copies count bytes from source to target, undoing (or applying: it is its own inverse) the
// scramble. Written so the compiler turns it into wide vector operations.
inline void PakScrambleCopy(uint8_t* target, const uint8_t* source, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        target[i] = static_cast<uint8_t>(source[i] ^ kPakScrambleByte);
}

} // namespace Zest
