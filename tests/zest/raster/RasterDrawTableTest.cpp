/*
 * Checks the global table of 128 triangle functions that the rasterizer picks from by a 7-bit
 * index. Two lists spell out the function expected at each index and are compared with the table
 * once RasterInitDrawTable has filled it. Further tests fill it twice, work out indexes from draw
 * flags and a format code, and draw through a null entry. The table is shared by the whole
 * process, so the tests that compare its contents fill it first, and the one that empties it fills
 * it again before it ends.
 */
#include "zest/raster/RasterDrawTable.h"

#include "zest/raster/RasterTriangles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Zest;

namespace
{

// MEMBER builds these by position, so the fields must stay in the order index, function, name.
struct Expected
{
    int index;
    RasterTriangleFunc member;
    const char* name;
};

// Uses f both as the function pointer and, through #f, as text, so the printed name can't drift
// from the function compared. The index is a set of bits: 0x10 textured, 0x08 alpha, 0x04 vertex
// colours, 0x02 modulate, 0x01 bilinear, with 0x40 and 0x20 choosing the format. Rows without 0x10
// ignore 0x08 and 0x01, so 0x04, 0x05, 0x0C and 0x0D hold one function.
#define MEMBER(index, f)                                                                                     \
    {                                                                                                        \
        index, f, #f                                                                                         \
    }

// Every index of the two 32-bit groups, written out from the table of rows.
const Expected Table32[] = {
    MEMBER(0x00, RasterTriangleArgb8888_Flat), MEMBER(0x01, RasterTriangleArgb8888_Flat),
    MEMBER(0x02, RasterTriangleArgb8888_Flat), MEMBER(0x03, RasterTriangleArgb8888_Flat),
    MEMBER(0x04, RasterTriangleArgb8888_G),    MEMBER(0x05, RasterTriangleArgb8888_G),
    MEMBER(0x06, RasterTriangleArgb8888_GM),   MEMBER(0x07, RasterTriangleArgb8888_GM),
    MEMBER(0x08, RasterTriangleArgb8888_Flat), MEMBER(0x09, RasterTriangleArgb8888_Flat),
    MEMBER(0x0A, RasterTriangleArgb8888_Flat), MEMBER(0x0B, RasterTriangleArgb8888_Flat),
    MEMBER(0x0C, RasterTriangleArgb8888_G),    MEMBER(0x0D, RasterTriangleArgb8888_G),
    MEMBER(0x0E, RasterTriangleArgb8888_GM),   MEMBER(0x0F, RasterTriangleArgb8888_GM),
    MEMBER(0x10, RasterTriangleRgb888_T),      MEMBER(0x11, RasterTriangleRgb888_TL),
    MEMBER(0x12, RasterTriangleArgb8888_TM),   MEMBER(0x13, RasterTriangleArgb8888_TML),
    MEMBER(0x14, RasterTriangleArgb8888_TG),   MEMBER(0x15, RasterTriangleArgb8888_TGL),
    MEMBER(0x16, RasterTriangleArgb8888_TGM),  MEMBER(0x17, RasterTriangleArgb8888_TGML),
    MEMBER(0x18, RasterTriangleArgb8888_TA),   MEMBER(0x19, RasterTriangleArgb8888_TAL),
    MEMBER(0x1A, RasterTriangleArgb8888_TAM),  MEMBER(0x1B, RasterTriangleArgb8888_TAML),
    MEMBER(0x1C, RasterTriangleArgb8888_TAG),  MEMBER(0x1D, RasterTriangleArgb8888_TAGL),
    MEMBER(0x1E, RasterTriangleArgb8888_TAGM), MEMBER(0x1F, RasterTriangleArgb8888_TAGML),
    MEMBER(0x20, RasterTriangleArgb8888_Flat), MEMBER(0x21, RasterTriangleArgb8888_Flat),
    MEMBER(0x22, RasterTriangleArgb8888_Flat), MEMBER(0x23, RasterTriangleArgb8888_Flat),
    MEMBER(0x24, RasterTriangleRgb888_G),      MEMBER(0x25, RasterTriangleRgb888_G),
    MEMBER(0x26, RasterTriangleRgb888_GM),     MEMBER(0x27, RasterTriangleRgb888_GM),
    MEMBER(0x28, RasterTriangleArgb8888_Flat), MEMBER(0x29, RasterTriangleArgb8888_Flat),
    MEMBER(0x2A, RasterTriangleArgb8888_Flat), MEMBER(0x2B, RasterTriangleArgb8888_Flat),
    MEMBER(0x2C, RasterTriangleRgb888_G),      MEMBER(0x2D, RasterTriangleRgb888_G),
    MEMBER(0x2E, RasterTriangleRgb888_GM),     MEMBER(0x2F, RasterTriangleRgb888_GM),
    MEMBER(0x30, RasterTriangleRgb888_T),      MEMBER(0x31, RasterTriangleRgb888_TL),
    MEMBER(0x32, RasterTriangleRgb888_TM),     MEMBER(0x33, RasterTriangleRgb888_TML),
    MEMBER(0x34, RasterTriangleRgb888_TG),     MEMBER(0x35, RasterTriangleRgb888_TGL),
    MEMBER(0x36, RasterTriangleRgb888_TGM),    MEMBER(0x37, RasterTriangleRgb888_TGML),
    MEMBER(0x38, RasterTriangleRgb888_TA),     MEMBER(0x39, RasterTriangleRgb888_TAL),
    MEMBER(0x3A, RasterTriangleRgb888_TAM),    MEMBER(0x3B, RasterTriangleRgb888_TAML),
    MEMBER(0x3C, RasterTriangleRgb888_TAG),    MEMBER(0x3D, RasterTriangleRgb888_TAGL),
    MEMBER(0x3E, RasterTriangleRgb888_TAGM),   MEMBER(0x3F, RasterTriangleRgb888_TAGML),
};

// The two 16-bit groups.
const Expected Table16[] = {
    MEMBER(0x40, RasterTriangle16_Flat),     MEMBER(0x41, RasterTriangle16_Flat),
    MEMBER(0x42, RasterTriangle16_Flat),     MEMBER(0x43, RasterTriangle16_Flat),
    MEMBER(0x44, RasterTriangleRgb565_G),    MEMBER(0x45, RasterTriangleRgb565_G),
    MEMBER(0x46, RasterTriangleRgb565_GM),   MEMBER(0x47, RasterTriangleRgb565_GM),
    MEMBER(0x48, RasterTriangle16_Flat),     MEMBER(0x49, RasterTriangle16_Flat),
    MEMBER(0x4A, RasterTriangle16_Flat),     MEMBER(0x4B, RasterTriangle16_Flat),
    MEMBER(0x4C, RasterTriangleRgb565_G),    MEMBER(0x4D, RasterTriangleRgb565_G),
    MEMBER(0x4E, RasterTriangleRgb565_GM),   MEMBER(0x4F, RasterTriangleRgb565_GM),
    MEMBER(0x50, RasterTriangleRgb565_T),    MEMBER(0x51, RasterTriangleRgb565_TL),
    MEMBER(0x52, RasterTriangleRgb565_TM),   MEMBER(0x53, RasterTriangleRgb565_TML),
    MEMBER(0x54, RasterTriangleRgb565_TG),   MEMBER(0x55, RasterTriangleRgb565_TGL),
    MEMBER(0x56, RasterTriangleRgb565_TGM),  MEMBER(0x57, RasterTriangleRgb565_TGML),
    MEMBER(0x58, RasterTriangleRgb565_TA),   MEMBER(0x59, RasterTriangleRgb565_TAL),
    MEMBER(0x5A, RasterTriangleRgb565_TAM),  MEMBER(0x5B, RasterTriangleRgb565_TAML),
    MEMBER(0x5C, RasterTriangleRgb565_TAG),  MEMBER(0x5D, RasterTriangleRgb565_TAGL),
    MEMBER(0x5E, RasterTriangleRgb565_TAGM), MEMBER(0x5F, RasterTriangleRgb565_TAGML),
    MEMBER(0x60, RasterTriangle16_Flat),     MEMBER(0x61, RasterTriangle16_Flat),
    MEMBER(0x62, RasterTriangle16_Flat),     MEMBER(0x63, RasterTriangle16_Flat),
    MEMBER(0x64, RasterTriangleRgb555_G),    MEMBER(0x65, RasterTriangleRgb555_G),
    MEMBER(0x66, RasterTriangleRgb555_GM),   MEMBER(0x67, RasterTriangleRgb555_GM),
    MEMBER(0x68, RasterTriangle16_Flat),     MEMBER(0x69, RasterTriangle16_Flat),
    MEMBER(0x6A, RasterTriangle16_Flat),     MEMBER(0x6B, RasterTriangle16_Flat),
    MEMBER(0x6C, RasterTriangleRgb555_G),    MEMBER(0x6D, RasterTriangleRgb555_G),
    MEMBER(0x6E, RasterTriangleRgb555_GM),   MEMBER(0x6F, RasterTriangleRgb555_GM),
    MEMBER(0x70, RasterTriangleRgb555_T),    MEMBER(0x71, RasterTriangleRgb555_TL),
    MEMBER(0x72, RasterTriangleRgb555_TM),   MEMBER(0x73, RasterTriangleRgb555_TML),
    MEMBER(0x74, RasterTriangleRgb555_TG),   MEMBER(0x75, RasterTriangleRgb555_TGL),
    MEMBER(0x76, RasterTriangleRgb555_TGM),  MEMBER(0x77, RasterTriangleRgb555_TGML),
    MEMBER(0x78, RasterTriangleRgb555_TA),   MEMBER(0x79, RasterTriangleRgb555_TAL),
    MEMBER(0x7A, RasterTriangleRgb555_TAM),  MEMBER(0x7B, RasterTriangleRgb555_TAML),
    MEMBER(0x7C, RasterTriangleRgb555_TAG),  MEMBER(0x7D, RasterTriangleRgb555_TAGL),
    MEMBER(0x7E, RasterTriangleRgb555_TAGM), MEMBER(0x7F, RasterTriangleRgb555_TAGML),
};

#undef MEMBER

// Both lists hold 64 entries, and the outer loop needs that: addresses of arrays of different
// lengths have different types and can't share one braced list. Adding an entry to only one list
// stops this from compiling.
TEST(RasterDrawTableTest, EveryIndexHoldsItsMember)
{
    RasterInitDrawTable();
    for (const auto* table : {&Table32, &Table16})
        for (const Expected& e : *table)
            EXPECT_EQ(RasterDrawTable[e.index], e.member)
                << "index 0x" << std::hex << e.index << " " << e.name;
    // Looks at the table alone, so a null entry is noticed even at an index that neither list
    // names.
    EXPECT_EQ(std::count(std::begin(RasterDrawTable), std::end(RasterDrawTable), nullptr), 0);
}

TEST(RasterDrawTableTest, FillingAgainWritesTheSameValues)
{
    RasterInitDrawTable();
    RasterTriangleFunc first[128];
    // The copy has to come before the second fill, which overwrites the table in place.
    std::copy(std::begin(RasterDrawTable), std::end(RasterDrawTable), first);
    RasterInitDrawTable();
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), std::begin(RasterDrawTable)));
}

