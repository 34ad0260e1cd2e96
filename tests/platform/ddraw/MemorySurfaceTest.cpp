/*
 * Checks surfaces kept in memory by writing raw pixel values, blitting between surfaces and
 * comparing the pixels that come out. The fixture runs a MemoryDevice on the core of a
 * FakeDirectDraw, so a test picks the pixel format by changing the fake's display format before it
 * creates a surface. The later tests leave the fixture aside and reach devices through a library's
 * create functions, to cover scripted failures, flipping, the system device and the names of error
 * codes.
 */
#include "platform/ddraw/MemorySurface.h"

#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/ddraw/FlipChain.h"
#include "platform/ddraw/MemoryDevice.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
using namespace platform::ddraw;

class MemorySurfaceTest : public ::testing::Test
{
protected:
    // The descriptor names no pixel format, so the surface takes the display format set here. That
    // setting is shared by the whole fixture, but a surface made earlier keeps its own format,
    // which lets one test hold surfaces of two formats.
    std::shared_ptr<MemorySurface> make(uint32_t w, uint32_t h, const PixelFormat& format)
    {
        fake.core().display_format = format;
        SurfaceDesc desc;
        desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.width = w;
        desc.height = h;
        desc.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        std::shared_ptr<Surface> s;
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_EQ(device->create_surface(desc, s), DD_OK);
        return std::static_pointer_cast<MemorySurface>(s);
    }

    static void put(MemorySurface& s, uint32_t x, uint32_t y, uint32_t v)
    {
        const uint32_t bpp = s.format().bit_count / 8;
        // Copies the first bpp bytes of v, which are its low bytes on a little-endian machine. In
        // a 16-bit format x = 2 starts at byte 4 of the row.
        std::memcpy(s.row(y) + x * bpp, &v, bpp);
    }

    // Must stay declared before the device, whose initializer uses this core; members are
    // destroyed in reverse, so the device also goes first.
    FakeDirectDraw fake;
    // The core belongs to the fake, so the shared pointer gets a deleter that does nothing; the
    // default one would delete an object it does not own.
    std::shared_ptr<DirectDraw> device =
        std::make_shared<MemoryDevice>(std::shared_ptr<DeviceCore>(&fake.core(), [](DeviceCore*) {}));
};

TEST_F(MemorySurfaceTest, LockGivesPaddedPitchAndTheDisplayFormat)
{
    for (const PixelFormat& format : {PixelFormat::rgb888(), PixelFormat::rgb565(), PixelFormat::rgb555()})
    {
        auto s = make(5, 3, format);
        SurfaceDesc desc;
        ASSERT_EQ(s->lock(nullptr, desc, DDLOCK_WAIT), DD_OK);
        EXPECT_NE(desc.surface, nullptr);
        // Five pixels of 16 bits take 10 bytes, and the pitch must be larger than that. Code that
        // steps through rows by width instead of pitch therefore goes wrong here and is noticed.
        EXPECT_GT(desc.pitch, static_cast<int32_t>(5 * format.bit_count / 8));
        EXPECT_EQ(desc.pixel_format, format);
        EXPECT_EQ(desc.width, 5u);
        EXPECT_EQ(desc.height, 3u);
        EXPECT_EQ(s->unlock(nullptr), DD_OK);
    }
}

