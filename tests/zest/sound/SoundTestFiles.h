/*
 * Builds RIFF/WAVE and .snd files in memory as strings: integers are encoded byte by byte, format
 * and data chunks are framed and joined, and a file header with the sizes goes in front.
 */
#pragma once

#include <cstdint>
#include <string>

// Small sound files built byte by byte.
namespace soundtest
{

inline std::string LE(uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

inline std::string BE32(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    // The size counts the body alone, and an odd body gets no pad byte.
    return id + LE(body.size(), 4) + body;
}

inline std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Bytes per frame: 2 channels of 16 bits give 4.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Chunk("fmt ", LE(tag, 2) + LE(channels, 2) + LE(rate, 4) + LE(align * rate, 4) + LE(align, 2) +
                             LE(bits, 2));
}

inline std::string Riff(const std::string& chunks)
{
    return "RIFF" + LE(chunks.size() + 4, 4) + "WAVE" + chunks;
}

inline std::string Au(uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& data,
                      uint32_t declaredSize)
{
    // The header is six 4-byte fields, hence 24. declaredSize is written as given and may differ
    // from data.size().
    return ".snd" + BE32(24) + BE32(declaredSize) + BE32(encoding) + BE32(rate) + BE32(channels) + data;
}

} // namespace soundtest
