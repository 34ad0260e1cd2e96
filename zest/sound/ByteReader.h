#pragma once

#include "zest/sound/SoundFileError.h"

#include <cstdint>
#include <span>
#include <string>

namespace Zest
{

// Bounds-checked reading of a file's bytes; running past the end throws a SoundFileError
// that names the file and what was being read.
class ByteReader
{
public:
    ByteReader(std::span<const uint8_t> bytes, const std::string& fileName)
        : bytes_(bytes), fileName_(fileName)
    {
    }

    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }
    void Seek(size_t position, const char* what);
    void Skip(size_t count, const char* what);

    std::span<const uint8_t> Bytes(size_t count, const char* what);
    uint8_t U8(const char* what) { return Bytes(1, what)[0]; }
    uint16_t U16LE(const char* what);
    uint32_t U32LE(const char* what);
    uint32_t U32BE(const char* what);

    [[noreturn]] void Fail(const std::string& fault) const;

private:
    void Need(size_t count, const char* what) const;

    std::span<const uint8_t> bytes_;
    const std::string& fileName_;
    size_t position_ = 0;
};

} // namespace Zest
