/*
 * Compares QuantizeTo256Colors with a slow reference over pictures of few, exactly 256 and 257
 * colours. Reference looks colours up by linear search, so its table order and indices define the
 * expected answer, with -1 for one colour too many. Picture turns a palette into seeded,
 * repeatable pixels. The test compares the return value first, and the indices and table only when
 * the picture was accepted.
 */
#include "zest/graphics/ColorQuantize.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{

// The table in order of first appearance and each pixel's index, by linear search.
int Reference(const std::vector<uint32_t>& bits, std::vector<uint8_t>& indices, std::vector<uint32_t>& table)
{
    for (const uint32_t c : bits)
    {
        auto at = std::find(table.begin(), table.end(), c);
        if (at == table.end())
        {
            // Refusal needs a new colour to meet a full table, so exactly 256 colours still pass
            // and the highest index, 255, fits a uint8_t.
            if (table.size() == 256)
                return -1;
            at = table.insert(table.end(), c);
        }
        indices.push_back(static_cast<uint8_t>(at - table.begin()));
    }
    return static_cast<int>(table.size());
}

std::vector<uint32_t> Picture(const std::vector<uint32_t>& palette, size_t pixels, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> bits;
    while (bits.size() < pixels)
    {
        // Runs of one colour, as pictures have them, between single pixels.
        const uint32_t c = palette[random() % palette.size()];
        // The run length of 1 to 5 is cut to the pixels still wanted, so the picture ends at
        // exactly the size asked for.
        bits.insert(bits.end(), std::min<size_t>(1 + random() % 5, pixels - bits.size()), c);
    }
    return bits;
}

TEST(ColorQuantizeTest, MatchesTheFirstAppearanceOrderOrRefusesTheColourTooMany)
{
    std::vector<uint32_t> spread;  // values the hash spreads
    std::vector<uint32_t> crowded; // values apart only in high bits, or only in alpha
    for (uint32_t i = 0; i < 257; ++i)
    {
        spread.push_back(0x9E3779B9u * (i + 1));
        // Odd i puts i in the top byte over zeros, even i puts i / 2 there over 0xFFFFFF: 1 gives
        // 0x01000000 and 2 gives 0x01FFFFFF. The 257 values stay distinct.
        crowded.push_back(i % 2 ? i << 24 : (i << 23) | 0x00FFFFFFu);
    }
    struct Case
    {
        const char* name;
        std::vector<uint32_t> bits;
        int width;
    };
    const std::vector<uint32_t> all256(spread.begin(), spread.begin() + 256);
    std::vector<uint32_t> with257 = all256;
    with257.push_back(spread[256]);
    const Case cases[] = {
        {"one colour", std::vector<uint32_t>(64, 0u), 8},
        {"first pixel is zero", {0u, 0xFF000000u, 0u, 0xFF000000u}, 2},
        {"256 spread", Picture(spread, 4096, 1), 64},
        {"256 crowded", Picture(std::vector<uint32_t>(crowded.begin(), crowded.begin() + 256), 4096, 2), 64},
        {"each of 256 once", all256, 16},
        {"257 colours", with257, 257},
        {"257 crowded in runs", Picture(crowded, 20000, 3), 100},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> indices(c.bits.size(), 0xEE);
        std::vector<uint32_t> table(256, 0xDEADBEEF);
        std::vector<uint8_t> expectedIndices;
        std::vector<uint32_t> expectedTable;
        const int expected = Reference(c.bits, expectedIndices, expectedTable);
        const int height = static_cast<int>(c.bits.size()) / c.width;
        ASSERT_EQ(Zest::QuantizeTo256Colors(c.bits.data(), c.width, height, indices.data(), table.data()),
                  expected)
            << c.name;
        // After a refusal the contents of both output buffers are left open.
        if (expected < 0)
            continue;
        EXPECT_EQ(indices, expectedIndices) << c.name;
        // The buffer has room for 256 entries; those past the returned count are dropped before
        // comparing.
        table.resize(expectedTable.size());
        EXPECT_EQ(table, expectedTable) << c.name;
    }
    // With width 0 there is no pixel to visit, so the null pointers must never be read or written.
    EXPECT_EQ(Zest::QuantizeTo256Colors(nullptr, 0, 5, nullptr, nullptr), 0) << "an empty picture";
}

} // namespace
