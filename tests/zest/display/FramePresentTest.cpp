#include "platform/XvfbServer.h"
#include "platform/ddraw/MemorySurface.h"
#include "platform/ddraw/PngCapture.h"
#include "platform/ddraw/SdlWindow.h"
#include "zest/display/CursorImageDrawer.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{
using namespace Zest;

// An X server of its own with the display started in an 800x600 window on it.
struct RealDisplay
{
    explicit RealDisplay(const char* screen) : server(screen) {}
    // False when the test cannot go on: skipped without a server, or failed.
    bool Open()
    {
        Start();
        return !testing::Test::HasFatalFailure() && !testing::Test::IsSkipped();
    }

    XvfbServer server;
    std::optional<X11LeakPause> pause;
    std::unique_ptr<platform::ddraw::SdlWindow> window;
    DisplayHost host;
    std::unique_ptr<DDInterface> display;

private:
    void Start()
    {
        ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
        if (!server.available())
            GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
        pause.emplace();
        window = std::make_unique<platform::ddraw::SdlWindow>("Sunvale", 800, 600);
        display = std::make_unique<DDInterface>(&host);
        ASSERT_EQ(display->Init(window->handle(), true), DDInterface::RESULT_OK) << display->mLastError;
    }
};

// Runs body on a display started in a real 800x600 window at each screen depth.
template <class Body> void OnRealScreens(Body body)
{
    for (const char* screen : {"800x600x24", "800x600x16"})
    {
        SCOPED_TRACE(screen);
        RealDisplay real(screen);
        if (!real.Open())
            return;
        body(*real.display, *real.window, std::string(screen));
    }
}

// How many of the window's pixels, every step-th row and column, differ from the drawn frame.
int FrameMismatches(DDInterface& display, const std::vector<uint32_t>& shown, uint32_t step)
{
    auto& frame = static_cast<platform::ddraw::MemorySurface&>(*display.mDrawSurface);
    int mismatches = 0;
    for (uint32_t y = 0; y < 600; y += step)
        for (uint32_t x = 0; x < 800; x += step)
            mismatches += shown[y * 800 + x] != frame.pixel_argb(x, y);
    return mismatches;
}

// Saves what the window shows as a PNG in the tests' folder.
void SaveShown(const std::string& name, const std::vector<uint32_t>& shown, uintmax_t minimumBytes)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / "sunvale_frame";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / name).string();
    platform::ddraw::save_png(png, 800, 600, shown);
    EXPECT_GT(std::filesystem::file_size(png), minimumBytes);
}

