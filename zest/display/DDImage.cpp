/*
 * Gives a memory image a second home in a DirectDraw surface and picks a road for its drawing: the
 * 3D renderer when the image is the screen of a 3D display, the MemoryImage code, or pixel loops
 * on the locked surface. Surface and memory pixels are two copies of one picture. GenerateSurface
 * fills the surface from the pixels, GetBits reads it back, and MarkBitsChanged or
 * DropSoftwareData discards whichever copy has gone stale. Surface drawing runs through
 * DrawOnSurface, which locks, lets a road draw and drops the memory copies if it drew. Locks are
 * counted, so a road may lock again inside it.
 */
#include "zest/display/DDImage.h"

#include "zest/blit/BlitFamily.h"
#include "zest/blit/RotatedBlit.h"
#include "zest/blit/StretchBlit.h"
#include "zest/d3d/D3DInterface.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"
#include "zest/display/SurfaceFill.h"
#include "zest/raster/RasterTypes.h"
#include "zest/util/CriticalSectionLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace Zest
{

using namespace platform::ddraw;

namespace
{
DDInterface* DisplayOfHost()
{
    // Only a DisplayHost has a display to offer; under another host the result is null and the
    // default-constructed image lives in memory alone.
    auto* host = dynamic_cast<DisplayHost*>(&GetImageHost());
    return host ? host->GetDisplay() : nullptr;
}

// A sub-image stands for its rectangle of the parent.
Image* ResolveParent(Image* source, Rect& sourceRect)
{
    // The rectangle and the returned image belong together: for a sub-image at (32, 16), a source
    // rectangle at (4, 4) becomes (36, 20) in the parent. One level is resolved, so a second call
    // on a parent without a parent of its own changes nothing; the roads below rely on that when
    // they resolve again.
    if (source && source->mParent)
    {
        sourceRect.mX += source->mSubRect.mX;
        sourceRect.mY += source->mSubRect.mY;
        return source->mParent;
    }
    return source;
}

blit::BlitRect ToBlitRect(int x, int y, const Rect& r)
{
    return {x, y, r.mX, r.mY, r.mWidth, r.mHeight};
}

// The native data of a source, fetched for the display's format.
blit::BlitSource NativeTables(MemoryImage& src, const NativeDisplay& display)
{
    blit::BlitSource s;
    s.width = src.GetWidth();
    // For a paletted source the result is used as a converted palette, reached through the
    // indices; otherwise it is read as one native value per pixel.
    const uint32_t* native = src.GetNativeAlphaData(display);
    if (src.mColorTable)
    {
        s.indices = src.mColorIndices.get();
        s.native_table = native;
        s.color_table = src.mColorTable.get();
    }
    else
        s.native = native;
    return s;
}

// What the blit families read of a source: its native data and one of its run tables.
blit::BlitSource SourceTables(MemoryImage& src, const NativeDisplay& display, bool runsOfAlpha)
{
    // The flag has to match the blit family that will read the result: the normal blits are given
    // the alpha runs, the additive and multiply blits the additive runs. The other table stays
    // unset.
    blit::BlitSource s = NativeTables(src, display);
    if (runsOfAlpha)
        s.rl_alpha = src.GetRLAlphaData();
    else
        s.rl_additive = src.GetRLAdditiveData(display);
    return s;
}

std::optional<blit::TintFactors> TintOf(const Color& color)
{
    // White leaves a picture as it is, so it yields no factors and the callers pass a null tint.
    // They keep the optional in a local variable, because the pointer they hand on points into it.
    if (color == Color::White)
        return std::nullopt;
    return blit::TintFactors::of(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
}

bool Drawable(const blit::SurfaceView& view)
{
    // Surfaces of other depths are left untouched. A road that returns this as false also keeps
    // DrawOnSurface from dropping the memory copies.
    return view.bit_count == 16 || view.bit_count == 32;
}

// The rasterizer's format code of a locked surface; 0 for a layout it has no members for.
int RasterFormatOf(const blit::SurfaceView& view)
{
    // The 16-bit cases check the masks as well as the class, so a surface with blue in the top
    // bits (blue mask 0xF800) gets 0 and the rasterizer is not run on it.
    switch (blit::classify(view))
    {
    case blit::DestFormat::Bits32:
        return RasterFormatRgb888;
    case blit::DestFormat::Rgb565:
        return view.red_mask == 0xF800 && view.blue_mask == 0x1F ? RasterFormatRgb565 : 0;
    case blit::DestFormat::Rgb555:
        return view.red_mask == 0x7C00 && view.blue_mask == 0x1F ? RasterFormatRgb555 : 0;
    default:
        return 0;
    }
}

// Runs draw(view, code) when the rasterizer serves the surface's layout; false when it does not.
template <class Draw> bool DrawRasterized(const blit::SurfaceView& view, Draw draw)
{
    const int code = RasterFormatOf(view);
    if (code != 0)
        draw(view, code);
    return code != 0;
}
} // namespace

DDImage::DDImage(DDInterface* display) : MemoryImage(display ? display->mApp : nullptr), mDisplay(display)
{
    Init();
}

DDImage::DDImage() : MemoryImage(), mDisplay(DisplayOfHost())
{
    Init();
}

void DDImage::Init()
{
    // The display keeps a list of its images; the destructor takes this one off again, so the list
    // holds no pointer to a dead image.
    if (mDisplay)
        mDisplay->AddDDImage(this);
}

DDImage::~DDImage()
{
    mSurface.reset();
    if (mDisplay)
        mDisplay->RemoveDDImage(this);
}

bool DDImage::IsDrawnBy3D() const
{
    // Just the one screen image of a 3D display qualifies. Other images on such a display still
    // use their own memory or surface.
    return mDisplay && mDisplay->mIs3D && mDisplay->GetScreenImage() == this;
}

D3DInterface* DDImage::Renderer() const
{
    // Null tells the drawing methods to go on to their software roads. It can also be null for the
    // screen image if the display has no renderer object; LockSurface refuses that image, so no
    // surface is drawn on then either.
    return IsDrawnBy3D() ? mDisplay->mD3DInterface.get() : nullptr;
}

bool DDImage::IsDrawnBy3D(const Image* image)
{
    const auto* dd = dynamic_cast<const DDImage*>(image);
    return dd && dd->IsDrawnBy3D();
}

blit::SurfaceView DDImage::LockedView() const
{
    // Valid only between LockSurface and the matching UnlockSurface, since the address and pitch
    // come from the last lock. Take a new view after anything that lifts the lock, such as
    // HardwareBlt.
    const PixelFormat& f = mLockedDesc.pixel_format;
    return {static_cast<uint8_t*>(mLockedDesc.surface),
            mLockedDesc.pitch,
            f.bit_count,
            f.red_mask,
            f.green_mask,
            f.blue_mask};
}

// ---------------------------------------------------------------------------------------------
// The surface and its copies

Surface* DDImage::GetSurface()
{
    // The surface is made on first need. Null comes back when GenerateSurface could not create
    // one, for example without a display, with an empty size or for an image with mHasAlpha set.
    if (!mSurface)
        GenerateSurface();
    return mSurface.get();
}

uint32_t DDImage::ToNative(uint32_t argb) const
{
    // Needs a display and a description filled by LockSurface. Each channel is shifted down to its
    // native width and up to its place, and the mask cuts off the higher bits that ride along. On
    // a 565 surface 0xFFFF8040 gives red 0xF800, green 0x0400 and blue 0x0008, together 0xFC08.
    // Alpha is not carried over.
    const NativeDisplay& d = *mDisplay;
    const PixelFormat& f = mLockedDesc.pixel_format;
    return ((((argb >> (24 - d.mRedWidth)) << d.mRedShift) & f.red_mask) |
            (((argb >> (16 - d.mGreenWidth)) << d.mGreenShift) & f.green_mask) |
            (((argb >> (8 - d.mBlueWidth)) << d.mBlueShift) & f.blue_mask));
}

uint32_t DDImage::FromNative(uint32_t v) const
{
    const NativeDisplay& d = *mDisplay;
    // The final mask removes the channels above the wanted one. Narrow channels are widened by
    // shifting alone, so the low bits come back as zero: 565 value 0xFC08 returns as 0xFFF88040,
    // where red was 0xFF before. A trip through a 16-bit surface therefore loses colour.
    auto channel = [v](int shift, int width) { return ((v >> shift) << (8 - width)) & 0xFF; };
    // Pixels count as opaque unless the surface is 32 bits deep with its alpha in the top byte;
    // only then is the stored alpha taken.
    uint32_t alpha = 0xFF000000u;
    if (mLockedDesc.pixel_format.bit_count == 32 && mLockedDesc.pixel_format.alpha_mask == 0xFF000000u)
        alpha = v & 0xFF000000u;
    return alpha | channel(d.mRedShift, d.mRedWidth) << 16 | channel(d.mGreenShift, d.mGreenWidth) << 8 |
           channel(d.mBlueShift, d.mBlueWidth);
}

uint32_t DDImage::ChooseColorKey() const
{
    const size_t n = PixelCount();
    const uint32_t* bits = mBits.get();
    const bool wide = mLockedDesc.pixel_format.bit_count == 32;
    // Colours are compared as the surface will hold them. On a 16-bit surface two different ARGB
    // colours can fall on the same value and so clash.
    auto value = [&](uint32_t argb) { return wide ? argb & 0xFFFFFF : ToNative(argb); };
    size_t first = n;
    for (size_t i = 0; i < n && first == n; ++i)
        if ((bits[i] >> 24) < 255)
            first = i;
    // Without a pixel below full alpha there is nothing to hide, and the key is 0.
    if (first == n)
        return 0;
    const uint32_t key = wide ? bits[first] : ToNative(bits[first]);
    bool clash = false;
    // The first see-through pixel's own colour is preferred as key, but an opaque pixel of the
    // same value would vanish with it. A transparent 0x00000000 beside opaque black 0xFF000000 is
    // such a clash: both have the value 0.
    for (size_t i = 0; i < n && !clash; ++i)
        clash = (bits[i] >> 24) == 255 && value(bits[i]) == (key & (wide ? 0xFFFFFF : 0xFFFF));
    if (!clash)
        return key;
    // The lowest value no visible pixel uses.
    std::vector<bool> used(wide ? (1u << 24) : (1u << 16));
    // In the black example 0 is marked as used, so the key becomes 1 if no visible pixel has that
    // value. The table has one entry per possible value, 65536 for a 16-bit surface and 16777216
    // for a 32-bit one. If all are taken, the clashing key stands.
    for (size_t i = 0; i < n; ++i)
        if ((bits[i] >> 24) != 0)
            used[value(bits[i])] = true;
    const auto free = std::find(used.begin(), used.end(), false);
    return free == used.end() ? key : static_cast<uint32_t>(free - used.begin());
}

void DDImage::FillSurfaceFromBits()
{
    if (!mBits)
        return;
    // The caller must hold the lock, as the view and ToNative both read the locked description.
    const blit::SurfaceView view = LockedView();
    if (!Drawable(view))
        return;
    const uint32_t* bits = mBits.get();
    const bool keyed = mHasTrans;
    const uint32_t key = keyed ? ChooseColorKey() : 0;
    for (int y = 0; y < mHeight; ++y)
    {
        const uint32_t* src = bits + static_cast<size_t>(y) * mWidth;
        for (int x = 0; x < mWidth; ++x)
        {
            // A pixel below full alpha is written as the key rather than as its own colour, so a
            // keyed blit from this surface skips it.
            const uint32_t v = keyed && (src[x] >> 24) < 255 ? key : ToNative(src[x]);
            if (view.bit_count == 16)
                *view.at<uint16_t>(x, y) = static_cast<uint16_t>(v);
            else
                *view.at<uint32_t>(x, y) = v;
        }
    }
    // Low and high are the same, which makes the key a single colour and not a range.
    if (keyed)
        mSurface->set_color_key(DDCKEY_SRCBLT, {key, key});
}

bool DDImage::GenerateSurface()
{
    if (mSurface)
        return true;
    // The flags must be fresh before the test. A surface has just a colour key, which can hide a
    // pixel but not blend it, so an image with mHasAlpha set gets no surface.
    UpdateAlphaFlags();
    if (mHasAlpha)
        return false;
    // Set before the steps that can fail, so that ReapplyWishes tries again later even if no
    // surface comes about now.
    mWantSurface = true;
    // FillSurfaceFromBits reads only mBits, so a paletted image has to be expanded to ARGB first.
    if (mColorTable)
        GetBits();
    if (!mDisplay || mWidth <= 0 || mHeight <= 0)
        return false;
    CriticalSectionLock lock(mDisplay->mCritSect);
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.width = static_cast<uint32_t>(mWidth);
    desc.height = static_cast<uint32_t>(mHeight);
    desc.caps = mWantVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    if (failed(mDisplay->CreateSurface(desc, mSurface)))
        return false;
    // mSurface is set by now, so the GetSurface call inside LockSurface returns it and does not
    // enter this method again.
    if (!LockSurface())
        return false;
    FillSurfaceFromBits();
    UnlockSurface();
    return true;
}

void DDImage::DeleteSurface()
{
    if (!mSurface)
        return;
    // If neither a palette, nor pixels, nor 3D data hold the picture, the surface is its last copy
    // and is read back before it goes.
    if (!mColorTable && !mBits && !mD3DData)
        GetBits();
    mSurface.reset();
    // Open locks end with the surface; a count left above zero would make the next LockSurface
    // reuse an address that is no longer valid.
    mLockCount = 0;
}

void DDImage::DropSoftwareData()
{
    // Every form kept in memory was made from the picture before the drawing, so all go at once.
    // The surface is then the one current copy, and the next GetBits reads from it.
    mBits.reset();
    mNativeAlphaData.reset();
    mRLAdditiveData.reset();
    mRLAlphaData.reset();
    mColorTable.reset();
    mColorIndices.reset();
}

uint32_t* DDImage::GetBits()
{
    // Existing pixels win, and without a surface the base class supplies them. Only when the
    // surface alone holds the picture is it read back; null means that software access is barred
    // or the lock failed.
    if (mBits)
        return mBits.get();
    if (!mSurface)
        return MemoryImage::GetBits();
    if (mNoSoftwareAccess || !mDisplay || !LockSurface())
        return nullptr;
    const size_t n = PixelCount();
    auto bits = ImageLib::Image::AllocatePixels(n);
    // The guard goes one place past the last pixel, so AllocatePixels(n) has to leave room for n +
    // 1 values.
    bits[n] = GUARD_WORD;
    const blit::SurfaceView view = LockedView();
    // Pixels of the colour key were transparent when the surface was made: they stay so.
    ColorKey key;
    const bool keyed = mHasTrans && !failed(mSurface->get_color_key(DDCKEY_SRCBLT, key));
    // The key is compared on the colour bits alone, so that unused or alpha bits in a surface
    // pixel cannot spoil the match.
    const uint32_t rgb = view.red_mask | view.green_mask | view.blue_mask;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
        {
            const uint32_t v = view.bit_count == 16   ? *view.at<uint16_t>(x, y)
                               : view.bit_count == 32 ? *view.at<uint32_t>(x, y)
                                                      : 0;
            uint32_t argb = FromNative(v);
            // Only the alpha is cleared. The colour stays, so the same key can be found again when
            // the surface is next built from these pixels.
            if (keyed && (v & rgb) == key.low)
                argb &= 0x00FFFFFF;
            bits[static_cast<size_t>(y) * mWidth + x] = argb;
        }
    UnlockSurface();
    // Stored without MarkBitsChanged, which would throw away the surface that was just read and
    // still matches.
    mBits = std::move(bits);
    return mBits.get();
}

bool DDImage::LockSurface()
{
    // The renderer owns the drawing of this image, so no caller gets at its pixels. A false result
    // must not be followed by UnlockSurface.
    if (IsDrawnBy3D())
        return false;
    if (mLockCount == 0)
    {
        // Only the outermost lock reaches DirectDraw; inner ones share its description. The size
        // field is filled in beforehand because DirectDraw checks it. On first use GetSurface may
        // build the surface here, with a complete lock and unlock of its own, before the lock
        // below is taken.
        mLockedDesc = SurfaceDesc{};
        mLockedDesc.size = 108;
        Surface* surface = GetSurface();
        if (!surface || failed(surface->lock(nullptr, mLockedDesc, DDLOCK_WAIT)))
            return false;
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    if (IsDrawnBy3D())
        return false;
    // The count cannot fall below zero, so an extra unlock does nothing. When DrawOnSurface calls
    // FillRectNormal the count goes 1, 2, 1, 0, and the surface is unlocked once, at the end.
    if (mLockCount > 0 && --mLockCount == 0 && mSurface)
        mSurface->unlock(nullptr);
    return true;
}

void DDImage::SetSurface(std::shared_ptr<Surface> surface)
{
    // Adopts a surface only while the image has none. The external flag then keeps ReleaseBits,
    // DeleteCachedBuffers and DeleteNativeData from dropping it, and makes MarkBitsChanged write
    // into it instead of discarding it. Width and height are taken from the surface.
    if (mSurface || !surface)
        return;
    mExternalSurface = true;
    mSurface = std::move(surface);
    SurfaceDesc desc;
    mSurface->get_surface_desc(desc);
    mWidth = static_cast<int>(desc.width);
    mHeight = static_cast<int>(desc.height);
    mNoSoftwareAccess = false;
}

void DDImage::SetVideoMemory(bool on)
{
    if (on == mWantVideoMemory)
        return;
    mWantVideoMemory = on;
    // The pixels are fetched while the old surface still exists. The next GetSurface then builds
    // one from them in the other kind of memory.
    GetBits();
    DeleteSurface();
}

void DDImage::SetupColorKey()
{
    // Besides making the surface, this wish lets Blt and BltRotated draw on the surface of an
    // image with mHasTrans set; without it they take the memory road.
    mWantColorKey = true;
    GenerateSurface();
}

// ---------------------------------------------------------------------------------------------
// MemoryImage operations

void DDImage::ReleaseBits()
{
    if (mExternalSurface)
        return;
    mPurgeBits = true;
    // The flags are settled while the pixels are still there, since GenerateSurface and the later
    // blits go by them.
    UpdateAlphaFlags();
    if (mApp->Is3DAccelerated())
    {
        // Under 3D acceleration a surface is not what should outlive the pixels, so it is read
        // back and dropped before the base class decides what to release.
        if (mSurface)
        {
            GetBits();
            DeleteSurface();
        }
        MemoryImage::ReleaseBits();
    }
    else if (mWantSurface && GenerateSurface())
    {
        // Reached only once a surface exists, which then carries the picture alone. Dropping the
        // pixels before GenerateSurface would leave it nothing to fill the surface from.
        mBits.reset();
        mColorIndices.reset();
        mColorTable.reset();
    }
    else
        MemoryImage::ReleaseBits();
}

void DDImage::DeleteCachedBuffers()
{
    if (mExternalSurface)
        return;
    // The base class goes first, so DeleteSurface sees which copies are left and can still read
    // the surface back if none is. DeleteNativeData keeps the same order.
    MemoryImage::DeleteCachedBuffers();
    DeleteSurface();
}

void DDImage::ReapplyWishes()
{
    MemoryImage::ReapplyWishes();
    // mWantSurface remembers an earlier call of GenerateSurface that got past the alpha test.
    if (mWantSurface)
        GenerateSurface();
}

void DDImage::MarkBitsChanged()
{
    MemoryImage::MarkBitsChanged();
    if (!mSurface)
        return;
    if (mExternalSurface)
    {
        // An adopted surface is the display's: memory drawing goes back into it.
        if (mBits && LockSurface())
        {
            const bool trans = mHasTrans;
            // With the flag off, transparent pixels are written in their own colour and no colour
            // key is set on the display's surface. The flag is put back right after the copy.
            mHasTrans = false;
            FillSurfaceFromBits();
            mHasTrans = trans;
            UnlockSurface();
        }
        return;
    }
    // Dropped without DeleteSurface, which could read the old picture back. Create depends on
    // this: it has already cleared mBits and set the new size when it gets here.
    mSurface.reset();
    mLockCount = 0;
}

void DDImage::UpdateAlphaFlags()
{
    // While a surface exists the flags stay as they were when it was made, because the pixels they
    // were worked out from may be gone.
    if (!mSurface)
        MemoryImage::UpdateAlphaFlags();
}

void DDImage::DeleteNativeData()
{
    if (mExternalSurface)
        return;
    MemoryImage::DeleteNativeData();
    DeleteSurface();
}

void DDImage::Create(int width, int height)
{
    mBits.reset();
    // Negative sizes count as zero, and GenerateSurface refuses to make a surface for an empty
    // image.
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    MarkBitsChanged();
}

bool DDImage::Palletize()
{
    const bool done = MemoryImage::Palletize();
    // A surface built from the former pixels no longer matches the paletted picture, whereas an
    // adopted one belongs to the display and stays.
    if (done && !mExternalSurface)
        DeleteSurface();
    return done;
}

// ---------------------------------------------------------------------------------------------
// Dispatch

template <class SurfaceRoad> void DDImage::DrawOnSurface(SurfaceRoad surfaceRoad)
{
    // The road must return true only if it changed the surface. After false the memory copies
    // stay, since they still match; after true they are stale and go, once the lock is released.
    if (!LockSurface())
        return;
    const bool drew = surfaceRoad();
    UnlockSurface();
    if (drew)
        DropSoftwareData();
}

bool DDImage::FillPolygon(const PolygonPoint* points, int count, const Rect* clip, const Color& color,
                          int drawMode, int offsetX, int offsetY, int unused)
{
    D3DInterface* renderer = Renderer();
    if (!renderer)
        return MemoryImage::FillPolygon(points, count, clip, color, drawMode, offsetX, offsetY, unused);
    renderer->FillPolygon(points, count, clip, color, drawMode, offsetX, offsetY);
    return true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (D3DInterface* renderer = Renderer())
    {
        renderer->FillRect(rect, color, drawMode);
        return;
    }
    // The road depends on both flags, so they are refreshed first. Images with either flag set are
    // painted in memory, where each pixel has its own alpha; on a keyed surface a fill could hit
    // the key colour and become invisible.
    UpdateAlphaFlags();
    if (mHasAlpha || mHasTrans || (mDisplay && mDisplay->mIs3D) || !mDisplay)
    {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    // The surface has only normal (0) and additive (1) fills; other modes draw nothing.
    if (drawMode != 0 && drawMode != 1)
        return;
    DrawOnSurface([&]
                  { return drawMode == 0 ? FillRectNormal(rect, color) : FillRectAdditive(rect, color); });
}

template <class SurfaceLine, class MemoryLine>
void DDImage::DispatchLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode,
                           SurfaceLine surfaceLine, MemoryLine memoryLine)
{
    if (D3DInterface* renderer = Renderer())
    {
        renderer->DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (mHasAlpha || mHasTrans || !mDisplay || mDisplay->mIs3D)
    {
        memoryLine();
        return;
    }
    auto trunc = [](double v) { return static_cast<int>(v); };
    // Level and upright lines become rectangles that include both end points: from x 2.7 to 9.2
    // the rectangle starts at 2 and is 9 - 2 + 1 = 8 wide, one pixel high. FillRect chooses its
    // road and takes its lock itself. A single point ends up here too, as a 1 by 1 rectangle.
    if (y1 == y2)
        FillRect(Rect(trunc(std::min(x1, x2)), trunc(y1),
                      trunc(std::max(x1, x2)) - trunc(std::min(x1, x2)) + 1, trunc(y2 - y1 + 1.0)),
                 color, drawMode);
    else if (x1 == x2)
        FillRect(Rect(trunc(x1), trunc(std::min(y1, y2)), trunc(x2 - x1 + 1.0),
                      trunc(std::max(y1, y2)) - trunc(std::min(y1, y2)) + 1),
                 color, drawMode);
    else
    {
        UpdateAlphaFlags();
        if (drawMode != 0 && drawMode != 1)
            return;
        DrawOnSurface(surfaceLine);
    }
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // Both roads are passed as lambdas and at most one of them runs; DispatchLine may also settle
    // the line through the renderer or FillRect without calling either.
    DispatchLine(
        x1, y1, x2, y2, color, drawMode,
        [&] {
            return drawMode == 0 ? DrawLineNormal(x1, y1, x2, y2, color)
                                 : DrawLineAdditive(x1, y1, x2, y2, color);
        },
        [&] { MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode); });
}

void DDImage::DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    DispatchLine(
        x1, y1, x2, y2, color, drawMode,
        [&]
        {
            return drawMode == 0 ? DrawLineSmoothNormal(x1, y1, x2, y2, color)
                                 : DrawLineSmoothAdditive(x1, y1, x2, y2, color);
        },
        [&] { MemoryImage::DrawLineSmooth(x1, y1, x2, y2, color, drawMode); });
}

void DDImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                    const uint8_t* coverage, int coverageX, int coverageY, int coveragePitch,
                                    const void* passedThrough)
{
    // DrawSpansThroughImage reads the first span unconditionally, so an empty list must be turned
    // away here.
    if (count == 0)
        return;
    if (IsDrawnBy3D())
    {
        DrawSpansThroughImage(spans, count, color, drawMode, coverage, coverageX, coverageY, coveragePitch,
                              passedThrough);
        return;
    }
    // Without a display there is never a surface: the image lives in memory alone.
    if (!mDisplay)
    {
        MemoryImage::FillSpansWithCoverage(spans, count, color, drawMode, coverage, coverageX, coverageY,
                                           coveragePitch, passedThrough);
        return;
    }
    DrawOnSurface(
        [&]
        {
            const blit::SurfaceView view = LockedView();
            // An unfamiliar depth is refused before anything is painted, which leaves the memory
            // pixels valid.
            if (!Drawable(view))
                return false;
            SurfaceFill::FillSpansWithCoverage(view, mWidth, mHeight, spans, count, color, coverage,
                                               coverageX, coverageY, coveragePitch);
            return true;
        });
}

void DDImage::HardwareBlt(DDImage* source, int x, int y, const Rect& r)
{
    // DirectDraw rectangles hold edges, with right and bottom exclusive: a 32 by 16 piece drawn at
    // (10, 20) goes to {10, 20, 42, 36}.
    HardwareBlt(source, {x, y, x + r.mWidth, y + r.mHeight}, {r.mX, r.mY, r.mX + r.mWidth, r.mY + r.mHeight});
}

// A surface draws each blit through its own slot.
void DDImage::BltRun(Image* source, const ImageBlit* blits, int count, const Color& color, int drawMode)
{
    Image::BltRun(source, blits, count, color, drawMode);
}

bool DDImage::BltGlyphLine(Image* source, const GlyphLine& line, int x, int y, const Rect& clip,
                           const Color& color, int drawMode)
{
    return Image::BltGlyphLine(source, line, x, y, clip, color, drawMode);
}

void DDImage::Blt(Image* source, int x, int y, const Rect& sourceRect, const Color& color, int drawMode)
{
    Rect sr = sourceRect;
    Image* src = ResolveParent(source, sr);
    if (!src)
        return;
    // The target is cut to the image and the source moves along by the same amount. A 20 pixel
    // wide blit at x = -5 becomes 15 pixels wide at x = 0, and its source starts 5 pixels further
    // right.
    const Rect clipped = Rect(x, y, sr.mWidth, sr.mHeight).Intersection(Rect(0, 0, mWidth, mHeight));
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return;
    sr.mX += clipped.mX - x;
    sr.mY += clipped.mY - y;
    sr.mWidth = clipped.mWidth;
    sr.mHeight = clipped.mHeight;
    x = clipped.mX;
    y = clipped.mY;
    src->mDrawn = true;
    UpdateAlphaFlags();
    if (D3DInterface* renderer = Renderer())
    {
        auto* dd = dynamic_cast<DDImage*>(src);
        // A plain copy goes from surface to surface, but only if the source already has one; none
        // is made for this. Tinted, additive or alpha pictures go through the renderer.
        if (dd && dd->mSurface && drawMode == 0 && color == Color::White && !dd->mHasAlpha)
            HardwareBlt(dd, x, y, sr);
        else
            renderer->Blt(dynamic_cast<MemoryImage*>(src), static_cast<float>(x), static_cast<float>(y), sr,
                          color, drawMode, false);
        return;
    }
    // A keyed image is drawn on its surface only after SetupColorKey. On a 3D display images are
    // drawn in memory, except those that the display counts as cursor area images.
    if (mHasAlpha || (mHasTrans && !mWantColorKey) || !mDisplay ||
        (mDisplay->mIs3D && !mDisplay->IsCursorAreaImage(this)))
    {
        MemoryImage::Blt(src, x, y, sr, color, drawMode);
        return;
    }
    if (drawMode < 0 || drawMode > 2)
        return;
    // The lock is held while the road runs. BltNormal may still choose HardwareBlt, which lifts
    // the lock for the copy.
    DrawOnSurface(
        [&]
        {
            switch (drawMode)
            {
            case 0:
                return BltNormal(src, x, y, sr, color);
            case 1:
                return BltAdditive(src, x, y, sr, color);
            default:
                return BltMultiply(src, x, y, sr, color);
            }
        });
}

void DDImage::BltMirror(Image* source, int x, int y, const Rect& sourceRect, const Color& color, int drawMode)
{
    Rect sr = sourceRect;
    Image* src = ResolveParent(source, sr);
    if (!src)
        return;
    UpdateAlphaFlags();
    if (D3DInterface* renderer = Renderer())
    {
        renderer->BltMirror(dynamic_cast<MemoryImage*>(src), static_cast<float>(x), static_cast<float>(y), sr,
                            color, drawMode, false);
        return;
    }
    // Without a display there is never a surface: the image lives in memory alone.
    if (!mDisplay)
    {
        MemoryImage::BltMirror(src, x, y, sr, color, drawMode);
        return;
    }
    if (drawMode < 0 || drawMode > 2)
        return;
    DrawOnSurface(
        [&]
        {
            switch (drawMode)
            {
            case 0:
                return BltMirrorNormal(src, x, y, sr, color);
            case 1:
                return BltMirrorAdditive(src, x, y, sr, color);
            default:
                return BltMirrorMultiply(src, x, y, sr, color);
            }
        });
}

void DDImage::BltF(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                   const Color& color, int drawMode)
{
    Rect sr = sourceRect;
    Image* src = ResolveParent(source, sr);
    if (!src)
        return;
    src->mDrawn = true;
    if (D3DInterface* renderer = Renderer())
    {
        renderer->BltClipF(dynamic_cast<MemoryImage*>(src), x, y, sr, &clip, color, drawMode);
        return;
    }
    // An unrotated blit at a fractional position is a rotation by angle 0 about (0, 0). The
    // rectangle is already in the parent's coordinates, and the resolved image passes through the
    // second resolving unchanged.
    BltRotated(src, x, y, sr, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BltRotated(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                         const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    if (D3DInterface* renderer = Renderer())
    {
        Rect sr = sourceRect;
        renderer->BltRotated(ResolveSource(source, sr), x, y, &clip, color, drawMode, angle, centerX, centerY,
                             sr);
        return;
    }
    Rect sr = sourceRect;
    Image* src = ResolveParent(source, sr);
    if (!src)
        return;
    src->mDrawn = true;
    UpdateAlphaFlags();
    // Catches the screen image of a 3D display that has no renderer, as well as images whose
    // pixels may not be touched.
    if (IsDrawnBy3D() || mNoSoftwareAccess)
        return;
    if (mHasAlpha || (mHasTrans && !mWantColorKey) || !mDisplay || mDisplay->mIs3D)
    {
        MemoryImage::BltRotated(src, x, y, sr, clip, color, drawMode, angle, centerX, centerY);
        return;
    }
    auto* memory = dynamic_cast<MemoryImage*>(src);
    RectD bounds;
    // A position or angle that is not a number has no picture to draw.
    if (!memory || !std::isfinite(angle) || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(centerX) || !std::isfinite(centerY) || !memory->CanSample(sr) ||
        !GetRotatedBounds(x, y, sr, clip.Intersection(Rect(0, 0, mWidth, mHeight)), angle, centerX, centerY,
                          bounds))
        return;
    memory->UpdateAlphaFlags();
    blit::RotatedSource s;
    s.width = memory->GetWidth();
    s.sx = sr.mX;
    s.sy = sr.mY;
    if (memory->mColorTable)
    {
        s.indices = memory->mColorIndices.get();
        s.color_table = memory->mColorTable.get();
    }
    else if (!(s.bits = memory->GetBits()))
        return;
    // Sine and cosine are computed once for the whole picture. The angle is in radians, as
    // std::cos takes it.
    const blit::RotatedGeometry g{bounds.mX, bounds.mY, bounds.mWidth, bounds.mHeight,  x,
                                  y,         centerX,   centerY,       std::cos(angle), std::sin(angle),
                                  sr.mWidth, sr.mHeight};
    // The factors are unsigned, so a channel of -1 would turn into a huge number without the
    // clamp. With it, -1 gives 0 and 300 gives 255.
    auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    const blit::RotatedTint tint{clamp(color.mRed), clamp(color.mGreen), clamp(color.mBlue),
                                 clamp(color.mAlpha)};
    DrawOnSurface(
        [&]
        {
            const blit::SurfaceView view = LockedView();
            blit::RotatedBlit::surface(view, mDisplay->GetChannels(), gRGBOrder, s, g, tint, drawMode);
            return Drawable(view);
        });
}

bool DDImage::ComputeStretchRects(const Rect& sourceRect, const Rect& clip, const Rect& destRect,
                                  RectD& sourcePart, Rect& clippedDest, bool mirrored)
{
    if (!MemoryImage::ComputeStretchRects(sourceRect, clip, destRect, sourcePart, clippedDest))
        return false;
    if (mirrored)
        sourcePart.mX =
            sourceRect.mX + ((destRect.mX + destRect.mWidth) - (clippedDest.mX + clippedDest.mWidth)) *
                                (static_cast<double>(sourceRect.mWidth) / destRect.mWidth);
    return true;
}

void DDImage::HardwareBlt(DDImage* source, const platform::ddraw::Rect& d, const platform::ddraw::Rect& s)
{
    Surface* dest = GetSurface();
    if (!dest)
        return;
    // DirectDraw does not blit to a locked surface, so a lock held by the caller is lifted around
    // the copy. mLockCount is left alone, as the lock is taken again below. Callers make sure that
    // the source has a surface.
    const bool locked = mLockCount > 0;
    if (locked)
        dest->unlock(nullptr);
    BltFx fx;
    // A source with mHasTrans set is copied with its colour key, so the pixels that
    // FillSurfaceFromBits wrote as the key are skipped.
    const uint32_t flags = DDBLT_WAIT | (source->mHasTrans ? DDBLT_KEYSRC : 0u);
    dest->blt(&d, source->mSurface.get(), &s, flags, &fx);
    // The address may differ after locking again, so mLockedDesc is refilled and views taken
    // before the copy must not be used.
    if (locked)
        dest->lock(nullptr, mLockedDesc, DDLOCK_WAIT);
}

bool DDImage::StretchOnSurface(MemoryImage* src, const Rect& cd, const RectD& part, const Color& color,
                               int drawMode, bool mirrored)
{
    // Runs inside DrawOnSurface, which holds the lock that LockedView needs. False means that
    // nothing was painted and the memory copies are still good.
    if (mNoSoftwareAccess || (drawMode != 0 && drawMode != 1))
        return false;
    const blit::SurfaceView view = LockedView();
    if (!Drawable(view))
        return false;
    src->UpdateAlphaFlags();
    const blit::BlitSource s = NativeTables(*src, *mDisplay);
    const blit::StretchRect r{cd.mX,   cd.mY,   cd.mWidth,   cd.mHeight,
                              part.mX, part.mY, part.mWidth, part.mHeight};
    const auto tint = TintOf(color);
    const blit::TintFactors* t = tint ? &*tint : nullptr;
    if (drawMode == 0)
        mirrored ? blit::MirroredStretchBlit::normal(view, s, r, t)
                 : blit::StretchBlit::normal(view, s, r, t);
    else
    {
        const blit::DisplayChannels channels = mDisplay->GetChannels();
        mirrored ? blit::MirroredStretchBlit::additive(view, channels, s, r, t)
                 : blit::StretchBlit::additive(view, channels, s, r, t);
    }
    return true;
}

MemoryImage* DDImage::PrepareStretch(Image* source, Rect& sr, const Rect& destRect, const Rect& clip,
                                     bool mirrored, RectD& part, Rect& cd)
{
    // Null means there is nothing to draw. Otherwise sr has been moved into the parent's
    // coordinates, cd is the visible part of the target and part is the matching piece of the
    // source, which may start and end between pixels.
    Image* src = ResolveParent(source, sr);
    if (!src)
        return nullptr;
    src->mDrawn = true;
    UpdateAlphaFlags();
    auto* memory = dynamic_cast<MemoryImage*>(src);
    if (IsDrawnBy3D() || !memory || !memory->CanSample(sr) ||
        !ComputeStretchRects(sr, clip.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, part, cd,
                             mirrored))
        return nullptr;
    return memory;
}

void DDImage::StretchBlt(Image* source, const Rect& destRect, const Rect& sourceRect, const Rect& clip,
                         const Color& color, int drawMode, bool fastStretch)
{
    if (D3DInterface* renderer = Renderer())
    {
        Rect sr = sourceRect;
        renderer->StretchBlt(ResolveSource(source, sr), destRect, sr, &clip, color, drawMode, fastStretch,
                             false);
        return;
    }
    Rect sr = sourceRect;
    RectD part;
    Rect cd;
    MemoryImage* memory = PrepareStretch(source, sr, destRect, clip, false, part, cd);
    if (!memory)
        return;
    Image* src = memory;
    if (!mDisplay)
    {
        MemoryImage::StretchBlt(src, destRect, sr, clip, color, drawMode, fastStretch);
        return;
    }
    if (fastStretch)
    {
        auto* dd = dynamic_cast<DDImage*>(src);
        // Unlike Blt, this makes the source surface if it is missing, and its own as well. If
        // either cannot be made, the stretch falls back to the software loops.
        if (dd && color == Color::White && drawMode == 0 && !dd->mHasAlpha && dd->GetSurface() &&
            GetSurface())
        {
            auto trunc = [](double v) { return static_cast<int32_t>(v); };
            // DirectDraw takes whole pixels, so the edges of the source part are cut to integers:
            // a start of 10.5 becomes 10.
            HardwareBlt(dd, {cd.mX, cd.mY, cd.mX + cd.mWidth, cd.mY + cd.mHeight},
                        {trunc(part.mX), trunc(part.mY), trunc(part.mX + part.mWidth),
                         trunc(part.mY + part.mHeight)});
            // This road does not pass through DrawOnSurface, so the stale memory copies have to be
            // dropped by hand.
            DropSoftwareData();
            return;
        }
        DrawOnSurface([&] { return StretchOnSurface(memory, cd, part, color, drawMode, false); });
        return;
    }
    if (mHasAlpha || mHasTrans || mDisplay->mIs3D)
    {
        // Gets the full target and the caller's clip rather than part and cd. The rectangle sr
        // goes with the resolved image, not with the caller's source.
        MemoryImage::StretchBlt(src, destRect, sr, clip, color, drawMode, false);
        return;
    }
    // Resampled once into a picture of the clipped size, then laid on by the run-table blits.
    DDImage resampled(mDisplay);
    resampled.Create(cd.mWidth, cd.mHeight);
    resampled.StretchBltSmooth(memory, Rect(0, 0, cd.mWidth, cd.mHeight), part, color, drawMode);
    // Blt chooses the road for the finished picture and does its own locking. The temporary leaves
    // the display's list when it goes out of scope.
    Blt(&resampled, cd.mX, cd.mY, Rect(0, 0, cd.mWidth, cd.mHeight), color, drawMode);
}

void DDImage::StretchBltMirror(Image* source, const Rect& destRect, const Rect& sourceRect, const Rect& clip,
                               const Color& color, int drawMode, bool fastStretch)
{
    if (D3DInterface* renderer = Renderer())
    {
        Rect sr = sourceRect;
        renderer->StretchBlt(ResolveSource(source, sr), destRect, sr, &clip, color, drawMode, fastStretch,
                             true);
        return;
    }
    Rect sr = sourceRect;
    RectD part;
    Rect cd;
    MemoryImage* memory = PrepareStretch(source, sr, destRect, clip, true, part, cd);
    if (!memory || !mDisplay)
        return;
    // The stretch goes through the mirrored software loops whether or not fastStretch is set; that
    // flag reaches the renderer alone.
    DrawOnSurface([&] { return StretchOnSurface(memory, cd, part, color, drawMode, true); });
}

void DDImage::BltMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                        const Color& color, int drawMode, const Rect& sourceRect, bool linearBlend)
{
    if (D3DInterface* renderer = Renderer())
    {
        Rect sr = sourceRect;
        renderer->BltTransformed(ResolveSource(source, sr), &clip, color, drawMode, sr, matrix, linearBlend,
                                 x, y, true);
        return;
    }
    // Without a display there is never a surface: the image lives in memory alone.
    if (!mDisplay)
    {
        MemoryImage::BltMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, linearBlend);
        return;
    }
    if (mNoSoftwareAccess)
        return;
    auto surfaceRoad = [&](const blit::SurfaceView& view, int code)
    {
        Rect sr = sourceRect;
        MemoryImage* src = ResolveSource(source, sr);
        // The rasterizer gets a bare address and pitch with no height, so the clip cut to the
        // image is what bounds its writing.
        BltMatrixHelper(src, x, y, matrix, clip.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode,
                        sr, view.first, view.pitch, code, linearBlend);
    };
    // A surface whose layout the rasterizer has no code for stays unpainted, and false keeps the
    // memory copies.
    DrawOnSurface([&] { return DrawRasterized(LockedView(), surfaceRoad); });
}

void DDImage::BltTriangles(Image* source, const TexturedTriangle* triangles, int count, const Rect& clip,
                           const Color& color, int drawMode, float offsetX, float offsetY, bool linearBlend)
{
    if (D3DInterface* renderer = Renderer())
    {
        float uOffset, vOffset, uScale, vScale;
        // Texture coordinates refer to the sub-image, and the offsets and scales map them onto the
        // parent. The rectangle that ResolveSource adjusts is therefore not needed.
        SubImageMapping(source, uOffset, vOffset, uScale, vScale);
        Rect unused;
        renderer->DrawTexturedTriangles(triangles, count, color, drawMode, ResolveSource(source, unused),
                                        offsetX, offsetY, linearBlend, uOffset, vOffset, uScale, vScale);
        return;
    }
    // Without a display there is never a surface: the image lives in memory alone.
    if (!mDisplay)
    {
        MemoryImage::BltTriangles(source, triangles, count, clip, color, drawMode, offsetX, offsetY,
                                  linearBlend);
        return;
    }
    if (mNoSoftwareAccess)
        return;
    auto surfaceRoad = [&](const blit::SurfaceView& view, int code)
    {
        float uOffset, vOffset, uScale, vScale;
        SubImageMapping(source, uOffset, vOffset, uScale, vScale);
        Rect unused;
        MemoryImage* src = ResolveSource(source, unused);
        BltTrianglesHelper(src, triangles, count, clip.Intersection(Rect(0, 0, mWidth, mHeight)), color,
                           drawMode, view.first, view.pitch, code, offsetX, offsetY, linearBlend, uOffset,
                           vOffset, uScale, vScale);
    };
    DrawOnSurface([&] { return DrawRasterized(LockedView(), surfaceRoad); });
}

void DDImage::DrawSpansThroughImage(const Span* spans, int count, const Color& color, int drawMode,
                                    const uint8_t* coverage, int coverageX, int coverageY, int coveragePitch,
                                    const void* passedThrough)
{
    // Finds the box around all spans. A span at (5, 10) 10 wide and one at (3, 11) 4 wide give
    // left 3, right 15, top 10 and bottom 12, so the temporary picture is 12 by 2. Needs at least
    // one span.
    int left = spans[0].x, top = spans[0].y, right = left, bottom = top + 1;
    for (int i = 0; i < count; ++i)
    {
        left = std::min(left, spans[i].x);
        right = std::max(right, spans[i].x + spans[i].width);
        top = std::min(top, spans[i].y);
        bottom = std::max(bottom, spans[i].y + 1);
    }
    if (right <= left)
        return;
    MemoryImage temp(mApp);
    temp.Create(right - left, bottom - top);
    std::vector<Span> moved(spans, spans + count);
    for (Span& span : moved)
    {
        span.x -= left;
        span.y -= top;
    }
    // The coverage origin moves by the same amount as the spans, so each pixel still meets its own
    // coverage value.
    temp.FillSpansWithCoverage(moved.data(), count, color, drawMode, coverage, coverageX - left,
                               coverageY - top, coveragePitch, passedThrough);
    // The colour is already in the temporary picture, so it is laid on in white, which does not
    // tint it again. Blt then takes the renderer's road for the screen image.
    Blt(&temp, left, top, Rect(0, 0, right - left, bottom - top), Color::White, drawMode);
}

// ---------------------------------------------------------------------------------------------
// Surface roads

bool DDImage::FillRectNormal(const Rect& rect, const Color& color)
{
    // Takes its own lock, which under DrawOnSurface merely raises the count. The other fill and
    // line roads work the same way.
    if (mNoSoftwareAccess || !LockSurface())
        return false;
    const blit::SurfaceView view = LockedView();
    SurfaceFill::FillRectNormal(view, rect, color);
    UnlockSurface();
    // Only the bit count of the view is read here, which stays valid after the unlock; its address
    // does not.
    return Drawable(view);
}

bool DDImage::FillRectAdditive(const Rect& rect, const Color& color)
{
    if (mNoSoftwareAccess || !LockSurface())
        return false;
    const blit::SurfaceView view = LockedView();
    SurfaceFill::FillRectAdditive(view, mDisplay->GetChannels(), rect, color);
    UnlockSurface();
    return Drawable(view);
}

bool DDImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    if (mNoSoftwareAccess || !LockSurface())
        return false;
    const blit::SurfaceView view = LockedView();
    SurfaceFill::DrawLineNormal(view, x1, y1, x2, y2, color);
    UnlockSurface();
    return Drawable(view);
}

