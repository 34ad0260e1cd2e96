/*
 * Drives the display through start-up, failure, logging and presenting against a scripted
 * DirectDraw library, with a host that records what it is told. The fixture's Init sets the
 * desktop format on the fake, builds a fresh display and starts it, so host settings and scripted
 * faults that concern start-up have to be in place before that call. Results are then read from
 * the display's own fields, the recorded log lines, the fake's call counts and the pixels of the
 * primary surface.
 */
#include "DisplayFixture.h"
#include "platform/system/Clock.h"

namespace
{
using namespace platform::ddraw;
using Zest::DDInterface;

TEST_F(DisplayTest, WindowedInitPublishesTheDisplayFormat)
{
    struct Case
    {
        PixelFormat format;
        int widths[3];
        int shifts[3];
    } cases[] = {
        {PixelFormat::rgb888(), {8, 8, 8}, {16, 8, 0}},
        {PixelFormat::rgb565(), {5, 6, 5}, {11, 5, 0}},
        {PixelFormat::rgb555(), {5, 5, 5}, {10, 5, 0}},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(Init(c.format), DDInterface::RESULT_OK) << display->mLastError;
        const DDInterface& d = *display;
        EXPECT_TRUE(d.mReady);
        EXPECT_EQ(d.mBitCount, static_cast<int>(c.format.bit_count));
        EXPECT_EQ((std::vector{d.mRedWidth, d.mGreenWidth, d.mBlueWidth}),
                  (std::vector{c.widths[0], c.widths[1], c.widths[2]}));
        EXPECT_EQ((std::vector{d.mRedShift, d.mGreenShift, d.mBlueShift}),
                  (std::vector{c.shifts[0], c.shifts[1], c.shifts[2]}));
        // Saturation tables of 2 · max + 1 entries, entry i = min(i, max).
        const int maxGreen = (1 << c.widths[1]) - 1;
        // With 6 bits of green maxGreen is 63: entry 62 is still 62, while the last entry, 126 (63
        // + 63), is held at 63.
        EXPECT_EQ(d.mGreenAddTable[maxGreen - 1], maxGreen - 1);
        EXPECT_EQ(d.mGreenAddTable[2 * maxGreen], maxGreen);
        EXPECT_TRUE(Zest::gRGBOrder);
        // Images convert for this display.
        EXPECT_EQ(&host.GetNativeDisplay(), static_cast<const Zest::NativeDisplay*>(&d));
        ASSERT_NE(d.GetScreenImage(), nullptr);
        EXPECT_EQ(d.GetScreenImage()->GetWidth(), 800);
        EXPECT_EQ(d.GetScreenImage()->GetHeight(), 600);
        EXPECT_TRUE(d.GetScreenImage()->mExternalSurface);
        // The count is 1 on every pass because the fixture's Init makes a new display for each
        // format.
        EXPECT_EQ(d.mInitCount, 1);
    }
}

TEST_F(DisplayTest, FailuresGiveTheirCodeAndText)
{
    struct Case
    {
        const char* operation;
        // Picks which call of the operation fails, counting from 0. The primary is scripted under
        // its own name and isn't counted, so in windowed mode CreateSurface 0 is the draw surface,
        // 1 the old cursor area and 2 the new one.
        int call;
        bool windowed;
        int result;
        const char* text;
    } cases[] = {
        {"DirectDrawCreateEx", -1, true, DDInterface::RESULT_DD_CREATE_FAIL,
         "DirectDrawCreateEx: DDERR_GENERIC"},
        {"QueryInterface", -1, true, DDInterface::RESULT_DD_CREATE_FAIL,
         "QueryrInterface IID_IDirectDraw: DDERR_GENERIC"},
        {"CreateSurface Primary", -1, true, DDInterface::RESULT_SURFACE_FAIL,
         "CreateSurface Windowed Primary: DDERR_GENERIC"},
        {"CreateSurface", 0, true, DDInterface::RESULT_SURFACE_FAIL,
         "CreateSurface Windowed DrawSurface: DDERR_GENERIC"},
        {"CreateClipper", -1, true, DDInterface::RESULT_FAIL, "CreateClipper Windowed: DDERR_GENERIC"},
        {"CreateSurface", 1, true, DDInterface::RESULT_SURFACE_FAIL,
         "CreateSurface OldCursorArea: DDERR_GENERIC"},
        {"CreateSurface", 2, true, DDInterface::RESULT_SURFACE_FAIL,
         "CreateSurface NewCursorArea: DDERR_GENERIC"},
        {"SetCooperativeLevel", -1, false, DDInterface::RESULT_EXCLUSIVE_FAIL,
         "SetCooperativeLevel FullScreen: DDERR_GENERIC"},
        {"SetDisplayMode", -1, false, DDInterface::RESULT_DISPCHANGE_FAIL,
         "SetDisplayMode FullScreen: DDERR_GENERIC"},
        {"CreateSurface Primary", -1, false, DDInterface::RESULT_SURFACE_FAIL,
         "CreateSurface FullScreen Primary: DDERR_GENERIC"},
        {"GetAttachedSurface", -1, false, DDInterface::RESULT_SURFACE_FAIL,
         "GetAttachedSurface: DDERR_GENERIC"},
        {"CreateSurface", 0, false, DDInterface::RESULT_SURFACE_FAIL,
         "CreateSurface FullScreen DrawSurface: DDERR_GENERIC"},
        {"CreateClipper", -1, false, DDInterface::RESULT_FAIL, "CreateClipper FullScreen: DDERR_GENERIC"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A fake per row keeps one row's fault out of the next. It is declared before the display,
        // so it is destroyed after it.
        FakeDirectDraw script;
        script.fail(c.operation, DDERR_GENERIC, c.call);
        set_library(&script.library());
        DDInterface d(&host);
        EXPECT_EQ(d.Init(nullptr, c.windowed), c.result);
        EXPECT_EQ(d.mLastError, c.text);
        EXPECT_FALSE(d.mReady);
        // A display whose start failed has to refuse to present, not touch surfaces it may never
        // have got.
        EXPECT_FALSE(d.Redraw());
    }
}

TEST_F(DisplayTest, OldLibraryWithoutCreateExUsesCreate)
{
    fake.remove_create_ex();
    // The older entry point is made to fail so that its name in the error text proves the fallback
    // was taken.
    fake.fail("DirectDrawCreate", DDERR_OUTOFMEMORY);
    EXPECT_EQ(Init(), DDInterface::RESULT_DD_CREATE_FAIL);
    EXPECT_EQ(display->mLastError, "DirectDrawCreate: DDERR_OUTOFMEMORY");
}

TEST_F(DisplayTest, TwentyFourBitDesktopIsRefused)
{
    EXPECT_EQ(Init(PixelFormat::rgb24(), true), DDInterface::RESULT_INVALID_COLORDEPTH);
    // The full-screen depth comes from the host, not from the desktop format, which is a valid
    // 32-bit one here. The refusal therefore appears later, when the primary is created, and with
    // another code.
    host.mFullscreenBits = 24;
    EXPECT_EQ(Init(PixelFormat::rgb888(), false), DDInterface::RESULT_SURFACE_FAIL);
    EXPECT_EQ(display->mLastError, "CreateSurface FullScreen Primary: DDERR_INVALIDPIXELFORMAT");
}

TEST_F(DisplayTest, RefreshRateIsClampedAndReported)
{
    // Rates outside 60 to 100 are pulled to the nearer end and mark vsync as broken; 75 passes
    // unchanged. The frame time is 1000 / rate rounded down: 1000 / 60 gives 16, 1000 / 75 gives
    // 13.
    struct Case
    {
        uint32_t hz;
        unsigned rate;
        int ms;
        bool broken;
    } cases[] = {{0, 60, 16, true}, {59, 60, 16, true}, {120, 100, 10, true}, {75, 75, 13, false}};
    for (const Case& c : cases)
    {
        // The host outlives the displays made in this loop, so the flag is cleared to make each
        // row show its own result.
        host.mVSyncBroken = false;
        fake.core().monitor_hz = c.hz;
        ASSERT_EQ(Init(), DDInterface::RESULT_OK);
        EXPECT_EQ(display->mRefreshRate, c.rate) << c.hz;
        EXPECT_EQ(display->mMillisecondsPerFrame, c.ms) << c.hz;
        EXPECT_EQ(host.mVSyncBroken, c.broken) << c.hz;
    }
}

TEST_F(DisplayTest, LogsTheReducedAspectRatios)
{
    ASSERT_EQ(Init(), DDInterface::RESULT_OK);
    // Guards the size() - 2 index below, which would wrap around on a shorter list.
    ASSERT_GE(host.lines.size(), 3u);
    EXPECT_EQ(host.lines.front(), L"Application requests  800 x  600 [ 4: 3]\n");
    EXPECT_EQ(host.lines[host.lines.size() - 2], L"Draw buffer is        800 x  600 [ 4: 3]\n");
    EXPECT_EQ(host.lines.back(), L"Drawing road is       software, surfaces in memory\n");
    // Lines pile up across starts; without this, front() would still be the 800 x 600 request.
    // 1024 and 600 share the divisor 8, hence 128:75.
    host.lines.clear();
    host.mWidth = 1024;
    ASSERT_EQ(Init(), DDInterface::RESULT_OK);
    EXPECT_EQ(host.lines.front(), L"Application requests 1024 x  600 [128:75]\n");
}

TEST_F(DisplayTest, WindowedInitLogsTheWantedAspect)
{
    host.mWantedAspect = Zest::Ratio(16, 9);
    ASSERT_EQ(Init(), DDInterface::RESULT_OK);
    EXPECT_NE(std::find(host.lines.begin(), host.lines.end(), L"Hack aspect is                   [16: 9]\n"),
              host.lines.end());
}

TEST_F(DisplayTest, ResultTexts)
{
    EXPECT_EQ(DDInterface::ResultToString(0), "RESULT_OK");
    EXPECT_EQ(DDInterface::ResultToString(6), "RESULT_INVALID_COLORDEPTH");
    EXPECT_EQ(DDInterface::ResultToString(7), "RESULT_UNKNOWN");
    EXPECT_EQ(DDInterface::ResultToString(-1), "RESULT_UNKNOWN");
}

TEST_F(DisplayTest, SecondInitReleasesTheFirstSurfaces)
{
    ASSERT_EQ(Init(), DDInterface::RESULT_OK);
    // Weak pointers watch the surfaces without owning them; shared ones would keep them alive and
    // the check could not succeed.
    std::weak_ptr<Surface> primary = display->mPrimary;
    std::weak_ptr<Surface> draw = display->mDrawSurface;
    // Called on the display itself, since the fixture's Init would replace the whole display and
    // release the surfaces that way.
    ASSERT_EQ(display->Init(nullptr, true), DDInterface::RESULT_OK);
    EXPECT_TRUE(primary.expired());
    EXPECT_TRUE(draw.expired());
    EXPECT_EQ(display->mInitCount, 2);
}

TEST_F(DisplayTest, Direct3DWishMakesNoDirectDrawAndFails)
{
    host.mWant3D = true;
    EXPECT_EQ(Init(), DDInterface::RESULT_UNKNOWN);
    EXPECT_EQ(fake.count("DirectDrawCreateEx"), 0);
    // Searching from position 0 matches only a prefix, so the rest of the message is left open.
    EXPECT_EQ(display->mLastError.rfind("3D init error: ", 0), 0u);
    EXPECT_EQ(display->mRedMask, 0xFF0000u);
    ASSERT_NE(display->GetScreenImage(), nullptr);
    EXPECT_EQ(display->GetScreenImage()->mSurface, nullptr);
    EXPECT_EQ(display->mOldCursorAreaImage, nullptr);
}

TEST_F(DisplayTest, RedrawPresentsTheDrawBuffer)
{
    ASSERT_EQ(Init(PixelFormat::rgb565()), DDInterface::RESULT_OK);
    // Covers x 10 to 14 and y 20 to 24, so (12, 22) lies inside and (9, 22) just left of it.
    display->GetScreenImage()->FillRect(Zest::Rect(10, 20, 5, 5), Zest::Color(255, 255, 255), 0);
    EXPECT_EQ(Primary().pixel(12, 22), 0u) << "nothing shows before the present";
    ASSERT_TRUE(display->Redraw());
    EXPECT_EQ(Primary().pixel(12, 22), 0xFFFFu);
    EXPECT_EQ(Primary().pixel(9, 22), 0u);

    fake.fail("Blt", DDERR_SURFACELOST);
    EXPECT_FALSE(display->Redraw());
    EXPECT_EQ(display->mLastError, "Redraw Windowed: DDERR_SURFACELOST");
}

TEST_F(DisplayTest, FullScreenFlipsTheFrame)
{
    ASSERT_EQ(Init(PixelFormat::rgb888(), false), DDInterface::RESULT_OK);
    display->GetScreenImage()->FillRect(Zest::Rect(0, 0, 2, 2), Zest::Color(0, 0, 255), 0);
    ASSERT_TRUE(display->Redraw());
    // The mask drops the top byte, which holds no colour in this format. Blue 255 arrives as 0xFE,
    // one step lower.
    EXPECT_EQ(Primary().pixel(1, 1) & 0xFFFFFF, 0x0000FEu);
    EXPECT_EQ(fake.count("Flip"), 1);
}

TEST_F(DisplayTest, SplitPresentGivesUpAfterThreeMisses)
{
    platform::FakeClock clock;
    platform::set_clock(&clock);
    host.mWantVSync = true;
    ASSERT_EQ(Init(), DDInterface::RESULT_OK);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(display->Redraw());
    // The scan line is polled only until the third miss, so the last two redraws skip it, yet all
    // five still wait for the vertical blank and succeed.
    EXPECT_EQ(display->mVSyncMissCount, 3);
    EXPECT_EQ(fake.count("GetScanLine"), 3);
    EXPECT_EQ(fake.count("WaitForVerticalBlank"), 5);
    // The clock is a local, so it must be uninstalled before it goes out of scope.
    platform::set_clock(nullptr);
}

TEST_F(DisplayTest, NarrowWindowIsWidenedToTheWantedAspect)
{
    host.mAspectCorrection = true;
    host.mWantedAspect = Zest::Ratio(16, 9);
    ASSERT_EQ(Init(), DDInterface::RESULT_OK);
    EXPECT_TRUE(display->mAspectCorrected);
    // 600 * 16 / 9 is 1066 rounded down. The extra 266 columns are split evenly, so the picture
    // starts at 133 and the window moves left by 133, which keeps the 800 wide picture where it
    // was on the screen.
    EXPECT_EQ(display->mDisplayWidth, 1066);
    EXPECT_EQ(display->mPresentationRect, Zest::Rect(133, 0, 800, 600));
    EXPECT_EQ(host.moved, Zest::Rect(-133, 0, 1066, 600));
}

} // namespace
