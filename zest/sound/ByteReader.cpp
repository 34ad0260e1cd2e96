/*
 * Walks a position through a borrowed span of bytes. The integer reads go through Bytes, which
 * checks with Need before it moves on, so a failed read leaves the position where it was.
 */
#include "zest/sound/ByteReader.h"

namespace Zest
{

void ByteReader::Fail(const std::string& fault) const
{
    throw SoundFileError(fileName_, fault);
}

void ByteReader::Need(size_t count, const char* what) const
{
    // Compared with what remains, because position plus count could wrap around.
    if (count > Remaining())
        Fail(std::string("truncated ") + what);
}

void ByteReader::Skip(size_t count, const char* what)
{
    if (count > Remaining())
        Fail(std::string(what) + " runs past the end of the file");
    position_ += count;
}

void ByteReader::Seek(size_t position, const char* what)
{
    // The end itself is a valid position, with nothing remaining.
    if (position > bytes_.size())
        Fail(std::string(what) + " runs past the end of the file");
    position_ = position;
}

std::span<const uint8_t> ByteReader::Bytes(size_t count, const char* what)
{
    Need(count, what);
    // A view, not a copy: it lives only as long as the caller's bytes.
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
}

uint16_t ByteReader::U16LE(const char* what)
{
    const auto b = Bytes(2, what);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t ByteReader::U32LE(const char* what)
{
    const auto b = Bytes(4, what);
    // Widened first, as a byte promoted to int could be shifted into the sign bit.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint32_t ByteReader::U32BE(const char* what)
{
    const auto b = Bytes(4, what);
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | static_cast<uint32_t>(b[3]);
}

} // namespace Zest
