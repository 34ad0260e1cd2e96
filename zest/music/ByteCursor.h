#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zest
{

// A file held in memory with a read position, for the decoders' reading callbacks. Offsets are
// 64-bit: nothing is cut to 32 bits.
class ByteCursor
{
public:
    explicit ByteCursor(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // Copies up to size bytes; the count copied.
    size_t Read(void* buffer, size_t size);
    // origin as fseek's; false, unmoved, when the place lies outside the bytes.
    bool Seek(int64_t offset, int origin);
    uint64_t Tell() const { return position_; }
    uint64_t Size() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

} // namespace Zest
