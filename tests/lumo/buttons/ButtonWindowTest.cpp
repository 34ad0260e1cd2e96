/*
 * Draws two buttons and a tooltip into a memory image, shows that image in a real window on a
 * virtual X server and checks the pixels read back from the window. The test sets up the server,
 * the skin and the controls first, then paints, and show copies the frame through an offscreen
 * surface to the primary surface. The pixels that come back are compared with the background and
 * the tooltip's border, then saved as a PNG whose signature is read again. Without a server the
 * test is skipped, or fails where one is required.
 */
#include "../text/SkinWorld.h"
#include "ButtonEvents.h"
#include "lumo/buttons/StringPushButton.h"
#include "lumo/statics/StaticFillRect.h"
#include "lumo/tooltips/TextTooltip.h"
#include "platform/XvfbServer.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/PngCapture.h"
#include "platform/ddraw/SdlWindow.h"
#include "zest/font/SysFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using namespace platform::ddraw;

constexpr int width = 800;
constexpr int height = 600;
constexpr uint32_t background = 0xFF204060;

// Shows the frame's ARGB pixels in the window through the system device and reads back what the
// window shows.
std::vector<uint32_t> show(SdlWindow& window, Zest::MemoryImage& frame)
{
    std::shared_ptr<DirectDraw> dd;
    EXPECT_EQ(library().create_ex(dd), DD_OK);
    EXPECT_EQ(dd->set_cooperative_level(window.handle(), DDSCL_NORMAL), DD_OK);
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS;
    desc.caps = DDSCAPS_PRIMARYSURFACE;
    std::shared_ptr<Surface> primary;
    EXPECT_EQ(dd->create_surface(desc, primary), DD_OK);
    // A failed EXPECT does not leave the function, so the null surface has to be caught here; the
    // empty result then fails the size check in the test.
    if (!primary)
        return {};
    std::shared_ptr<Clipper> clipper;
    EXPECT_EQ(dd->create_clipper(0, clipper), DD_OK);
    clipper->set_window(window.handle());
    primary->set_clipper(clipper);
    desc = SurfaceDesc{};
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.width = width;
    desc.height = height;
    desc.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    std::shared_ptr<Surface> surface;
    EXPECT_EQ(dd->create_surface(desc, surface), DD_OK);
    SurfaceDesc locked;
    EXPECT_EQ(surface->lock(nullptr, locked, DDLOCK_WAIT), DD_OK);
    EXPECT_EQ(locked.pixel_format.bit_count, 32u);
    // Rows are copied one by one because the surface's pitch is in bytes and may exceed the 800 *
    // 4 = 3200 bytes of a row, while the frame's rows follow each other directly.
    for (uint32_t y = 0; y < locked.height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.surface) + y * locked.pitch, frame.GetBits() + y * width,
                    width * 4);
    surface->unlock(nullptr);
    const Rect area{0, 0, width, height};
    EXPECT_EQ(primary->blt(&area, surface.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    return window.read_back();
}

// A frame picture: a light border around a dark inside.
void add_frame(test::TestResources& resources)
{
    // The light ring is 4 pixels wide (0 to 3 and 20 to 23), the same as the border widths in the
    // tooltip layout of the test.
    Zest::MemoryImage* frame = resources.add_image("root/tooltip", 24, 24, 0xFFE0E0C0);
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x)
            frame->GetBits()[y * 24 + x] = 0xFF302810;
}

TEST(ButtonWindow, ButtonsAndATooltipInARealWindowSavedAsPng)
{
    XvfbServer server("800x600x24");
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
    const X11LeakPause pause;

    test::SkinWorld world(
        "<root/>", "<root/>",
        R"(<root><tooltip><border left="4" top="4" right="4" bottom="4"/>)"
        R"(<padding left="6" top="6" right="6" bottom="6"/><text color="255,255,200"/></tooltip></root>)");
    add_frame(world.resources);
    set_screen_size(width, height);
    Zest::SysFont font(nullptr, "DejaVu Sans", 14, Zest::SysFont::kAnsiCharset, false, false, false);

    StaticFillRect screen(nullptr);
    screen.set_color(Zest::Color(background));
    screen.set_fill_rect({0, 0, width, height});
    // The screen is the parent of both buttons, so drawing it further down draws them too.
    StringPushButton play(&screen);
    play.set_normal_font(&font);
    play.set_normal_color({255, 255, 255, 255});
    play.set_active_color({255, 220, 60, 255});
    play.set_label(L"Play the farm");
    play.set_position({100, 100});
    StringPushButton quit(&screen);
    quit.set_normal_font(&font);
    quit.set_normal_color({255, 255, 255, 255});
    quit.set_disabled_color({120, 120, 120, 255});
    quit.set_label(L"Quit");
    quit.set_position({100, 160});
    quit.disable();
    Pointer pointer;
    pointer.move(play, 110, 105); // hovered: the active colour
    auto tip = make_text_tooltip("root/tooltip", L"Plant, water and gather before the pests arrive.");
    Tooltip::place_tooltip(tip, {400, 400}, 20);

    Zest::MemoryImage frame;
    frame.Create(width, height);
    Zest::Graphics graphics(&frame);
    screen.draw_at(&graphics, 0, 0);
    // The tooltip is not a child of the screen and is drawn by itself, after the screen, so that
    // it lies on top.
    tip->draw_at(&graphics, tip->position().x(), tip->position().y());

    SdlWindow window("Sunvale buttons", width, height);
    ASSERT_EQ(window.driver(), "x11");
    const std::vector<uint32_t> shown = show(window, frame);
    // Stops the test on a short read, because the lambda below indexes the pixels on the strength
    // of this size.
    ASSERT_EQ(shown.size(), static_cast<size_t>(width) * height);
    const auto at = [&](int x, int y) -> uint32_t
    {
        // No masked pixel can equal this value, so a point outside the picture never passes for
        // background.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFFu;
        // The alpha byte is dropped, so the background is compared as 0x204060.
        return shown[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
    };
    EXPECT_EQ(at(5, 5), background & 0xFFFFFF);
    // Some label pixel of each button and the tooltip's frame differ from the background.
    const auto any_other = [&](int x0, int y0, int w, int h)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (at(x, y) != (background & 0xFFFFFF))
                    return true;
        return false;
    };
    EXPECT_TRUE(any_other(100, 100, play.dimensions().width(), play.dimensions().height()));
    EXPECT_TRUE(any_other(100, 160, quit.dimensions().width(), quit.dimensions().height()));
    // The frame's border colour, give or take the blender's rounding.
    const uint32_t border = at(tip->position().x() + 1, tip->position().y() + 1);
    // Blue, green and red in turn; blue is 0xC0 = 192, so 190 to 194 passes.
    for (const int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((border >> shift) & 0xFF), static_cast<int>((0xE0E0C0u >> shift) & 0xFF),
                    2);

    const auto dir = std::filesystem::path(testing::TempDir()) / "sunvale_button_window";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "buttons.png").string();
    save_png(png, width, height, shown);
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the step of one.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

} // namespace
} // namespace tavok::lumo
