#include "platform/ddraw/DirectDraw.h"
#include "platform/window/SdlWindowSystem.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace platform::ddraw;

// A window at the desktop's corner over a windowed primary, fed by blits of parts of a frame.
class WindowPresenterTest : public testing::Test
{
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    // The frame reaches beyond the window, as the desktop under it does.
    static constexpr int kFrameWidth = 320;
    static constexpr int kFrameHeight = 240;

    void SetUp() override
    {
        window = system.create_window(
            platform::WindowDesc{"present", window_left, 0, kWidth, kHeight, false, false, false});
        ASSERT_NE(window, 0u);
        ASSERT_EQ(system.display_library()->create_ex(dd), DD_OK);
        ASSERT_EQ(dd->set_cooperative_level(system.native_window(window), DDSCL_NORMAL), DD_OK);
        SurfaceDesc desc;
        desc.flags = DDSD_CAPS;
        desc.caps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(dd->create_surface(desc, primary), DD_OK);
        desc = SurfaceDesc{};
        desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.width = kFrameWidth;
        desc.height = kFrameHeight;
        desc.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        ASSERT_EQ(dd->create_surface(desc, frame), DD_OK);
    }

    void TearDown() override
    {
        frame.reset();
        primary.reset();
        dd.reset();
        system.destroy_window(window);
    }

    // Every pixel of the frame gets a colour of its place and of the seed.
    void PaintFrame(uint32_t seed)
    {
        SurfaceDesc locked;
        ASSERT_EQ(frame->lock(nullptr, locked, DDLOCK_WAIT), DD_OK);
        ASSERT_EQ(locked.pixel_format.bit_count, 32u);
        for (uint32_t y = 0; y < locked.height; ++y)
            for (uint32_t x = 0; x < locked.width; ++x)
            {
                const uint32_t v =
                    (x * 7 + seed * 50) << 16 | (y * 5 + seed * 90) << 8 | ((x ^ y) + seed * 30);
                std::memcpy(static_cast<uint8_t*>(locked.surface) + y * locked.pitch + x * 4, &v, 4);
            }
        frame->unlock(nullptr);
    }

    // Blits the frame's pixels under the rectangle to the same place of the primary.
    void Present(const Rect& area)
    {
        ASSERT_EQ(primary->blt(&area, frame.get(), &area, DDBLT_WAIT, nullptr), DD_OK);
    }

    // The places where the window shows another colour than the primary holds under it, or than
    // black where it lies off the desktop.
    int Mismatches()
    {
        SDL_Surface* shown = SDL_GetWindowSurface(static_cast<SDL_Window*>(system.native_window(window)));
        EXPECT_NE(shown, nullptr) << SDL_GetError();
        SurfaceDesc locked;
        EXPECT_EQ(primary->lock(nullptr, locked, DDLOCK_WAIT | DDLOCK_READONLY), DD_OK);
        int wrong = 0;
        for (int y = 0; shown && y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                Uint32 v = 0, want = 0;
                std::memcpy(&v, static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
                const int desktop_x = x + window_left;
                if (desktop_x >= 0)
                    std::memcpy(&want,
                                static_cast<uint8_t*>(locked.surface) + y * locked.pitch + desktop_x * 4, 4);
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(v, shown->format, &r, &g, &b);
                wrong += ((uint32_t{r} << 16 | uint32_t{g} << 8 | b) != (want & 0xFFFFFF));
            }
        primary->unlock(nullptr);
        return wrong;
    }

    // Where the window's left edge lies on the desktop.
    int window_left = 0;
    platform::SdlWindowSystem system;
    platform::WindowHandle window = 0;
    std::shared_ptr<DirectDraw> dd;
    std::shared_ptr<Surface> primary;
    std::shared_ptr<Surface> frame;
};

// After a whole first picture, parts of later ones reach the window as a whole redraw would
// show them: inside the window, reaching out of it, and beside it.
TEST_F(WindowPresenterTest, PartsShowWhatAWholeRedrawShows)
{
    PaintFrame(0);
    Present({0, 0, kWidth, kHeight});
    ASSERT_EQ(Mismatches(), 0);
    const Rect parts[] = {
        {40, 30, 100, 80},       // inside
        {0, 0, 1, 1},            // one pixel at the corner
        {120, 100, 300, 200},    // out over the window's edge
        {kWidth, 0, 300, 50},    // beside the window
        {0, 0, kWidth, kHeight}, // whole again
    };
    uint32_t seed = 1;
    for (const Rect& part : parts)
    {
        PaintFrame(seed++);
        Present(part);
        EXPECT_EQ(Mismatches(), 0) << part.left << "," << part.top << "-" << part.right << "," << part.bottom;
    }
}

// A window partly off the desktop's left edge is shown whole from its first picture on: the part
// over the desktop as the primary holds it, the part beside it black.
class WindowOffDesktopTest : public WindowPresenterTest
{
protected:
    WindowOffDesktopTest() { window_left = -40; }
};

TEST_F(WindowOffDesktopTest, ShowsThePrimaryUnderItAndBlackBesideIt)
{
    // What the window's pixels held before must not stay in the part beside the desktop.
    SDL_Surface* shown = SDL_GetWindowSurface(static_cast<SDL_Window*>(system.native_window(window)));
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 255, 255, 255));
    PaintFrame(2);
    Present({0, 0, kFrameWidth, kFrameHeight});
    EXPECT_EQ(Mismatches(), 0);
    PaintFrame(3);
    Present({10, 10, 60, 60});
    EXPECT_EQ(Mismatches(), 0);
}

} // namespace
