/*
 * Checks that a stage drawing whole spans leaves the same pixels as one drawing them singly.
 * ExpectSameAsPixelWalk walks the same two triangles into two pictures, once with the stage as it
 * is and once wrapped in PixelByPixel, then compares the pictures, so no expected values are
 * written down. The test runs this for several quads with the 888 and the 565 stage.
 */
#include "zest/raster/RasterStages16.h"
#include "zest/raster/RasterStages32.h"
#include "zest/raster/RasterTriangleWalk.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace Zest;
using namespace Zest::raster;

namespace
{

// The same stage without its whole-span shortcut: every pixel drawn one at a time.
template <class Stage> struct PixelByPixel
{
    using Pixel = typename Stage::Pixel;
    // The wrapper passes on only these names and the pixel call, so a walker finds no span member
    // through it.
    static constexpr unsigned Mask = Stage::Mask;
    static constexpr bool SetupModulate = Stage::SetupModulate;
    Stage stage;
    void operator()(Pixel* pixel, const Attributes& at) const { stage(pixel, at); }
};

constexpr int SpanCopyWidth = 24;
constexpr int SpanCopyHeight = 12;

struct SpanQuad
{
    const char* what;
    double x, y, u, v; // top-left corner on the screen and in the texture
    double w, h;       // size on the screen
    double du;         // texels a pixel across
};

template <template <unsigned> class Stage> void ExpectSameAsPixelWalk(const SpanQuad& q)
{
    using Pixel = typename Stage<RasterTextured>::Pixel;
    std::vector<uint32_t> texels(10 * 6);
    // Gives each of the 60 texels its own value.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint32_t>(i * 0x01030507u + 0x40000000u);
    const RasterTexture texture{texels.data(), 10, static_cast<int32_t>(texels.size())};
    const RasterColor color{};
    auto fix = [](double value) { return static_cast<int32_t>(value * 65536); };
    // u moves by du for each pixel across, v by one texel for each row down.
    auto corner = [&](double dx, double dy)
    { return RasterVertex{fix(q.x + dx), fix(q.y + dy), 0, 0, 0, 0, fix(q.u + dx * q.du), fix(q.v + dy)}; };
    const RasterVertex triangles[2][3] = {{corner(0, 0), corner(q.w, 0), corner(0, q.h)},
                                          {corner(q.w, 0), corner(q.w, q.h), corner(0, q.h)}};
    const int pitch = SpanCopyWidth * static_cast<int>(sizeof(Pixel));
    // Both pictures start alike, so a pixel covered in only one of them shows as a difference.
    std::vector<Pixel> copied(SpanCopyWidth * SpanCopyHeight, 0x1234);
    std::vector<Pixel> walked = copied;
    const Stage<RasterTextured> stage{{}, texture, color};
    for (const auto& t : triangles)
    {
        WalkTriangle(t, copied.data(), pitch, color, stage);
        WalkTriangle(t, walked.data(), pitch, color, PixelByPixel<Stage<RasterTextured>>{stage});
    }
    EXPECT_EQ(copied, walked) << q.what;
}

TEST(RasterSpanCopy, AnUprightPictureAtItsOwnSizeDrawsAsThePixelWalkDoes)
{
    // WalkTriangle gets no clip rectangle, so each quad has to fit inside 24 by 12. In the last
    // row u moves half a texel a pixel, where copying texels one to one would be wrong.
    const SpanQuad quads[] = {
        {"inside the texture, whole pixels", 3, 2, 1, 1, 8, 4, 1},
        {"half a pixel off on both axes", 2.5, 1.5, 0.25, 0.5, 9, 5, 1},
        {"columns past the texture's width", 0, 0, 4, 0, 12, 3, 1},
        {"rows past the texture's last", 1, 1, 0, 3, 8, 8, 1},
        {"columns before the texture's first", 4, 2, -3, 1, 8, 3, 1},
        {"stretched: one texel in two pixels", 0, 0, 0, 0, 16, 4, 0.5},
    };
    for (const SpanQuad& q : quads)
    {
        ExpectSameAsPixelWalk<Rgb888Stage>(q);
        ExpectSameAsPixelWalk<Rgb565Stage>(q);
    }
}

} // namespace
