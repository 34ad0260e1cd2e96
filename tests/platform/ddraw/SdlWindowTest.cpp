/*
 * Draws a known picture through the system device and checks the pixels that the window gives
 * back. One helper draws red over blue and returns the window's contents, and another checks the
 * pixels at the edges of the two halves. The pair runs once headless and once for each colour
 * depth on an X server started for the test, where the picture is also saved as a PNG. The last
 * test covers a PNG that cannot be written.
 */
#include "platform/ddraw/SdlWindow.h"

#include "platform/XvfbServer.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/MemorySurface.h"
#include "platform/ddraw/PngCapture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
using namespace platform::ddraw;

// Opens the system device on a window, fills the primary's top half red and its bottom
// half blue through a blit from an off-screen surface, and reads back what the window shows.
std::vector<uint32_t> present_two_halves(SdlWindow& window, PixelFormat& format_out)
{
    std::shared_ptr<DirectDraw> dd;
    EXPECT_EQ(library().create_ex(dd), DD_OK);
    EXPECT_EQ(dd->set_cooperative_level(window.handle(), DDSCL_NORMAL), DD_OK);
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS;
    desc.caps = DDSCAPS_PRIMARYSURFACE;
    std::shared_ptr<Surface> primary;
    EXPECT_EQ(dd->create_surface(desc, primary), DD_OK);
    // A failed EXPECT does not stop the function, so the null pointer has to be caught here. The
    // empty result then fails the size check in expect_halves.
    if (!primary)
        return {};
    std::shared_ptr<Clipper> clipper;
    EXPECT_EQ(dd->create_clipper(0, clipper), DD_OK);
    clipper->set_window(window.handle());
    primary->set_clipper(clipper);

    // Starts from a fresh descriptor, so that no flag or capability of the primary carries over to
    // the off-screen surface.
    desc = SurfaceDesc{};
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.width = static_cast<uint32_t>(window.width());
    desc.height = static_cast<uint32_t>(window.height());
    desc.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    std::shared_ptr<Surface> frame;
    EXPECT_EQ(dd->create_surface(desc, frame), DD_OK);
    SurfaceDesc locked;
    EXPECT_EQ(frame->lock(nullptr, locked, DDLOCK_WAIT), DD_OK);
    format_out = locked.pixel_format;
    const uint32_t bpp = locked.pixel_format.bit_count / 8;
    for (uint32_t y = 0; y < locked.height; ++y)
    {
        // A channel's mask used as a pixel value is that channel at full strength, so the same
        // code draws pure red and blue in 16 and 32 bits.
        const uint32_t v =
            y < locked.height / 2 ? locked.pixel_format.red_mask : locked.pixel_format.blue_mask;
        // Rows are found by pitch, since they may be padded beyond the width.
        auto* row = static_cast<uint8_t*>(locked.surface) + y * locked.pitch;
        for (uint32_t x = 0; x < locked.width; ++x)
            std::memcpy(row + x * bpp, &v, bpp);
    }
    // Has to come before the blit, because a locked surface refuses to be a source.
    frame->unlock(nullptr);
    const Rect area{0, 0, window.width(), window.height()};
    EXPECT_EQ(primary->blt(&area, frame.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    return window.read_back();
}

void expect_halves(const std::vector<uint32_t>& shown, int w, int h)
{
    // Must be an ASSERT: the lines below index the vector and would read past its end if it were
    // too short.
    ASSERT_EQ(shown.size(), static_cast<size_t>(w) * h);
    EXPECT_EQ(shown[0], 0xFFFF0000u);
    // Last pixel of the upper half. At 64 x 48 it is index 23 * 64 + 63 = 1535, and the lower half
    // starts right after it at 24 * 64 = 1536.
    EXPECT_EQ(shown[static_cast<size_t>(h / 2 - 1) * w + w - 1], 0xFFFF0000u);
    EXPECT_EQ(shown[static_cast<size_t>(h / 2) * w], 0xFF0000FFu);
    EXPECT_EQ(shown.back(), 0xFF0000FFu);
}

TEST(SdlWindow, ShowsThePrimaryHeadless)
{
    SdlWindow window("headless", 64, 48);
    PixelFormat format;
    expect_halves(present_two_halves(window, format), 64, 48);
}

TEST(SdlWindow, ShowsThePrimaryInARealWindowAndSavesIt)
{
    for (const char* screen : {"800x600x24", "800x600x16"})
    {
        XvfbServer server(screen);
        // No X server is a failure only where one is required; elsewhere the test is skipped.
        ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
        if (!server.available())
            GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
        // The order of these objects matters. They are destroyed in reverse, so the window closes
        // while leak checking is still paused and the X server still runs.
        const X11LeakPause pause;
        SdlWindow window("Sunvale", 800, 600);
        ASSERT_EQ(window.driver(), "x11");
        PixelFormat format;
        const auto shown = present_two_halves(window, format);
        // A screen of depth 24 still stores its pixels in 32 bits.
        EXPECT_EQ(format.bit_count, std::string(screen).ends_with("16") ? 16u : 32u) << screen;
        expect_halves(shown, 800, 600);

        const auto dir = std::filesystem::path(testing::TempDir()) / "sunvale_window_capture";
        std::filesystem::create_directories(dir);
        const std::string png = (dir / "frame.png").string();
        save_png(png, 800, 600, shown);
        std::ifstream in(png, std::ios::binary);
        char magic[8] = {};
        in.read(magic, 8);
        // The first byte of a PNG signature is not a letter; the three after it spell the name.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    }
}

TEST(PngCapture, NamesTheFileItCannotWrite)
{
    try
    {
        save_png("/nonexistent-folder/x.png", 1, 1, {0});
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.png"), std::string::npos);
    }
}

} // namespace
