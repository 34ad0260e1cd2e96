/*
 * Serves reads and seeks from a byte buffer, keeping the position between 0 and its size.
 */
#include "zest/music/ByteCursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Zest
{

size_t ByteCursor::Read(void* buffer, size_t size)
{
    // The position never exceeds the size, so this cannot wrap; at the end the count is 0.
    const auto count = static_cast<size_t>(std::min<uint64_t>(size, bytes_.size() - position_));
    if (count != 0)
        std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

bool ByteCursor::Seek(int64_t offset, int origin)
{
    const auto size = static_cast<int64_t>(bytes_.size());
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<int64_t>(position_) : size;
    // Bounding offset first keeps the sum from overflowing.
    if (offset > size || offset < -size || base + offset < 0 || base + offset > size)
        return false;
    position_ = static_cast<uint64_t>(base + offset);
    return true;
}

} // namespace Zest