TEST_F(MemorySurfaceTest, LockedSurfaceRefusesSecondLockAndBlits)
{
    auto a = make(4, 4, PixelFormat::rgb888());
    auto b = make(4, 4, PixelFormat::rgb888());
    SurfaceDesc desc;
    ASSERT_EQ(a->lock(nullptr, desc, DDLOCK_WAIT), DD_OK);
    EXPECT_EQ(a->lock(nullptr, desc, DDLOCK_WAIT), DDERR_SURFACEBUSY);
    // A lock on the source alone is enough to refuse the blit; the target b is not locked.
    EXPECT_EQ(b->blt(nullptr, a.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(a->unlock(nullptr), DD_OK);
    // One unlock released the surface, so the lock refused above was not counted.
    EXPECT_EQ(a->unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_EQ(b->blt(nullptr, a.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_F(MemorySurfaceTest, KeyedCopySkipsKeyPixels)
{
    for (const PixelFormat& format : {PixelFormat::rgb888(), PixelFormat::rgb565()})
    {
        auto src = make(3, 1, format);
        auto dst = make(3, 1, format);
        put(*src, 0, 0, 0x12);
        put(*src, 1, 0, 0x07);
        put(*src, 2, 0, 0x34);
        for (uint32_t x = 0; x < 3; ++x)
            put(*dst, x, 0, 0x55);
        // The key is a range from low to high; equal ends make 0x07 the one value that is skipped.
        ASSERT_EQ(src->set_color_key(DDCKEY_SRCBLT, {0x07, 0x07}), DD_OK);
        const Rect d{0, 0, 3, 1};
        ASSERT_EQ(dst->blt(&d, src.get(), &d, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
        EXPECT_EQ(dst->pixel(0, 0), 0x12u);
        // The source pixel here is the key, so the target keeps its 0x55.
        EXPECT_EQ(dst->pixel(1, 0), 0x55u);
        EXPECT_EQ(dst->pixel(2, 0), 0x34u);
        // Without the flag the key is ignored.
        ASSERT_EQ(dst->blt(&d, src.get(), &d, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(dst->pixel(1, 0), 0x07u);
    }
}

TEST_F(MemorySurfaceTest, DifferentSizesStretchToNearestPixel)
{
    auto src = make(2, 2, PixelFormat::rgb565());
    auto dst = make(6, 4, PixelFormat::rgb565());
    put(*src, 0, 0, 1);
    put(*src, 1, 0, 2);
    put(*src, 0, 1, 3);
    put(*src, 1, 1, 4);
    // Right and bottom are exclusive, so the target area is 4 x 4 and each source pixel covers a 2
    // x 2 block: columns 1 and 2 come from source column 0, columns 3 and 4 from column 1.
    const Rect d{1, 0, 5, 4};
    ASSERT_EQ(dst->blt(&d, src.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Columns 0 and 5 lie outside the rectangle and must still hold the zeros of a new surface.
    const uint32_t expected[4][6] = {
        {0, 1, 1, 2, 2, 0}, {0, 1, 1, 2, 2, 0}, {0, 3, 3, 4, 4, 0}, {0, 3, 3, 4, 4, 0}};
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 6; ++x)
            EXPECT_EQ(dst->pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(MemorySurfaceTest, BadRectanglesAndFormatsAreRefused)
{
    auto src = make(2, 2, PixelFormat::rgb888());
    auto dst = make(2, 2, PixelFormat::rgb888());
    // Reaches one pixel past a 2 x 2 surface on the right and at the bottom. A rectangle that fits
    // only partly is refused, not clipped, whether it is the source or the target.
    const Rect outside{1, 1, 3, 3};
    EXPECT_EQ(dst->blt(nullptr, src.get(), &outside, 0, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->blt(&outside, src.get(), nullptr, 0, nullptr), DDERR_INVALIDRECT);
    auto other = make(2, 2, PixelFormat::rgb565());
    EXPECT_EQ(dst->blt(nullptr, other.get(), nullptr, 0, nullptr), DDERR_INVALIDPIXELFORMAT);
}

TEST_F(MemorySurfaceTest, ConvertsPixelsToArgbThroughMasks)
{
    // A full colour field must widen to 0xFF, not just be shifted up: the five red bits of 0xF800
    // become FF0000 and the five green bits of 0x03E0 become 00FF00. Alpha comes out as FF in each
    // case.
    struct Case
    {
        PixelFormat format;
        uint32_t value;
        uint32_t argb;
    } cases[] = {
        {PixelFormat::rgb565(), 0xFFFF, 0xFFFFFFFF},
        {PixelFormat::rgb565(), 0xF800, 0xFFFF0000},
        {PixelFormat::rgb555(), 0x03E0, 0xFF00FF00},
        {PixelFormat::rgb888(), 0x00123456, 0xFF123456},
    };
    for (const Case& c : cases)
    {
        auto s = make(1, 1, c.format);
        put(*s, 0, 0, c.value);
        EXPECT_EQ(s->pixel_argb(0, 0), c.argb);
    }
}

TEST(FakeDirectDraw, FailsTheScriptedCallOnly)
{
    FakeDirectDraw fake;
    // The last argument lets one call through before the failure: the first creation works, the
    // second runs out of memory and the third works again.
    fake.fail("CreateSurface", DDERR_OUTOFMEMORY, 1);
    std::shared_ptr<DirectDraw> dd;
    ASSERT_EQ(fake.library().create_ex(dd), DD_OK);
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.width = desc.height = 2;
    std::shared_ptr<Surface> s;
    EXPECT_EQ(dd->create_surface(desc, s), DD_OK);
    EXPECT_EQ(dd->create_surface(desc, s), DDERR_OUTOFMEMORY);
    // s still held the surface of the first call, so this shows that a failed creation clears the
    // pointer.
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(dd->create_surface(desc, s), DD_OK);
    // The failed call is counted too.
    EXPECT_EQ(fake.count("CreateSurface"), 3);
    fake.remove_create_ex();
    // The library is fetched again after the removal, and its create_ex is then an empty function,
    // as a caller without that entry point would find it.
    EXPECT_FALSE(fake.library().create_ex);
}

TEST(FakeDirectDraw, FlippingChainSwapsBuffers)
{
    FakeDirectDraw fake;
    std::shared_ptr<DirectDraw> dd;
    ASSERT_EQ(fake.library().create(dd), DD_OK);
    std::shared_ptr<Surface> primary, back;
    ASSERT_NO_FATAL_FAILURE(open_flip_chain(*dd, nullptr, 4, 2, primary, back));
    auto* b = static_cast<MemorySurface*>(back.get());
    *reinterpret_cast<uint32_t*>(b->row(1)) = 0xABCDEF;
    // The flip swaps what the surfaces hold, not the pointers: the value written to row 1 of the
    // back buffer is then read through the same primary pointer.
    ASSERT_EQ(primary->flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(static_cast<MemorySurface*>(primary.get())->pixel(0, 1), 0xABCDEFu);
}

TEST(SystemDirectDraw, RefusesExclusiveModeAndReportsTheDesktop)
{
    std::shared_ptr<DirectDraw> dd;
    ASSERT_EQ(library().create_ex(dd), DD_OK);
    EXPECT_EQ(dd->set_cooperative_level(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DDERR_UNSUPPORTED);
    EXPECT_EQ(dd->set_cooperative_level(nullptr, DDSCL_NORMAL), DD_OK);
    SurfaceDesc mode;
    ASSERT_EQ(dd->get_display_mode(mode), DD_OK);
    EXPECT_GT(mode.width, 0u);
    // The desktop's depth depends on the machine, so any of the three usual ones is accepted.
    EXPECT_TRUE(mode.pixel_format.bit_count == 16 || mode.pixel_format.bit_count == 32 ||
                mode.pixel_format.bit_count == 24);
}

TEST(ErrorName, NamesKnownCodesAndShowsOthers)
{
    EXPECT_EQ(error_name(DDERR_INVALIDPIXELFORMAT), "DDERR_INVALIDPIXELFORMAT");
    EXPECT_EQ(error_name(DDERR_SURFACEBUSY), "DDERR_SURFACEBUSY");
    EXPECT_EQ(error_name(0x12345678), "Unknown error 0x12345678");
}

} // namespace