// Each case gives the index its inputs add up to. Textured 0x10, alpha 0x08, bilinear 0x01 and
// 0x40 for format 0x565 make 0x59.
TEST(RasterDrawTableTest, IndexFromFlagsAndFormatCode)
{
    struct Case
    {
        bool textured, alpha, colors, modulate;
        // 0x888 adds 0x20, 0x565 adds 0x40 and 0x555 adds 0x60. 0x8888 adds nothing, and neither
        // do 0, 0x1234 and -1, which fall back to the first group.
        int format;
        bool bilinear;
        int index;
    };
    const Case cases[] = {
        {false, false, false, false, 0x8888, false, 0x00}, {true, true, false, false, 0x565, true, 0x59},
        {true, true, true, true, 0x888, true, 0x3F},       {true, false, false, false, 0x555, false, 0x70},
        {false, false, true, true, 0, false, 0x06},        {true, false, true, false, 0x1234, false, 0x14},
        {false, false, false, true, 0x888, false, 0x22},   {true, true, false, true, -1, false, 0x1A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RasterDrawIndex(c.textured, c.alpha, c.colors, c.modulate, c.format, c.bilinear), c.index)
            << "format 0x" << std::hex << c.format;
}

TEST(RasterDrawTableTest, AnEmptyEntryDrawsNothing)
{
    // Empties the shared table. The checks below must stay EXPECT: an ASSERT that failed would
    // return before the refill and leave the nulls to later tests.
    std::fill(std::begin(RasterDrawTable), std::end(RasterDrawTable), nullptr);

    // Two rows of two pixels, matching the pitch of 8 bytes passed below.
    uint32_t pixels[4] = {1, 2, 3, 4};
    RasterVertex v[3];
    v[1].x = 2 << 16;
    v[2].y = 2 << 16;
    // Channels carry 16 fraction bits, as positions do: 0xFF0000 is 255 << 16, full alpha and full
    // red.
    for (RasterVertex& r : v)
        r.a = r.r = 0xFF0000;
    // Vertex colours without a texture in format 0x888 select index 0x24, which is null here, so
    // the call has to return without drawing.
    RasterDrawTriangle(false, false, true, false, v, pixels, 8, RasterTexture{}, RasterColor{}, 0x888, false);
    EXPECT_EQ(pixels[0], 1u);

    RasterInitDrawTable();

    RasterDrawTriangle(false, false, true, false, v, pixels, 8, RasterTexture{}, RasterColor{}, 0x888, false);
    // The same arguments now give opaque red, which shows that the pixel stayed at 1 above because
    // of the null entry and not because the triangle misses it.
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
}

} // namespace