bool DDImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    if (mNoSoftwareAccess || !LockSurface())
        return false;
    const blit::SurfaceView view = LockedView();
    SurfaceFill::DrawLineAdditive(view, mDisplay->GetChannels(), x1, y1, x2, y2, color);
    UnlockSurface();
    return Drawable(view);
}

bool DDImage::DrawLineSmoothNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    if (!LockSurface())
        return false;
    const blit::SurfaceView view = LockedView();
    SurfaceFill::DrawLineSmoothNormal(view, mWidth, mHeight, x1, y1, x2, y2, color);
    UnlockSurface();
    return Drawable(view);
}

bool DDImage::BltNormal(Image* source, int x, int y, const Rect& sourceRect, const Color& color)
{
    Rect sr = sourceRect;
    Image* resolved = ResolveParent(source, sr);
    auto* src = dynamic_cast<MemoryImage*>(resolved);
    if (!src || !mDisplay)
        return false;
    src->mDrawn = true;
    src->UpdateAlphaFlags();
    auto* dd = dynamic_cast<DDImage*>(src);
    const bool white = color == Color::White;
    const blit::BlitRect r = ToBlitRect(x, y, sr);
    // Shared frame of the software roads below: every successful lock is released, and draw runs
    // only on a depth that the loops can handle.
    auto locked = [&](auto draw)
    {
        if (!LockSurface())
            return false;
        const blit::SurfaceView view = LockedView();
        const bool drawable = Drawable(view);
        if (drawable)
            draw(view);
        UnlockSurface();
        return drawable;
    };
    // A volatile source without a surface is blended straight from its ARGB pixels or palette, so
    // no native data or run tables are asked for. A tinted one takes the run-table road at the
    // end.
    if (src->mVolatile && !(dd && dd->mSurface) && !mNoSoftwareAccess && white)
    {
        blit::BlitSource s;
        s.width = src->GetWidth();
        if (src->mColorTable)
        {
            s.indices = src->mColorIndices.get();
            s.color_table = src->mColorTable.get();
        }
        else if (!(s.argb = src->GetBits()))
            return false;
        return locked([&](const blit::SurfaceView& view) { blit::blend_argb(view, s, r, gRGBOrder); });
    }
    if (!src->mHasAlpha && white)
    {
        // The copy is left to DirectDraw when the source already has a surface, except from video
        // memory to a system memory image, since reading video memory back is slow. HardwareBlt
        // copes with the lock that DrawOnSurface holds.
        if (dd && dd->mSurface && !(dd->mWantVideoMemory && !mWantVideoMemory))
        {
            HardwareBlt(dd, x, y, sr);
            return true;
        }
        if (mNoSoftwareAccess)
            return false;
        return locked(
            [&](const blit::SurfaceView& view)
            {
                blit::BlitSource s = NativeTables(*src, *mDisplay);
                // Pixels are copied without blending; the flag tells the loop that some of them
                // are transparent.
                blit::copy_opaque(view, s, r, src->mHasTrans);
            });
    }
    if (mNoSoftwareAccess)
        return false;
    return locked(
        [&](const blit::SurfaceView& view)
        {
            const blit::BlitSource s = SourceTables(*src, *mDisplay, true);
            const blit::TintFactors tint =
                blit::TintFactors::of(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
            // The factors are always computed, but white is passed as null, meaning no tint.
            blit::StraightBlit::normal(view, s, r, white ? nullptr : &tint);
        });
}

namespace
{
// The additive and multiply families share their set-up; mirrored or not is a parameter.
template <class Draw>
bool RunAdditive(DDImage& dest, Image* source, int x, int y, const Rect& sourceRect, Draw draw)
{
    Rect sr = sourceRect;
    auto* src = dynamic_cast<MemoryImage*>(ResolveParent(source, sr));
    if (dest.mNoSoftwareAccess || !src || !dest.mDisplay)
        return false;
    src->mDrawn = true;
    if (!dest.LockSurface())
        return false;
    // Flags first, then the tables built from the same pixels. The tables are fetched only for a
    // surface that can be drawn on, and the unlock below is reached in both cases.
    src->UpdateAlphaFlags();
    const blit::SurfaceView view = dest.LockedView();
    const bool drawable = Drawable(view);
    if (drawable)
    {
        const blit::BlitSource s = SourceTables(*src, *dest.mDisplay, false);
        const blit::DisplayChannels channels = dest.mDisplay->GetChannels();
        draw(view, channels, s, ToBlitRect(x, y, sr));
    }
    dest.UnlockSurface();
    return drawable;
}

} // namespace

bool DDImage::BltAdditive(Image* source, int x, int y, const Rect& sourceRect, const Color& color)
{
    // The optional outlives the call below, so the pointer into it stays valid while the lambda
    // runs.
    const auto tint = TintOf(color);
    return RunAdditive(*this, source, x, y, sourceRect,
                       [&](const auto& v, const auto& ch, const auto& s, const auto& r)
                       { blit::StraightBlit::additive(v, ch, s, r, tint ? &*tint : nullptr); });
}

bool DDImage::BltMultiply(Image* source, int x, int y, const Rect& sourceRect, const Color&)
{
    // The colour has no effect on multiplying, which is why the parameter has no name.
    return RunAdditive(*this, source, x, y, sourceRect,
                       [&](const auto& v, const auto& ch, const auto& s, const auto& r)
                       { blit::StraightBlit::multiply(v, ch, s, r); });
}

bool DDImage::BltMirrorAdditive(Image* source, int x, int y, const Rect& sourceRect, const Color& color)
{
    const auto tint = TintOf(color);
    // Same set-up and run table as BltAdditive; only the blit family differs.
    return RunAdditive(*this, source, x, y, sourceRect,
                       [&](const auto& v, const auto& ch, const auto& s, const auto& r)
                       { blit::MirroredBlit::additive(v, ch, s, r, tint ? &*tint : nullptr); });
}

bool DDImage::BltMirrorMultiply(Image* source, int x, int y, const Rect& sourceRect, const Color&)
{
    return RunAdditive(*this, source, x, y, sourceRect,
                       [&](const auto& v, const auto& ch, const auto& s, const auto& r)
                       { blit::MirroredBlit::multiply(v, ch, s, r); });
}

bool DDImage::BltMirrorNormal(Image* source, int x, int y, const Rect& sourceRect, const Color& color)
{
    Rect sr = sourceRect;
    auto* src = dynamic_cast<MemoryImage*>(ResolveParent(source, sr));
    if (!src || !mDisplay)
        return false;
    src->mDrawn = true;
    src->UpdateAlphaFlags();
    if (mNoSoftwareAccess || !LockSurface())
        return false;
    const blit::SurfaceView view = LockedView();
    const bool drawable = Drawable(view);
    if (drawable)
    {
        // Opaque, keyed and alpha sources all go through the alpha runs here. There is no
        // surface-to-surface copy as in BltNormal, so software access is needed in each case.
        const blit::BlitSource s = SourceTables(*src, *mDisplay, true);
        const auto tint = TintOf(color);
        blit::MirroredBlit::normal(view, s, ToBlitRect(x, y, sr), tint ? &*tint : nullptr);
    }
    UnlockSurface();
    return drawable;
}

} // namespace Zest