// Draws a frame through the surface road (fills, an opaque blit, a keyed sprite, an
// additive glow) and presents it into a real window on an X server of its own.
TEST(FramePresent, FrameShowsInARealWindowAndIsSavedAsPng)
{
    OnRealScreens(
        [](DDInterface& display, platform::ddraw::SdlWindow& window, const std::string& screen)
        {
            EXPECT_EQ(display.mBitCount, screen.ends_with("16") ? 16 : 32);

            DDImage* screenImage = display.GetScreenImage();
            screenImage->FillRect(Rect(0, 0, 800, 600), Color(30, 90, 40), 0);
            screenImage->FillRect(Rect(100, 100, 200, 100), Color(250, 200, 40), 0);
            std::vector<uint32_t> sprite(64 * 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    sprite[y * 64 + x] = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 0xFFC03030 : 0;
            DDImage ball(&display);
            ball.SetBits(sprite.data(), 64, 64);
            screenImage->Blt(&ball, 400, 300, Rect(0, 0, 64, 64), Color::White, 0);
            screenImage->Blt(&ball, 500, 300, Rect(0, 0, 64, 64), Color(255, 255, 255, 128), 1);
            ASSERT_TRUE(display.Redraw());

            const std::vector<uint32_t> shown = window.read_back();
            ASSERT_EQ(shown.size(), 800u * 600u);
            EXPECT_EQ(FrameMismatches(display, shown, 7), 0) << "the window shows the drawn frame";
            auto& frame = static_cast<platform::ddraw::MemorySurface&>(*display.mDrawSurface);
            EXPECT_EQ(shown[150 * 800 + 150], frame.pixel_argb(150, 150));
            EXPECT_NE(shown[332 * 800 + 432], shown[10 * 800 + 10]) << "the sprite is there";
            EXPECT_EQ(shown[302 * 800 + 402], shown[10 * 800 + 10]) << "its transparent corner is not";
            SaveShown("frame_" + screen + ".png", shown, 1000);
        });
}

// A sprite turned and stretched by the surface roads into a real window, saved as PNG.
TEST(FramePresent, RotatedAndStretchedSpritesShowInARealWindow)
{
    OnRealScreens(
        [](DDInterface& display, platform::ddraw::SdlWindow& window, const std::string& screen)
        {
            DDImage* screenImage = display.GetScreenImage();
            screenImage->FillRect(Rect(0, 0, 800, 600), Color(30, 90, 40), 0);
            // A 64 x 32 arrow: opaque body, soft edge, transparent around.
            std::vector<uint32_t> arrow(64 * 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x)
                {
                    const int half = x < 40 ? 6 : 16 - (x - 40) * 16 / 24;
                    const int edge = half - std::abs(y - 16);
                    arrow[y * 64 + x] = edge <= 0 ? 0u
                                                  : (edge == 1 ? 0x80F0D020u : 0xFFF0D020u) -
                                                        static_cast<uint32_t>(x) * 0x10000;
                }
            DDImage sprite(&display);
            sprite.SetBits(arrow.data(), 64, 32);
            const Rect whole(0, 0, 64, 32);
            const Rect screenRect(0, 0, 800, 600);
            for (int k = 0; k < 8; ++k)
                screenImage->BltRotated(&sprite, 100.0f + k * 80, 100.0f, whole, screenRect, Color::White, 0,
                                        k * std::acos(-1.0) / 4, 32, 16);
            screenImage->StretchBlt(&sprite, Rect(100, 250, 256, 128), whole, screenRect, Color::White, 0,
                                    true);
            screenImage->StretchBlt(&sprite, Rect(420, 250, 256, 128), whole, screenRect, Color::White, 0,
                                    false);
            screenImage->StretchBlt(&sprite, Rect(100, 420, 32, 16), whole, screenRect,
                                    Color(255, 255, 255, 128), 1, true);
            ASSERT_TRUE(display.Redraw());

            const std::vector<uint32_t> shown = window.read_back();
            ASSERT_EQ(shown.size(), 800u * 600u);
            EXPECT_EQ(FrameMismatches(display, shown, 3), 0) << "the window shows the drawn frame";
            const uint32_t grass = shown[10 * 800 + 10];
            EXPECT_NE(shown[116 * 800 + 132], grass) << "the unturned arrow's middle";
            // The arrow turned a quarter points up: its tip is above its centre, not to the right.
            EXPECT_NE(shown[(116 - 28) * 800 + 80 * 2 + 132], grass);
            EXPECT_EQ(shown[116 * 800 + 80 * 2 + 132 + 28], grass);
            EXPECT_NE(shown[314 * 800 + 228], grass) << "the stretched arrows";
            EXPECT_NE(shown[314 * 800 + 548], grass);
            EXPECT_EQ(shown[252 * 800 + 102], grass) << "their transparent corners are not drawn";
            SaveShown("transformed_" + screen + ".png", shown, 1000);
        });
}

// The software cursor in a real 16-bit window: drawn over the frame at present, moved between
// frames with the old place put back.
TEST(FramePresent, CursorShowsAndMovesInARealSixteenBitWindow)
{
    RealDisplay real("800x600x16");
    if (!real.Open())
        return;
    DDInterface& display = *real.display;
    platform::ddraw::SdlWindow& window = *real.window;
    ASSERT_EQ(display.mBitCount, 16);

    // An arrow-like wedge: opaque where x <= y, transparent elsewhere.
    std::vector<uint32_t> arrow(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            arrow[y * 16 + x] = x <= y ? 0xFFFFFFFF : 0;
    DDImage cursor(&display);
    cursor.SetBits(arrow.data(), 16, 16);
    ASSERT_TRUE(display.SetCursorImage(&cursor));

    display.GetScreenImage()->FillRect(Rect(0, 0, 800, 600), Color(30, 90, 40), 0);
    display.mCursorX = 200;
    display.mCursorY = 200;
    ASSERT_TRUE(display.Redraw());
    std::vector<uint32_t> shown = window.read_back();
    ASSERT_EQ(shown.size(), 800u * 600u);
    const uint32_t grass = shown[10 * 800 + 10];
    EXPECT_NE(shown[205 * 800 + 194], grass) << "the wedge is drawn";
    EXPECT_EQ(shown[194 * 800 + 205], grass) << "its transparent half is not";

    display.SetCursorPos(400, 300);
    shown = window.read_back();
    EXPECT_EQ(shown[205 * 800 + 194], grass) << "the old place is put back";
    EXPECT_NE(shown[305 * 800 + 394], grass) << "the cursor is at its new place";

    SaveShown("cursor_800x600x16.png", shown, 100);
}

} // namespace
