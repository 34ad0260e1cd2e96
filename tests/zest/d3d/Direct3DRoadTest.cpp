#include "platform/XvfbServer.h"
#include "platform/d3d/SdlDirect3D.h"
#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/ddraw/MemorySurface.h"
#include "platform/ddraw/PngCapture.h"
#include "platform/window/SdlWindowSystem.h"
#include "zest/d3d/D3DInterface.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"
#include "zest/graphics/Matrix3x3.h"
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

// A host whose draw buffer is the test frame's size.
struct FrameHost : DisplayHost
{
    explicit FrameHost(bool is3D)
    {
        mWidth = kWidth;
        mHeight = kHeight;
        mWant3D = is3D;
    }
};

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
                      const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
                      return d < 100 ? 0xFFE03020u : d < 225 ? 0x80E03020u : 0u;
                  });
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

std::vector<uint32_t> SoftwareFrame()
{
    platform::ddraw::FakeDirectDraw fake;
    platform::ddraw::set_library(&fake.library());
    FrameHost host(false);
    std::vector<uint32_t> pixels;
    {
        DDInterface display(&host);
        EXPECT_EQ(display.Init(nullptr, true), DDInterface::RESULT_OK);
        Sprites sprites = MakeSprites(&host);
        DrawFrame(*display.GetScreenImage(), sprites);
        const auto& surface = static_cast<platform::ddraw::MemorySurface&>(*display.mDrawSurface);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(0xFF000000u |
                                 surface.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
    }
    platform::ddraw::set_library(nullptr);
    return pixels;
}

int Channel(uint32_t p, int shift)
{
    return static_cast<int>((p >> shift) & 0xFF);
}

TEST(Direct3DRoad, FrameMatchesTheSoftwareRoad)
{
    const XvfbServer server("640x480x24");
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the renderer comparison is skipped";
    const X11LeakPause pause;
    RasterInitDrawTable();
    const std::vector<uint32_t> software = SoftwareFrame();

    platform::SdlWindowSystem windows;
    platform::WindowDesc desc;
    desc.title = "Sunvale";
    desc.width = kWidth;
    desc.height = kHeight;
    const platform::WindowHandle window = windows.create_window(desc);
    ASSERT_NE(window, 0u);
    platform::d3d::SdlDirect3D::allow_software_renderer(true);
    FrameHost host(true);
    std::vector<uint32_t> hardware;
    {
        DDInterface display(&host);
        ASSERT_EQ(display.Init(windows.native_window(window), true), DDInterface::RESULT_OK)
            << display.mLastError;
        Sprites sprites = MakeSprites(&host);
        DrawFrame(*display.GetScreenImage(), sprites);
        hardware = display.mD3DInterface->GetDevice()->read_back_buffer();
        EXPECT_TRUE(display.Redraw());
    }
    platform::d3d::SdlDirect3D::allow_software_renderer(false);
    windows.destroy_window(window);
    ASSERT_EQ(hardware.size(), software.size());

    const std::string folder = OutputFolder();
    platform::ddraw::save_png(folder + "/road_software.png", kWidth, kHeight, software);
    platform::ddraw::save_png(folder + "/road_3d.png", kWidth, kHeight, hardware);
    int off = 0;
    int far = 0;
    for (size_t i = 0; i < software.size(); ++i)
    {
        int worst = 0;
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(Channel(software[i], shift) - Channel(hardware[i], shift)));
        off += worst > 6;
        far += worst > 64;
    }
    // Rounding differs by a step or two; only the rotated sprite's and the line's edge pixels may differ
    // more.
    EXPECT_LT(off, static_cast<int>(software.size()) / 100) << "pixels off by more than 6";
    EXPECT_LT(far, 300) << "pixels far off";
}

} // namespace
