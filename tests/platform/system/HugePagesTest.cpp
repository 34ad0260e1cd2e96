#include "platform/system/HugePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace
{

// Blocks on both sides of the huge page threshold take writes to their last byte, come zeroed
// when asked, start on a huge page's boundary when large, and go back through std::free.
TEST(HugePages, BlocksAreWritableZeroedWhenAskedAndFreedByFree)
{
    const size_t sizes[] = {1, 4097, platform::kHugeFrom - 1, platform::kHugeFrom, (size_t{3} << 20) + 5};
    for (const size_t size : sizes)
        for (const bool zeroed : {false, true})
        {
            // Dirty the heap first, so that a block handed back again would show old bytes.
            void* dirty = std::malloc(size);
            ASSERT_NE(dirty, nullptr);
            std::memset(dirty, 0xEE, size);
            std::free(dirty);

            auto* block = static_cast<uint8_t*>(platform::allocate_block(size, zeroed));
            ASSERT_NE(block, nullptr) << size;
            if (zeroed)
            {
                for (const size_t at : {size_t{0}, size / 2, size - 1})
                {
                    EXPECT_EQ(block[at], 0) << size << " at " << at;
                }
            }
            if (size >= platform::kHugeFrom)
            {
                EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % platform::kHugePage, 0u) << size;
            }
            std::memset(block, 0x5A, size);
            EXPECT_EQ(block[size - 1], 0x5A);
            std::free(block);
        }
}

} // namespace
