#include "zest/raster/RasterDrawTable.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace Zest;

namespace
{

// A 64-bit FNV-1a fingerprint of bytes.
uint64_t Fingerprint(const std::vector<uint8_t>& bytes, uint64_t h = 1469598103934665603ull)
{
    for (const uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

RasterVertex Corner(double x, double y, int alpha, int red, int green, int blue, double u, double v)
{
    auto fix = [](double value) { return static_cast<int32_t>(value * 65536); };
    return {fix(x), fix(y), alpha << 16, red << 16, green << 16, blue << 16, fix(u), fix(v)};
}

// Every entry of the draw table draws the same few triangles (fractional corners, a texture with
// every kind of alpha, a colour that modulates) over a patterned picture of its format: the
// fingerprint of all 128 pictures pins each member's exact pixels.
TEST(RasterMembers, EveryTableEntryKeepsItsPicture)
{
    RasterInitDrawTable();
    const int W = 24, H = 20;
    std::vector<uint32_t> texels(8 * 8);
    for (int i = 0; i < 64; ++i)
    {
        const uint32_t alpha = i % 5 == 0 ? 0 : i % 3 == 0 ? 255 : static_cast<uint32_t>(i * 4);
        texels[i] = alpha << 24 | static_cast<uint32_t>(i * 37 % 256) << 16 |
                    static_cast<uint32_t>(i * 91 % 256) << 8 | static_cast<uint32_t>(255 - i * 3);
    }
    const RasterTexture texture{texels.data(), 8, static_cast<int32_t>(texels.size())};
    const RasterVertex triangles[][3] = {
        {Corner(1.3, 0.7, 255, 250, 10, 30, 0.2, 0.1), Corner(22.6, 3.2, 200, 20, 240, 90, 7.9, 0.5),
         Corner(5.5, 18.4, 120, 60, 80, 250, 1.0, 7.7)},
        {Corner(20.1, 19.5, 250, 128, 128, 128, 6.5, 7.5), Corner(23.9, 8.25, 12, 255, 255, 0, 7.9, 2.0),
         Corner(9.75, 10.5, 245, 0, 0, 255, 3.3, 3.3)},
    };
    const RasterColor colors[] = {{}, {160, 200, 100, 50}};
    uint64_t h = 1469598103934665603ull;
    for (int index = 0; index < 128; ++index)
    {
        const int bytes = (index & 0x40) ? 2 : 4;
        const int pitch = W * bytes + 4;
        for (const RasterColor& color : colors)
        {
            std::vector<uint8_t> dest(static_cast<size_t>(pitch) * H);
            for (size_t i = 0; i < dest.size(); ++i)
                dest[i] = static_cast<uint8_t>(i * 29 + 7);
            for (const auto& t : triangles)
                RasterDrawTable[index](t, dest.data(), pitch, &texture, &color);
            h = Fingerprint(dest, h);
        }
    }
    EXPECT_EQ(h, 0x0985c24c9507362eull);
}

} // namespace
