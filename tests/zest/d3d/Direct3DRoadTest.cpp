/*
 * Draws one test frame twice, once by the software rasteriser and once by the 3D renderer, and
 * counts how many pixels disagree. One drawing function is handed to both helpers, so what is
 * drawn is the same and a difference comes from the road it took. Each run makes its own sprites
 * against its own host, and the finished frames come back as plain pixel vectors. Both are saved
 * as pictures before the counts are judged, so a failing run can be looked at.
 */
#include "RoadFrames.h"
#include "platform/XvfbServer.h"
#include "platform/ddraw/PngCapture.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/raster/RasterDrawTable.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{
using namespace Zest;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Sprites
{
    std::unique_ptr<MemoryImage> background, ball, glow;
};

Sprites MakeSprites(ImageHost* host)
{
    Sprites s;
    auto make = [host](int w, int h, auto colour)
    {
        std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[static_cast<size_t>(y) * w + x] = colour(x, y);
        auto image = std::make_unique<MemoryImage>(host);
        image->SetBits(bits.data(), w, h);
        return image;
    };
    s.background =
        make(kWidth, kHeight,
             [](int x, int y)
             { return 0xFF000000u | static_cast<uint32_t>((x * 255 / kWidth) << 16 | (y * 255 / kHeight)); });
    s.ball = make(32, 32,
                  [](int x, int y)
                  {
                      // The squared distance from the centre picks the pixel: below 100 (radius
                      // 10) is opaque, below 225 (radius 15) half transparent, the rest empty. At
                      // (16, 4) it is 144, so that pixel lies in the soft rim and exercises
                      // blending.
                      const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
                      return d < 100 ? 0xFFE03020u : d < 225 ? 0x80E03020u : 0u;
                  });
    // The largest x is 31, which takes blue from 0x40 to 0x5F and so cannot carry into green.
    s.glow = make(32, 32, [](int x, int) { return 0xFF203040u + static_cast<uint32_t>(x); });
    return s;
}

// The same frame on either road: background, alpha sprites, additive sprites, a rotated
// sprite and lines.
void DrawFrame(Image& screen, Sprites& s)
{
    screen.Blt(s.background.get(), 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, 0);
    for (int i = 0; i < 6; ++i)
        screen.Blt(s.ball.get(), 10 + i * 40, 20, Rect(0, 0, 32, 32), Color::White, 0);
    for (int i = 0; i < 4; ++i)
        screen.Blt(s.glow.get(), 20 + i * 50, 90, Rect(0, 0, 32, 32), Color(255, 255, 255, 160), 1);
    Matrix3x3 turn;
    turn.Rotate(0.5f);
    screen.BltMatrix(s.ball.get(), 216, 166, turn, Rect(0, 0, kWidth, kHeight), Color::White, 0,
                     Rect(0, 0, 32, 32), false);
    screen.FillRect(Rect(20, 200, 100, 3), Color(255, 255, 0), 0);
    screen.DrawLine(150, 180, 300, 180, Color(0, 255, 255), 0);
}

std::string OutputFolder()
{
    const std::filesystem::path folder = std::filesystem::path(SUNVALE_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The test frame on either road.
void DrawTestFrame(Image& screen, ImageHost* host)
{
    // The sprites die when this returns, before the renderer's frame is read back, so the drawing
    // must not depend on them after that.
    Sprites sprites = MakeSprites(host);
    DrawFrame(screen, sprites);
}

TEST(Direct3DRoad, FrameMatchesTheSoftwareRoad)
{
    const XvfbServer server("640x480x24");
    // Without an X server the test fails where one is required and is skipped elsewhere.
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the renderer comparison is skipped";
    const X11LeakPause pause;
    RasterInitDrawTable();
    const std::vector<uint32_t> software = road_test::SoftwareFrame(kWidth, kHeight, DrawTestFrame);
    const std::vector<uint32_t> hardware = road_test::RendererFrame(kWidth, kHeight, DrawTestFrame);
    // PixelsOff stops at the shorter vector, so an empty renderer frame would count as a perfect
    // match without this check.
    ASSERT_EQ(hardware.size(), software.size());

    const std::string folder = OutputFolder();
    platform::ddraw::save_png(folder + "/road_software.png", kWidth, kHeight, software);
    platform::ddraw::save_png(folder + "/road_3d.png", kWidth, kHeight, hardware);
    // Of 320 x 240 = 76800 pixels, fewer than 768 may differ by more than 6 in a colour channel,
    // and fewer than 300 by more than 64. Alpha is not compared.
    const int off = road_test::PixelsOff(software, hardware, 6);
    const int far = road_test::PixelsOff(software, hardware, 64);
    // Rounding differs by a step or two; only the rotated sprite's and the line's edge pixels may differ
    // more.
    EXPECT_LT(off, static_cast<int>(software.size()) / 100) << "pixels off by more than 6";
    EXPECT_LT(far, 300) << "pixels far off";
}

} // namespace
