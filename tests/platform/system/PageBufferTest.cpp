#include "platform/system/PageBuffer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>

namespace
{

// Fresh buffers read as zero to their last byte and take writes there; large ones start on a
// huge page's boundary, and moves and swaps carry the bytes along.
TEST(PageBuffer, ZeroedWritableAndCarriedByMovesAndSwaps)
{
    const size_t sizes[] = {1, 4095, 4097, (size_t{1} << 20) - 1, size_t{1} << 20, (size_t{3} << 20) + 5};
    for (const size_t size : sizes)
    {
        platform::PageBuffer buffer(size);
        ASSERT_NE(buffer.data(), nullptr) << size;
        EXPECT_EQ(buffer.size(), size);
        for (const size_t at : {size_t{0}, size / 2, size - 1})
            EXPECT_EQ(buffer.data()[at], 0) << size << " at " << at;
        for (const size_t at : {size_t{0}, size / 2, size - 1})
            buffer.data()[at] = 0x5A;
        if (size >= (size_t{1} << 20))
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % (size_t{2} << 20), 0u) << size;
        }

        platform::PageBuffer moved(std::move(buffer));
        EXPECT_EQ(buffer.data(), nullptr);
        EXPECT_EQ(buffer.size(), 0u);
        EXPECT_EQ(moved.data()[size - 1], 0x5A);
        platform::PageBuffer other(16);
        other.swap(moved);
        EXPECT_EQ(other.size(), size);
        EXPECT_EQ(other.data()[size - 1], 0x5A);
        EXPECT_EQ(moved.size(), 16u);
        moved = std::move(other);
        EXPECT_EQ(moved.data()[0], 0x5A);
    }
    const platform::PageBuffer empty(0);
    EXPECT_EQ(empty.data(), nullptr);
}

} // namespace
