/*
 * Draws in software onto a picture that may be held as plain bits, as a colour table with indices,
 * as native premultiplied data or in a texture. GetBits turns whichever form exists into plain
 * bits, and drawing starts from there. After pixels are written, MarkBitsChanged drops the derived
 * tables and asks for a new alpha scan. Blits first replace a sub-image by its parent, then clip,
 * then choose a whole-row kernel or a per-pixel loop by source form, mirroring, tint and the
 * destination's alpha flags.
 */
#include "zest/graphics/MemoryImage.h"

#include "zest/blit/LineWalk.h"
#include "zest/blit/PixelBlend.h"
#include "zest/blit/PixelRows.h"
#include "zest/blit/RotatedBlit.h"
#include "zest/graphics/ColorQuantize.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/GlyphLine.h"
#include "zest/graphics/GlyphRuns.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/SmoothStretch.h"
#include "zest/raster/RasterDrawTriangleStrip.h"
#include "zest/raster/RasterTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Zest
{

namespace
{

// A null array stays null, so a form the original lacks is lacking in the copy too. The new array
// is not zeroed, since every entry is overwritten at once.
template <class T> std::unique_ptr<T[]> CopyArray(const std::unique_ptr<T[]>& from, size_t count)
{
    if (!from)
        return nullptr;
    auto to = std::make_unique_for_overwrite<T[]>(count);
    std::copy_n(from.get(), count, to.get());
    return to;
}

// Fills a run-length table: for each pixel the distance to the end of its run of equal class
// within the row, capped at 255.
template <class ClassOf> void BuildRunLengths(uint8_t* table, int width, int height, ClassOf classOf)
{
    // Each row is handled on its own, so a run never crosses into the next row and a reader can
    // step through one row without looking at the others.
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = table + static_cast<size_t>(y) * width;
        const size_t base = static_cast<size_t>(y) * width;
        int run = 0;
        // -1 equals none of the classes, so the rightmost pixel starts a run of length 1.
        int nextClass = -1;
        // Going from right to left, each entry is its right neighbour's plus one while the class
        // stays the same: classes 0 0 2 2 2 give 2 1 3 2 1.
        for (int x = width - 1; x >= 0; --x)
        {
            const int c = classOf(base + x);
            // The cap keeps the value in a byte. In a run of 300 the first 46 entries hold 255; a
            // reader that jumps 255 pixels lands inside the same run and goes on from there.
            run = c == nextClass ? std::min(run + 1, 255) : 1;
            nextClass = c;
            row[x] = static_cast<uint8_t>(run);
        }
    }
}

// Three classes are enough for the blits: 0 is clear and can be skipped, 2 is opaque and can be
// copied, 1 has to be blended pixel by pixel.
int AlphaClass(uint32_t pixel)
{
    const uint32_t a = pixel >> 24;
    return a == 0 ? 0 : (a == 255 ? 2 : 1);
}

// The part of a blit that lies inside both images. destX is the leftmost destination column.
struct BlitArea
{
    int destX, destY, srcX, srcY, width, height;
};

// Works on offsets i and j inside the source rectangle, kept as half-open ranges that every limit
// narrows. 64-bit sums keep extreme coordinates from overflowing. With x = -3, a width of 10 and a
// destination 5 wide, i runs from 3 to 8: 5 columns, the first landing on column 0.
bool ClipBlit(int x, int y, const Rect& sr, int destW, int destH, int srcW, int srcH, bool mirror,
              BlitArea& out)
{
    using L = long long;
    L ilo = std::max<L>(0, -static_cast<L>(sr.mX));
    L ihi = std::min<L>(sr.mWidth, static_cast<L>(srcW) - sr.mX);
    if (mirror)
    {
        // Mirrored, source column i lands on x + width - 1 - i, so the destination's right edge
        // limits the low end and its left edge the high end. For the same numbers i runs from 2 to
        // 7.
        ilo = std::max<L>(ilo, static_cast<L>(x) + sr.mWidth - destW);
        ihi = std::min<L>(ihi, static_cast<L>(x) + sr.mWidth);
    }
    else
    {
        ilo = std::max<L>(ilo, -static_cast<L>(x));
        ihi = std::min<L>(ihi, static_cast<L>(destW) - x);
    }
    const L jlo = std::max<L>({0, -static_cast<L>(sr.mY), -static_cast<L>(y)});
    const L jhi = std::min<L>({sr.mHeight, static_cast<L>(srcH) - sr.mY, static_cast<L>(destH) - y});
    // An empty range means nothing is visible; out is then left unwritten and must not be read.
    if (ihi <= ilo || jhi <= jlo)
        return false;
    out.srcX = static_cast<int>(sr.mX + ilo);
    out.srcY = static_cast<int>(sr.mY + jlo);
    out.width = static_cast<int>(ihi - ilo);
    out.height = static_cast<int>(jhi - jlo);
    out.destY = static_cast<int>(y + jlo);
    // The last visible source column is the leftmost one drawn when mirrored: -3 + 10 - 7 = 0 in
    // the example above.
    out.destX = static_cast<int>(mirror ? x + sr.mWidth - ihi : x + ilo);
    return true;
}

// Source pixels of one row, from ARGB bits or through a colour table.
struct BitsRow
{
    const uint32_t* p;
    uint32_t operator[](int i) const { return p[i]; }
};

// Indexes like BitsRow, so the same pixel loops serve both source forms, and a palettised source
// is read without being expanded.
struct PaletteRow
{
    const uint8_t* p;
    const uint32_t* table;
    uint32_t operator[](int i) const { return table[p[i]]; }
};

// Walks the area: op(destination pixel, source pixel), the destination right to left when mirrored.
template <bool Mirror, class Row, class MakeRow, class Op>
void ForEachPixel(uint32_t* dest, int destPitch, const BlitArea& a, MakeRow makeRow, Op op)
{
    for (int j = 0; j < a.height; ++j)
    {
        const Row src = makeRow(a.srcY + j, a.srcX);
        // The destination pointer already stands at the area's left edge; when mirrored, source
        // pixel 0 goes to the area's last column and the walk runs back from there.
        uint32_t* d = dest + static_cast<size_t>(a.destY + j) * destPitch + a.destX;
        for (int i = 0; i < a.width; ++i)
            op(d[Mirror ? a.width - 1 - i : i], src[i]);
    }
}

uint32_t Clamp255(int v)
{
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

MemoryImage::MemoryImage() : mApp(&GetImageHost())
{
    Init();
}

// The host is chosen once and kept: installing another one later does not move images that already
// exist, so the host has to outlive them.
MemoryImage::MemoryImage(ImageHost* app) : mApp(app ? app : &GetImageHost())
{
    Init();
}

// Each constructor calls this once, to match the single removal in the destructor.
void MemoryImage::Init()
{
    mApp->AddMemoryImage(this);
}

// The base copy brings the size, which PixelCount needs below. The texture is not among the copied
// members, so the copy has none, and it registers with the same host as the original.
MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), mBitsChangedCount(other.mBitsChangedCount), mD3DFlags(other.mD3DFlags),
      mForcedAlphaFlags(other.mForcedAlphaFlags), mHasTrans(other.mHasTrans), mHasAlpha(other.mHasAlpha),
      mVolatile(other.mVolatile), mPurgeBits(other.mPurgeBits), mWantPalletize(other.mWantPalletize),
      mBitsChanged(other.mBitsChanged), mApp(other.mApp)
{
    const size_t n = PixelCount();
    if (other.mBits)
    {
        mBits = ImageLib::Image::AllocatePixels(n);
        // One word more than the pixels is copied, which carries the guard word along.
        std::copy_n(other.mBits.get(), n + 1, mBits.get());
    }
    else if (!other.mColorTable)
    {
        // Only native data or a texture holds the picture: copy it as bits.
        AllocateBits();
        other.RebuildBits(mBits.get());
    }
    mColorTable = CopyArray(other.mColorTable, 256);
    mColorIndices = CopyArray(other.mColorIndices, n);
    // A palettised image has one native word per table entry, any other one per pixel, so the
    // count depends on the original's form.
    mNativeAlphaData = CopyArray(other.mNativeAlphaData, other.mColorTable ? 256 : n);
    mRLAlphaData = CopyArray(other.mRLAlphaData, n);
    mRLAdditiveData = CopyArray(other.mRLAdditiveData, n);
    // Registering comes last, so that a walk of the host's set does not meet a half-copied
    // picture.
    Init();
}

MemoryImage::~MemoryImage()
{
    mApp->RemoveMemoryImage(this);
}

// Widening before the product keeps large sizes from overflowing an int. A width or height of zero
// or less counts as no pixels.
size_t MemoryImage::PixelCount() const
{
    return mWidth > 0 && mHeight > 0 ? static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) : 0;
}

// Writes only the guard word that follows the last pixel; filling the pixels is left to the
// caller. The buffer therefore needs room for one word more than PixelCount.
void MemoryImage::AllocateBits()
{
    const size_t n = PixelCount();
    mBits = ImageLib::Image::AllocatePixels(n);
    mBits[n] = GUARD_WORD;
}

void MemoryImage::FreePalette()
{
    mColorTable.reset();
    mColorIndices.reset();
}

// ---------------------------------------------------------------------------------------------
// Pixel forms

void MemoryImage::RebuildBits(uint32_t* dest) const
{
    // Reads one native word per pixel, so it must not run on a palettised image, whose native data
    // has just 256 entries. Callers deal with the colour table first.
    const size_t n = PixelCount();
    if (mNativeAlphaData)
    {
        const NativeDisplay& f = mApp->GetNativeDisplay();
        // Undoes the premultiplication and moves the channel down to 8 bits. Green 200 at alpha
        // 127 is stored as 200 * 128 / 256 = 100, and 100 * 256 / 128 gives 200 again. At alpha 0
        // the stored colour is 0, so the original colour cannot come back.
        auto channel = [](uint32_t t, uint32_t a, uint32_t mask, int32_t shift, int32_t width)
        { return ((((t & mask) << 8) / (a + 1)) & mask) << 8 >> ((shift + width) & 31); };
        for (size_t i = 0; i < n; ++i)
        {
            const uint32_t t = mNativeAlphaData[i];
            const uint32_t a = t >> 24;
            dest[i] = a << 24 | channel(t, a, f.mRedMask, f.mRedShift, f.mRedWidth) << 16 |
                      channel(t, a, f.mGreenMask, f.mGreenShift, f.mGreenWidth) << 8 |
                      channel(t, a, f.mBlueMask, f.mBlueShift, f.mBlueWidth);
        }
        return;
    }
    // The texture is asked only when there is no native data. If it cannot be read either, the
    // picture becomes transparent black.
    if (mD3DData && mApp->ReadTextureBits(const_cast<MemoryImage*>(this), dest))
        return;
    std::fill_n(dest, n, 0u);
}

// Returns the image's own buffer, which stays the owner. Whoever writes through it must call
// MarkBitsChanged afterwards, or the native data and run lengths go on describing the old picture.
uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits.get();
    const size_t n = PixelCount();
    AllocateBits();
    // Must come before RebuildBits, which would take the palettised native data for one word per
    // pixel. The indices are expanded before the palette is freed, because both are needed to find
    // the colours.
    if (mColorTable)
    {
        for (size_t i = 0; i < n; ++i)
            mBits[i] = mColorTable[mColorIndices[i]];
        FreePalette();
        // Its 256 entries belonged to the palettised form.
        mNativeAlphaData.reset();
        return mBits.get();
    }
    // Native data used as the source is kept: it holds one word per pixel and still matches the
    // picture.
    RebuildBits(mBits.get());
    return mBits.get();
}

void MemoryImage::SetBits(const uint32_t* bits, int width, int height, bool updateFlags)
{
    // The image's own buffer needs no copying, and allocating a new one below would free the very
    // pixels being read.
    if (bits == mBits.get())
        return;
    FreePalette();
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An equal size reuses the buffer, so pointers taken from GetBits stay valid; any other size
    // replaces it and makes them dangle.
    if (width != mWidth || height != mHeight || !mBits)
    {
        mWidth = width;
        mHeight = height;
        AllocateBits();
    }
    const size_t n = PixelCount();
    if (bits)
        std::copy_n(bits, n, mBits.get());
    else
        std::fill_n(mBits.get(), n, 0u);
    mBits[n] = GUARD_WORD;
    MarkBitsChanged();
    if (updateFlags)
        UpdateAlphaFlags();
}

void MemoryImage::AdoptBits(ImageLib::Image&& picture, bool updateFlags)
{
    if (!picture.GetBits())
    {
        SetBits(nullptr, picture.GetWidth(), picture.GetHeight(), updateFlags);
        return;
    }
    // The buffer changes hands without a copy. The old palette has to go first, because it would
    // otherwise describe a picture that is no longer there.
    FreePalette();
    mWidth = std::max(picture.GetWidth(), 0);
    mHeight = std::max(picture.GetHeight(), 0);
    mBits = std::move(picture.mBits);
    // The donor has lost its pixels, so its size is set to zero to match.
    picture.mWidth = 0;
    picture.mHeight = 0;
    // The adopted buffer must have the extra word behind its last pixel. The size is set above,
    // because PixelCount finds that word from it.
    mBits[PixelCount()] = GUARD_WORD;
    MarkBitsChanged();
    if (updateFlags)
        UpdateAlphaFlags();
}

// Allocates nothing; the pixels come with the next GetBits. Both flags start as true, so white
// blits take the blends for translucent destinations rather than the run-length path for opaque
// ones.
void MemoryImage::Create(int width, int height)
{
    mBits.reset();
    FreePalette();
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mHasTrans = true;
    mHasAlpha = true;
    MarkBitsChanged();
}

void MemoryImage::ClearBits()
{
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    std::fill_n(bits, PixelCount(), 0u);
    MarkBitsChanged();
}

// Narrows the caller's rectangle in place. On false it holds no pixels and must not be used for
// addressing.
bool MemoryImage::ClipToImage(Rect& rect) const
{
    rect = rect.Intersection(Rect(0, 0, mWidth, mHeight));
    return rect.mWidth > 0 && rect.mHeight > 0;
}

// Writes zero words, so alpha is cleared as well; FillRect with a transparent colour blends
// instead and could not do this.
void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* bits = GetBits();
    Rect r = rect;
    if (ClipToImage(r))
        for (int y = r.mY; y < r.mY + r.mHeight; ++y)
            std::fill_n(bits + static_cast<size_t>(y) * mWidth + r.mX, r.mWidth, 0u);
    MarkBitsChanged();
}

// Looks at plain bits only and never converts. While the picture exists just as a palette, native
// data or texture, the answer is transparent black.
Color MemoryImage::GetPixel(int x, int y)
{
    if (!mBits || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Color(0, 0, 0, 0);
    return Color(mBits[static_cast<size_t>(y) * mWidth + x]);
}

// The rectangle is not clipped, so the caller has to keep it inside the image. In an image 100
// wide, a region at (5, 2) starts at pixel 205 and has a pitch of 400 bytes. Taking the bits ends
// the palettised form.
LockedRegion* MemoryImage::LockRegion(LockedRegion* region, const Rect& rect, int mode)
{
    uint32_t* bits = GetBits();
    region->mRect = rect;
    region->mLockMode = mode;
    region->mBits = bits + static_cast<ptrdiff_t>(rect.mY) * mWidth + rect.mX;
    region->mPitch = mWidth * 4;
    return region;
}

void MemoryImage::UnlockRegion(LockedRegion* region)
{
    const int mode = region->mLockMode;
    if (mode == 0 || mode == 2 || mode == 3)
    {
        // UpdateAlphaFlags returns at once while this is false, so it has to be set before the
        // call.
        mBitsChanged = true;
        UpdateAlphaFlags();
    }
}

// ---------------------------------------------------------------------------------------------
// Flags and caches

void MemoryImage::MarkBitsChanged()
{
    // The alpha flags are not scanned here, since that would cost a pass over the picture for each
    // drawing call. This mark leaves the scan to the next UpdateAlphaFlags, which covers any
    // number of changes at once.
    mBitsChanged = true;
    ++mBitsChangedCount;
    mNativeAlphaData.reset();
    mRLAlphaData.reset();
    mRLAdditiveData.reset();
}

// Forced flags are never overwritten, and an unchanged picture is not scanned again.
void MemoryImage::UpdateAlphaFlags()
{
    if (!mBitsChanged || mForcedAlphaFlags)
        return;
    mHasTrans = false;
    mHasAlpha = false;
    // Without branches, so the loop runs on vectors: every picture loaded goes through it.
    auto scan = [this](const uint32_t* p, size_t n)
    {
        uint32_t clear = 0;
        uint32_t partial = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const uint32_t alpha = p[i] >> 24;
            clear |= alpha == 0;
            // True for 1 to 254 with one unsigned comparison: alpha 0 wraps round to the largest
            // value and 255 gives 254, so both fail.
            partial |= alpha - 1 < 254;
        }
        mHasTrans = clear != 0;
        mHasAlpha = partial != 0;
    };
    // For a palettised image 256 colours stand for all pixels. This is exact only while no unused
    // table entry has an alpha that the picture lacks.
    if (mBits)
        scan(mBits.get(), PixelCount());
    else if (mColorTable)
        scan(mColorTable.get(), 256);
    else
        mHasTrans = true;
    mBitsChanged = false;
}

// From here on scans leave the flags alone, whatever is drawn. Forcing both to false also makes
// RasterFormatCode choose the format without alpha.
void MemoryImage::ForceAlphaFlags(bool hasTrans, bool hasAlpha)
{
    mForcedAlphaFlags = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    mVolatile = isVolatile;
}

const uint32_t* MemoryImage::GetNativeAlphaData(const NativeDisplay& f)
{
    // A table that exists is returned whatever f says, since the format counts only when the table
    // is built. After a change of display format DeleteNativeData has to run first.
    if (mNativeAlphaData)
        return mNativeAlphaData.get();
    UpdateAlphaFlags();
    const bool palettised = mColorTable != nullptr;
    const uint32_t* src = palettised ? mColorTable.get() : GetBits();
    const size_t n = palettised ? 256 : PixelCount();
    auto data = std::make_unique_for_overwrite<uint32_t[]>(std::max<size_t>(n, 1));
    // Each channel is shifted down to the display's width and then up to its place. For a 5-bit
    // red at bit 11, redDown is 19 and redUp 11, so a premultiplied red of 100 becomes 12 there.
    // The mask with 31 keeps the shift counts defined.
    const uint32_t redDown = static_cast<uint32_t>(24 - f.mRedWidth) & 31;
    const uint32_t greenDown = static_cast<uint32_t>(16 - f.mGreenWidth) & 31;
    const uint32_t blueDown = static_cast<uint32_t>(8 - f.mBlueWidth) & 31;
    const uint32_t redUp = static_cast<uint32_t>(f.mRedShift) & 31;
    const uint32_t greenUp = static_cast<uint32_t>(f.mGreenShift) & 31;
    const uint32_t blueUp = static_cast<uint32_t>(f.mBlueShift) & 31;
    for (size_t i = 0; i < n; ++i)
    {
        const uint32_t c = src[i];
        // Alpha plus one lets the product be divided by 256 with a shift: 255 leaves the colour
        // exactly as it was, and 127 halves it.
        const uint32_t a1 = (c >> 24) + 1;
        const uint32_t red = f.mRedMask & (((c & 0xFF0000) * a1) >> 8 >> redDown << redUp);
        const uint32_t green = f.mGreenMask & (((c & 0xFF00) * a1) >> 8 >> greenDown << greenUp);
        const uint32_t blue = f.mBlueMask & (((c & 0xFF) * a1) >> 8 >> blueDown << blueUp);
        // Alpha keeps its full 8 bits in the top byte. The run-length tables and RebuildBits read
        // it from there.
        data[i] = red | green | blue | (c & 0xFF000000);
    }
    mNativeAlphaData = std::move(data);
    return mNativeAlphaData.get();
}

const uint8_t* MemoryImage::GetRLAlphaData()
{
    UpdateAlphaFlags();
    if (mRLAlphaData)
        return mRLAlphaData.get();
    const size_t n = PixelCount();
    auto table = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(n, 1));
    if (mColorTable)
    {
        const uint32_t* colors = mColorTable.get();
        const uint8_t* idx = mColorIndices.get();
        BuildRunLengths(table.get(), mWidth, mHeight, [&](size_t i) { return AlphaClass(colors[idx[i]]); });
    }
    else
    {
        // Native data has the same alpha in its top byte as the bits, so when it exists the table
        // can be built without bringing the bits back.
        const uint32_t* p = mNativeAlphaData ? mNativeAlphaData.get() : GetBits();
        BuildRunLengths(table.get(), mWidth, mHeight, [&](size_t i) { return AlphaClass(p[i]); });
    }
    mRLAlphaData = std::move(table);
    return mRLAlphaData.get();
}

const uint8_t* MemoryImage::GetRLAdditiveData(const NativeDisplay& display)
{
    if (mRLAdditiveData)
        return mRLAdditiveData.get();
    const uint32_t* native = GetNativeAlphaData(display);
    auto table = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(PixelCount(), 1));
    // Tests the premultiplied colour, so a clear pixel counts as black whatever colour it had.
    // Adding black changes nothing, which makes such runs skippable.
    auto black = [](uint32_t w) { return (w & 0xFFFFFF) == 0 ? 0 : 1; };
    if (mColorTable)
    {
        const uint8_t* idx = mColorIndices.get();
        BuildRunLengths(table.get(), mWidth, mHeight, [&](size_t i) { return black(native[idx[i]]); });
    }
    else
        BuildRunLengths(table.get(), mWidth, mHeight, [&](size_t i) { return black(native[i]); });
    mRLAdditiveData = std::move(table);
    return mRLAdditiveData.get();
}

bool MemoryImage::PictureOnlyInCaches() const
{
    // Without any form the picture is transparent black, which the bits give whenever asked.
    return !mBits && !mColorIndices && (mNativeAlphaData || mD3DData);
}

void MemoryImage::DeleteNativeData()
{
    // If the caches hold the only copy of the picture, it has to become bits before they are
    // dropped, or it would be lost.
    if (PictureOnlyInCaches())
        GetBits();
    // The alpha run lengths stay, as they do not depend on the display format; the additive ones
    // are built from native data and go with it.
    mNativeAlphaData.reset();
    mRLAdditiveData.reset();
}

void MemoryImage::DeleteSoftwareBuffers()
{
    if (PictureOnlyInCaches())
        GetBits();
    mNativeAlphaData.reset();
    mRLAlphaData.reset();
    mRLAdditiveData.reset();
}

void MemoryImage::DeleteTextureData()
{
    mApp->DeleteImageTexture(this);
}

void MemoryImage::DeleteCachedBuffers()
{
    // The software buffers go first: when the texture alone holds the picture, this step reads it
    // back, which would be too late once the texture is deleted.
    DeleteSoftwareBuffers();
    DeleteTextureData();
}

void MemoryImage::ReleaseBits()
{
    // The wish is remembered even when nothing can be released now, so that ReapplyWishes can try
    // again.
    mPurgeBits = true;
    if (mApp->Is3DAccelerated())
    {
        // Without a texture the bits or the palette may be the only copy, so they are kept.
        if (!mD3DData)
            return;
        mBits.reset();
        FreePalette();
        return;
    }
    if (!mBits && !mColorIndices)
        return;
    // Native data takes over as the picture and must exist before the bits go. For a palettised
    // image it has one word per table entry, and the palette itself stays.
    GetNativeAlphaData(mApp->GetNativeDisplay());
    mBits.reset();
}

bool MemoryImage::Palletize()
{
    UpdateAlphaFlags();
    if (mColorTable)
        return true;
    const uint32_t* bits = GetBits();
    if (!bits)
        return false;
    const size_t n = PixelCount();
    auto table = std::make_unique<uint32_t[]>(256);
    auto indices = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(n, 1));
    // The new table and indices are filled on the side, so a failure, shown by a negative count,
    // leaves the picture as it was and only withdraws the wish.
    const int usedCount = QuantizeTo256Colors(bits, mWidth, mHeight, indices.get(), table.get());
    if (usedCount < 0)
    {
        mWantPalletize = false;
        return false;
    }
    // Unused entries repeat the first colour so that the alpha flags stay exact.
    if (n > 0)
        std::fill(table.get() + usedCount, table.get() + 256, table[0]);
    else
        std::fill_n(table.get(), 256, 0xFF000000u);
    mColorTable = std::move(table);
    mColorIndices = std::move(indices);
    mBits.reset();
    // Any native data made from the bits has one word per pixel, while the palettised form expects
    // one per table entry, so it cannot be kept.
    mNativeAlphaData.reset();
    mWantPalletize = true;
    return true;
}

void MemoryImage::ReapplyWishes()
{
    // Palettising comes first because it works from plain bits. After a release GetBits would have
    // to rebuild them from native data or a texture.
    if (mWantPalletize)
        Palletize();
    if (mPurgeBits)
        ReleaseBits();
}

// ---------------------------------------------------------------------------------------------
// Fills and lines

void MemoryImage::Blend(uint32_t* dest, uint32_t color, uint32_t alpha)
{
    *dest = PixelBlend::OverS(*dest, color, alpha);
}

void MemoryImage::FillRect(const Rect& rect, const Color& color, int)
{
    uint32_t* bits = GetBits();
    Rect r = rect;
    if (ClipToImage(r))
    {
        const uint32_t c = color.ToInt();
        const uint32_t a = static_cast<uint32_t>(color.mAlpha) & 0xFF;
        // Rows can be joined only if the rectangle spans the full width: 4 rows of 100 pixels
        // become one fill of 400. A narrower one would overwrite the pixels beside it.
        if (color.mAlpha == 255 && r.mX == 0 && r.mWidth == mWidth)
        {
            // Whole rows lie end to end: one long fill.
            PixelRows::Fill(bits + static_cast<size_t>(r.mY) * mWidth, r.mWidth * r.mHeight, c);
            MarkBitsChanged();
            return;
        }
        for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        {
            uint32_t* row = bits + static_cast<size_t>(y) * mWidth + r.mX;
            if (color.mAlpha == 255)
                PixelRows::Fill(row, r.mWidth, c);
            else
                PixelRows::FillOver(row, r.mWidth, c, a);
        }
    }
    MarkBitsChanged();
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // Level and upright lines become fills one pixel thick with both ends included: x from 2 to 5
    // gives a width of 4. The smaller coordinate comes first, so the line's direction does not
    // matter.
    if (y1 == y2)
        FillRect(Rect(static_cast<int>(std::min(x1, x2)), static_cast<int>(y1),
                      static_cast<int>(std::max(x1, x2)) - static_cast<int>(std::min(x1, x2)) + 1,
                      static_cast<int>(y2 - y1 + 1)),
                 color, drawMode);
    else if (x1 == x2)
        FillRect(Rect(static_cast<int>(x1), static_cast<int>(std::min(y1, y2)), static_cast<int>(x2 - x1 + 1),
                      static_cast<int>(std::max(y1, y2)) - static_cast<int>(std::min(y1, y2)) + 1),
                 color, drawMode);
    else if (drawMode == DRAWMODE_NORMAL)
        PlotLineNormal(x1, y1, x2, y2, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        PlotLineAdditive(x1, y1, x2, y2, color);
    // The plotting helpers write pixels without marking them, so this call covers them.
    MarkBitsChanged();
}

void MemoryImage::DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // A line along an axis has no steps to smooth.
    if (y1 == y2 || x1 == x2)
    {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        PlotLineSmoothNormal(x1, y1, x2, y2, color);
    MarkBitsChanged();
}

void MemoryImage::PlotLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    const uint32_t a = Clamp255(color.mAlpha);
    uint32_t r = Clamp255(color.mRed), g = Clamp255(color.mGreen), b = Clamp255(color.mBlue);
    // The colour is weighted once, before the walk: 200 at alpha 128 gives (200 * 128 + 128) / 256
    // = 100. Each plotted pixel then adds only its own share.
    if (a < 255)
    {
        r = (r * a + 128) >> 8;
        g = (g * a + 128) >> 8;
        b = (b * a + 128) >> 8;
    }
    // Moves an 8-bit value to its channel's place by multiplying with the mask: 100 with 0xFF00
    // gives 0x641B after the shift, and the mask leaves 0x6400, which is 100 in green.
    auto place = [](uint32_t c, uint32_t mask) { return ((c * mask + (mask >> 1)) >> 8) & mask; };
    const uint32_t word = 0xFF000000 | place(r, 0xFF0000) | place(g, 0xFF00) | place(b, 0xFF);
    const uint32_t inv = 256 - a;
    auto plot = [&](int x, int y)
    {
        // Points arrive from the walk unclipped, so each one is tested before it is used as an
        // address.
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint32_t& d = bits[static_cast<size_t>(y) * mWidth + x];
        if (a == 255)
        {
            d = word;
            return;
        }
        uint32_t sum = word;
        // Each old channel is weighted in its own place by 256 - alpha and added to the prepared
        // word. The old alpha is left out, so the result is opaque.
        for (const uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu})
            sum += (((d & mask) * inv + (mask >> 1)) >> 8) & mask;
        d = sum;
    };
    blit::walk_line(x1, y1, x2, y2, a == 255 ? blit::LineSeed::Minor : blit::LineSeed::X, plot);
}

void MemoryImage::PlotLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    const uint8_t* t = mApp->AddSaturationTable.data();
    const uint32_t a = Clamp255(color.mAlpha);
    // A factor and a channel are at most 255 each, so their sum is at most 510 and stays inside
    // the 512-entry table. Red 200 at alpha 128 adds 100, which takes an old 200 to 300 and so to
    // 255.
    const uint32_t mr = Clamp255(color.mRed) * a / 255;
    const uint32_t mg = Clamp255(color.mGreen) * a / 255;
    const uint32_t mb = Clamp255(color.mBlue) * a / 255;
    auto plot = [&](int x, int y)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint32_t& d = bits[static_cast<size_t>(y) * mWidth + x];
        d = 0xFF000000 | static_cast<uint32_t>(t[mr + ((d >> 16) & 0xFF)]) << 16 |
            static_cast<uint32_t>(t[mg + ((d >> 8) & 0xFF)]) << 8 | t[mb + (d & 0xFF)];
    };
    blit::walk_line(x1, y1, x2, y2, blit::LineSeed::None, plot);
}

void MemoryImage::PlotLineSmoothNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* bits = GetBits();
    const uint32_t c = color.ToInt();
    const uint32_t alpha = Clamp255(color.mAlpha);
    // There is no bounds test in the callback; the walk is given the image size and has to deliver
    // only points inside it.
    blit::walk_smooth_line(x1, y1, x2, y2, mWidth, mHeight,
                           [&](int x, int y, uint32_t k)
                           {
                               // Combines the line's coverage k with the colour's alpha: k = 128
                               // at alpha 127 gives 128 * 128 / 256 = 64. An opaque colour uses k
                               // as it is.
                               const uint32_t a = alpha == 255 ? k : (k * (alpha + 1)) >> 8;
                               if (a == 0)
                                   return;
                               uint32_t& d = bits[static_cast<size_t>(y) * mWidth + x];
                               d = PixelBlend::OverS(d, c, a);
                           });
}

void MemoryImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, int,
                                        const uint8_t* coverage, int coverageX, int coverageY,
                                        int coveragePitch, const void*)
{
    uint32_t* bits = GetBits();
    const uint32_t c = color.ToInt();
    // The pitch is in bytes, four for each pixel, while the width and height that limit the spans
    // are in pixels.
    blit::fill_coverage_spans<uint32_t>(reinterpret_cast<uint8_t*>(bits), static_cast<intptr_t>(mWidth) * 4,
                                        mWidth, mHeight, spans, count, coverage, coverageX, coverageY,
                                        coveragePitch, Clamp255(color.mAlpha),
                                        [c](uint32_t& d, uint32_t a)
                                        {
                                            if (a > 0)
                                                d = PixelBlend::OverS(d, c, a);
                                        });
    MarkBitsChanged();
}

// ---------------------------------------------------------------------------------------------
// Blits

MemoryImage* MemoryImage::ResolveSource(Image* source, Rect& sourceRect)
{
    // Returns the image that really owns the pixels and moves sourceRect into its coordinates.
    // Callers must therefore pass a rectangle of their own, not the original.
    if (!source)
        return nullptr;
    // For a sub-image at (64, 0) the rectangle's corner (2, 3) becomes (66, 3). One link is
    // followed, so the parent has to be a whole image.
    if (source->mParent)
    {
        sourceRect.mX += source->mSubRect.mX;
        sourceRect.mY += source->mSubRect.mY;
        source = source->mParent;
    }
    // Any other kind of image gives null.
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (memory)
        memory->mDrawn = true;
    return memory;
}

void MemoryImage::Blt(Image* source, int x, int y, const Rect& sourceRect, const Color& color, int drawMode)
{
    DispatchBlt(source, x, y, sourceRect, color, drawMode, false);
}

void MemoryImage::BltMirror(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                            int drawMode)
{
    DispatchBlt(source, x, y, sourceRect, color, drawMode, true);
}

void MemoryImage::DispatchBlt(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                              int drawMode, bool mirror)
{
    Rect sr = sourceRect;
    MemoryImage* src = ResolveSource(source, sr);
    if (!src)
        return;
    // Modes other than these two draw nothing and leave the caches as they are.
    if (drawMode == DRAWMODE_NORMAL)
        BltNormal(src, x, y, sr, color, mirror);
    else if (drawMode == DRAWMODE_ADDITIVE)
        BltAdditive(src, x, y, sr, color, mirror);
}

namespace
{

// Calls f with a row maker over the source's palettised form or its bits.
template <class F> void WithSourceRows(MemoryImage& src, F f)
{
    // A palettised source is read through its table. Asking it for bits would give up its palette
    // for good, just to be drawn once.
    if (src.mColorTable)
    {
        const uint8_t* idx = src.mColorIndices.get();
        const uint32_t* table = src.mColorTable.get();
        const int w = src.mWidth;
        f([=](int y, int x) { return PaletteRow{idx + static_cast<size_t>(y) * w + x, table}; });
    }
    else
    {
        const uint32_t* bits = src.GetBits();
        const int w = src.mWidth;
        f([=](int y, int x) { return BitsRow{bits + static_cast<size_t>(y) * w + x}; });
    }
}

// Draws onto an opaque destination run by run: clear runs are stepped over, opaque ones copied,
// and partly transparent ones blended with a result that needs no alpha of its own.
template <bool Mirror, class MakeRow>
void BltRunLength(uint32_t* dest, int destPitch, const BlitArea& a, const uint8_t* rl, int srcPitch,
                  MakeRow makeRow)
{
    for (int j = 0; j < a.height; ++j)
    {
        const auto src = makeRow(a.srcY + j, a.srcX);
        const uint8_t* runs = rl + static_cast<size_t>(a.srcY + j) * srcPitch + a.srcX;
        uint32_t* d = dest + static_cast<size_t>(a.destY + j) * destPitch + a.destX;
        int i = 0;
        while (i < a.width)
        {
            // The table counts to the end of the run in the full source row, so the clipped width
            // has to limit it. A run of 10 with 4 columns left draws 4. The lower limit of 1 keeps
            // the loop moving.
            const int run = std::min<int>(std::max<int>(runs[i], 1), a.width - i);
            // All pixels of a run share one alpha class, so the first decides for the whole run;
            // within class 1 the exact alphas still differ and are read one by one.
            const uint32_t first = src[i];
            const uint32_t alpha = first >> 24;
            if (alpha == 255)
            {
                // Whole-run copies need neighbouring source words that keep their order. A palette
                // has no such words and mirroring reverses them, so both go pixel by pixel.
                if constexpr (!Mirror && std::is_same_v<decltype(src), const BitsRow>)
                    std::memcpy(d + i, src.p + i, static_cast<size_t>(run) * 4);
                else
                    for (int k = i; k < i + run; ++k)
                        d[Mirror ? a.width - 1 - k : k] = src[k];
            }
            else if (alpha != 0)
            {
                if constexpr (!Mirror && std::is_same_v<decltype(src), const BitsRow>)
                    PixelRows::BlendOverOpaque(d + i, src.p + i, run);
                else
                    for (int k = i; k < i + run; ++k)
                    {
                        const uint32_t s = src[k];
                        uint32_t& p = d[Mirror ? a.width - 1 - k : k];
                        p = PixelBlend::OverOpaque(p, s, s >> 24);
                    }
            }
            i += run;
        }
    }
}

PixelBlend::Modulation ModulationOf(const Color& color)
{
    return {static_cast<uint32_t>(color.mAlpha), static_cast<uint32_t>(color.mRed),
            static_cast<uint32_t>(color.mGreen), static_cast<uint32_t>(color.mBlue)};
}

// The source (resolved by the caller) when part of the blit lies inside both images, that part in
// area; null when nothing is drawn.
MemoryImage* ClipSource(const MemoryImage& dest, MemoryImage* source, int x, int y, const Rect& sourceRect,
                        bool mirror, BlitArea& area)
{
    // A true result guarantees a non-empty area inside both images, and so the pixel loops that
    // follow do no bounds tests.
    if (!source ||
        !ClipBlit(x, y, sourceRect, dest.mWidth, dest.mHeight, source->mWidth, source->mHeight, mirror, area))
        return nullptr;
    return source;
}

// Applies op to every pixel of the area, from either source form, plain or mirrored.
template <class Op>
void BlendArea(MemoryImage& src, uint32_t* dest, int pitch, const BlitArea& area, bool mirror, Op op)
{
    WithSourceRows(src,
                   [&](auto makeRow)
                   {
                       using Row = decltype(makeRow(0, 0));
                       // The run-time flag picks one of two compiled loops here, so that it is not
                       // tested again at each pixel.
                       if (mirror)
                           ForEachPixel<true, Row>(dest, pitch, area, makeRow, op);
                       else
                           ForEachPixel<false, Row>(dest, pitch, area, makeRow, op);
                   });
}

} // namespace

void MemoryImage::BltNormal(MemoryImage* source, int x, int y, const Rect& sourceRect, const Color& color,
                            bool mirror)
{
    // DrawNormal does not mark anything itself; it reports whether it drew. A blit clipped away
    // completely thus keeps the caches, and BltRun can mark once for many blits.
    if (DrawNormal(source, x, y, sourceRect, color, mirror))
        MarkBitsChanged();
}

void MemoryImage::BltRun(Image* source, const ImageBlit* blits, int count, const Color& color, int drawMode)
{
    if (drawMode != DRAWMODE_NORMAL)
        return Image::BltRun(source, blits, count, color, drawMode);
    // The source is resolved and the bits marked once for the whole run.
    Rect offset;
    // The offset collects the sub-image's position in its parent, which each blit's source
    // rectangle still needs below.
    MemoryImage* src = ResolveSource(source, offset);
    if (src == this)
        return Image::BltRun(source, blits, count, color, drawMode); // each blit reads the one before
    if (!src)
        return;
    // Prepared runs go over images that may be translucent; an opaque image takes the opaque
    // blends of the run-length path.
    const bool white = color == Color::White;
    const bool runsFit = !white || mHasAlpha || mHasTrans;
    uint32_t* runsDest = nullptr;
    const PixelBlend::Modulation m = ModulationOf(color);
    bool drawn = false;
    for (int i = 0; i < count; ++i)
    {
        const GlyphRuns* runs = blits[i].runs;
        const int x = blits[i].x, y = blits[i].y;
        // Drawing prepared runs does no clipping, so the glyph must fit completely. The test
        // subtracts on the image's side, because adding to x or y could overflow. The bits are
        // fetched once, when the first glyph needs them.
        if (runs && runsFit && x >= 0 && y >= 0 && x <= mWidth - runs->GetWidth() &&
            y <= mHeight - runs->GetHeight() && (runsDest || (runsDest = GetBits())))
        {
            if (white)
                runs->DrawOver(runsDest, mWidth, mWidth, x, y);
            else
                runs->DrawModulated(runsDest, mWidth, x, y, m);
            drawn = true;
            continue;
        }
        // A blit without fitting runs goes the normal way and is clipped there. For a sub-image at
        // (64, 0), a glyph at (8, 0) is read from (72, 0).
        Rect sr = blits[i].source;
        sr.mX += offset.mX;
        sr.mY += offset.mY;
        // This form of or does not short-circuit, so the blit is drawn even if an earlier one has
        // already set the flag.
        drawn |= DrawNormal(src, blits[i].x, blits[i].y, sr, color, false);
    }
    if (drawn)
        MarkBitsChanged();
}

bool MemoryImage::BltGlyphLine(Image* source, const GlyphLine& line, int x, int y, const Rect& clip,
                               const Color& color, int drawMode)
{
    const bool white = color == Color::White;
    // An opaque destination takes the run-length path's blends, which glyphs draw themselves.
    if (drawMode != DRAWMODE_NORMAL || (white && !mHasAlpha && !mHasTrans))
        return false;
    Rect offset;
    MemoryImage* src = ResolveSource(source, offset);
    // Drawing from itself is refused, as in BltRun, where each blit has to see what the one before
    // has left.
    if (!src || src == this)
        return false;
    const Rect area = clip.Intersection(Rect(0, 0, mWidth, mHeight));
    const Rect& b = line.Bounds();
    // The line's bounds are moved to (x, y) and cut to the clip in 64 bits. With x = 10 and bounds
    // that start at -2, the left edge is 8, or the clip's edge if that lies further right.
    const long long left = std::max<long long>(static_cast<long long>(x) + b.mX, area.mX);
    const long long top = std::max<long long>(static_cast<long long>(y) + b.mY, area.mY);
    const long long right = std::min<long long>(static_cast<long long>(x) + b.mX + b.mWidth,
                                                static_cast<long long>(area.mX) + area.mWidth);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + b.mY + b.mHeight,
                                                 static_cast<long long>(area.mY) + area.mHeight);
    // Nothing visible counts as done: false would send the caller through all the glyphs one by
    // one for the same empty result.
    if (line.Empty() || left >= right || top >= bottom)
        return true;
    uint32_t* bits = GetBits();
    if (!bits)
        return false;
    if (white)
        line.DrawOver(bits, mWidth, x, y, area);
    else
        line.DrawModulated(bits, mWidth, x, y, area, ModulationOf(color));
    MarkBitsChanged();
    return true;
}

// Tries the special cases first. An untinted blit onto an opaque image goes by runs, an untinted
// one from plain bits by row kernel, and what is left by single pixels; a tint always needs the
// modulated blend.
bool MemoryImage::DrawNormal(MemoryImage* source, int x, int y, const Rect& sourceRect, const Color& color,
                             bool mirror)
{
    BlitArea area;
    MemoryImage* src = ClipSource(*this, source, x, y, sourceRect, mirror, area);
    if (!src)
        return false;
    uint32_t* dest = GetBits();
    const int pitch = mWidth;
    const bool white = color == Color::White;

    if (!mHasAlpha && !mHasTrans && white)
    {
        // Building the table leaves a palettised source palettised, so WithSourceRows can still
        // read it through its colour table.
        const uint8_t* rl = src->GetRLAlphaData();
        WithSourceRows(*src,
                       [&](auto makeRow)
                       {
                           if (mirror)
                               BltRunLength<true>(dest, pitch, area, rl, src->mWidth, makeRow);
                           else
                               BltRunLength<false>(dest, pitch, area, rl, src->mWidth, makeRow);
                       });
        return true;
    }

    if (white && !mirror && !src->mColorTable)
    {
        // A row's leading clear run (a glyph's margin) is stepped over whole; the row kernel passes
        // clear blocks by itself.
        const size_t srcAt = static_cast<size_t>(area.srcY) * src->mWidth + area.srcX;
        // The run-length table has one entry per source pixel, so the same offset leads to the
        // start of the area in both. The pitches are counted in pixels.
        PixelRows::BlendOverRows(dest + static_cast<size_t>(area.destY) * pitch + area.destX, pitch,
                                 src->GetBits() + srcAt, src->GetRLAlphaData() + srcAt, src->mWidth,
                                 area.width, area.height);
        return true;
    }
    if (white)
    {
        BlendArea(*src, dest, pitch, area, mirror,
                  [](uint32_t& d, uint32_t s)
                  {
                      // A clear pixel must leave the destination as it is, alpha included.
                      const uint32_t sa = s >> 24;
                      if (sa != 0)
                          d = PixelBlend::OverP(d, s, sa);
                  });
        return true;
    }
    const PixelBlend::Modulation m = ModulationOf(color);
    // The row kernel needs neighbouring source words in drawing order; a palette or mirroring goes
    // through the per-pixel form of the same blend.
    if (!mirror && !src->mColorTable)
    {
        // Whole rows at once: the row kernels are vectorised.
        const uint32_t* bits = src->GetBits();
        for (int j = 0; j < area.height; ++j)
            PixelRows::ModulateOver(dest + static_cast<size_t>(area.destY + j) * pitch + area.destX,
                                    bits + static_cast<size_t>(area.srcY + j) * src->mWidth + area.srcX,
                                    area.width, m);
    }
    else
        BlendArea(*src, dest, pitch, area, mirror,
                  [&m](uint32_t& d, uint32_t s) { d = PixelBlend::Modulated(d, s, m); });
    return true;
}

void MemoryImage::BltAdditive(MemoryImage* source, int x, int y, const Rect& sourceRect, const Color& color,
                              bool mirror)
{
    BlitArea area;
    MemoryImage* src = ClipSource(*this, source, x, y, sourceRect, mirror, area);
    if (!src)
        return;
    uint32_t* dest = GetBits();
    const uint8_t* t = mApp->AddSaturationTable.data();
    const bool white = color == Color::White;
    // Tells whether the source has partly transparent pixels. If it has, each colour is weighted
    // by its alpha before it is added; otherwise it is added at full strength.
    const bool hasAlpha = src->mHasAlpha;
    // Channels are clamped so that every sum stays inside the 512-entry table.
    const uint32_t ca = Clamp255(color.mAlpha);
    // Tint and alpha become one factor for each channel: red 200 at alpha 128 gives 200 * 128 /
    // 255 = 100.
    const uint32_t mr = Clamp255(color.mRed) * ca / 255;
    const uint32_t mg = Clamp255(color.mGreen) * ca / 255;
    const uint32_t mb = Clamp255(color.mBlue) * ca / 255;

    auto add = [t](uint32_t d, uint32_t r, uint32_t g, uint32_t b)
    {
        // The destination keeps its alpha; only colour is added. PlotLineAdditive differs here and
        // makes its pixels opaque.
        return (d & 0xFF000000) | static_cast<uint32_t>(t[((d >> 16) & 0xFF) + r]) << 16 |
               static_cast<uint32_t>(t[((d >> 8) & 0xFF) + g]) << 8 | t[(d & 0xFF) + b];
    };
    auto run = [&](auto op) { BlendArea(*src, dest, mWidth, area, mirror, op); };
    if (white && !mirror && !src->mColorTable)
    {
        const uint32_t* bits = src->GetBits();
        for (int j = 0; j < area.height; ++j)
        {
            uint32_t* d = dest + static_cast<size_t>(area.destY + j) * mWidth + area.destX;
            const uint32_t* s = bits + static_cast<size_t>(area.srcY + j) * src->mWidth + area.srcX;
            if (hasAlpha)
                PixelRows::AddWeighted(d, s, area.width);
            else
                PixelRows::Add(d, s, area.width);
        }
    }
    else if (white && !hasAlpha)
        run([&](uint32_t& d, uint32_t s) { d = add(d, (s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF); });
    else if (white)
        run(
            [&](uint32_t& d, uint32_t s)
            {
                const uint32_t a = s >> 24;
                // Weighting divides by 256, so even alpha 255 takes a little away: 200 * 255 / 256
                // gives 199.
                d = add(d, ((s >> 16) & 0xFF) * a >> 8, ((s >> 8) & 0xFF) * a >> 8, (s & 0xFF) * a >> 8);
            });
    else if (!hasAlpha)
        run([&](uint32_t& d, uint32_t s)
            { d = add(d, ((s >> 16) & 0xFF) * mr >> 8, ((s >> 8) & 0xFF) * mg >> 8, (s & 0xFF) * mb >> 8); });
    else
        run(
            [&](uint32_t& d, uint32_t s)
            {
                const uint32_t a = s >> 24;
                // Two factors of up to 255 are divided out with a shift by 16: 200 * 128 * 128
                // gives 50. Three such values multiply to less than 2 to the 24th, which fits in
                // 32 bits.
                d = add(d, ((s >> 16) & 0xFF) * mr * a >> 16, ((s >> 8) & 0xFF) * mg * a >> 16,
                        (((s & 0xFF) * mb) >> 8) * a >> 8);
            });
    MarkBitsChanged();
}

// ---------------------------------------------------------------------------------------------
// Transformed and triangle drawing

int MemoryImage::RasterFormatCode() const
{
    // Only forced flags select the format without alpha; flags that a scan has found opaque do
    // not.
    return mForcedAlphaFlags && !mHasAlpha && !mHasTrans ? RasterFormatRgb888 : RasterFormatArgb8888;
}

void MemoryImage::SubImageMapping(const Image* source, float& uOffset, float& vOffset, float& uScale,
                                  float& vScale)
{
    uOffset = vOffset = 0;
    uScale = vScale = 1;
    // A whole image, or a parent without area, keeps the mapping that changes nothing, which also
    // avoids dividing by zero.
    if (!source || !source->mParent || source->mParent->GetWidth() <= 0 || source->mParent->GetHeight() <= 0)
        return;
    const float parentWidth = static_cast<float>(source->mParent->GetWidth());
    const float parentHeight = static_cast<float>(source->mParent->GetHeight());
    // With a parent 256 wide, a sub-image at x 64 and 32 wide gets offset 0.25 and scale 0.125, so
    // its own u from 0 to 1 covers 0.25 to 0.375 of the parent.
    uOffset = static_cast<float>(source->mSubRect.mX) / parentWidth;
    vOffset = static_cast<float>(source->mSubRect.mY) / parentHeight;
    uScale = static_cast<float>(source->GetWidth()) / parentWidth;
    vScale = static_cast<float>(source->GetHeight()) / parentHeight;
}

void MemoryImage::BltMatrixHelper(MemoryImage* source, float x, float y, const Matrix3x3& matrix,
                                  const Rect& clip, const Color& color, int drawMode, const Rect& sourceRect,
                                  void* bits, int pitch, int formatCode, bool linearBlend)
{
    // The rectangle is laid around the origin, so the matrix turns and scales it about its centre,
    // and (x, y) is where an untranslated centre ends up.
    const float halfWidth = static_cast<float>(sourceRect.mWidth) / 2;
    const float halfHeight = static_cast<float>(sourceRect.mHeight) / 2;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // Without a usable source the texture coordinates stay 0, and no division by its size takes
    // place.
    if (source && source->GetWidth() > 0 && source->GetHeight() > 0)
    {
        const float width = static_cast<float>(source->GetWidth());
        const float height = static_cast<float>(source->GetHeight());
        u0 = static_cast<float>(sourceRect.mX) / width;
        u1 = static_cast<float>(sourceRect.mX + sourceRect.mWidth) / width;
        v0 = static_cast<float>(sourceRect.mY) / height;
        v1 = static_cast<float>(sourceRect.mY + sourceRect.mHeight) / height;
    }
    // Top-left, top-right, bottom-left, bottom-right: a strip of two triangles.
    const Point2F corners[4] = {{-halfWidth, -halfHeight},
                                {halfWidth, -halfHeight},
                                {-halfWidth, halfHeight},
                                {halfWidth, halfHeight}};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    TexturedVertex strip[4];
    for (int k = 0; k < 4; ++k)
    {
        const Point2F p = matrix * corners[k];
        // Half a pixel is taken off to move from pixel edges to pixel centres. An untransformed 32
        // by 16 rectangle at (100, 50) spans 83.5 to 115.5 and 41.5 to 57.5. The vertices are
        // plain white because the tint travels separately in color.
        strip[k] = {p.x + x - 0.5f, p.y + y - 0.5f, us[k], vs[k], 0xFFFFFFFFu};
    }
    RasterDrawTriangleStrip(strip, 4, source, color, drawMode, clip, bits, pitch, formatCode, linearBlend,
                            false);
}

void MemoryImage::BltTrianglesHelper(MemoryImage* source, const TexturedTriangle* triangles, int count,
                                     const Rect& clip, const Color& color, int drawMode, void* bits,
                                     int pitch, int formatCode, float offsetX, float offsetY,
                                     bool linearBlend, float uOffset, float vOffset, float uScale,
                                     float vScale)
{
    if (!triangles)
        return;
    for (int t = 0; t < count; ++t)
    {
        TexturedVertex corners[3];
        bool vertexColors = false;
        for (int k = 0; k < 3; ++k)
        {
            const TexturedVertex& v = triangles[t][k];
            // Vertex coordinates refer to the sub-image and are moved to the parent's here; a
            // whole image comes with scale 1 and offset 0.
            corners[k] = {v.x + offsetX, v.y + offsetY, v.u * uScale + uOffset, v.v * vScale + vOffset,
                          v.color};
            // One vertex with a colour other than 0 switches vertex colours on for the whole
            // triangle. If all three are 0, they are taken as not given.
            vertexColors = vertexColors || v.color != 0;
        }
        RasterDrawTriangleStrip(corners, 3, source, color, drawMode, clip, bits, pitch, formatCode,
                                linearBlend, vertexColors);
    }
}

void MemoryImage::BltMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                            const Color& color, int drawMode, const Rect& sourceRect, bool linearBlend)
{
    Rect sr = sourceRect;
    MemoryImage* src = ResolveSource(source, sr);
    // The rectangle is now in the parent's coordinates and src is the parent, so the helper
    // divides by the matching size. The clip is cut to this image first, because the rasteriser
    // gets only a raw pointer and a pitch.
    BltMatrixHelper(src, x, y, matrix, clip.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode, sr,
                    GetBits(), mWidth * 4, RasterFormatCode(), linearBlend);
    MarkBitsChanged();
}

void MemoryImage::BltTriangles(Image* source, const TexturedTriangle* triangles, int count, const Rect& clip,
                               const Color& color, int drawMode, float offsetX, float offsetY,
                               bool linearBlend)
{
    float uOffset, vOffset, uScale, vScale;
    // Needs the source as it was passed, since the parent that ResolveSource returns knows nothing
    // of the sub-rectangle.
    SubImageMapping(source, uOffset, vOffset, uScale, vScale);
    // The shifted rectangle is not needed here: the mapping above already moves the texture
    // coordinates.
    Rect unused;
    MemoryImage* src = ResolveSource(source, unused);
    BltTrianglesHelper(src, triangles, count, clip.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode,
                       GetBits(), mWidth * 4, RasterFormatCode(), offsetX, offsetY, linearBlend, uOffset,
                       vOffset, uScale, vScale);
    MarkBitsChanged();
}

// ---------------------------------------------------------------------------------------------
// Rotated and stretched drawing

bool MemoryImage::CanSample(const Rect& r)
{
    // The rectangle must lie wholly inside, as the samplers address pixels from it without
    // clipping. 64-bit sums keep a huge width from passing by overflow.
    if (r.mX < 0 || r.mY < 0 || r.mWidth <= 0 || r.mHeight <= 0 ||
        static_cast<long long>(r.mX) + r.mWidth > mWidth ||
        static_cast<long long>(r.mY) + r.mHeight > mHeight)
        return false;
    // A palettised image is sampled through its table, so its bits are not asked for; that would
    // end the palettised form.
    if (mColorTable)
        return mColorIndices != nullptr;
    return GetBits() != nullptr;
}

// Turns the four corners and takes the box around them, cut to the clip. A 10 by 4 rectangle
// turned by a quarter about its top left corner covers 4 columns to the right of that corner and
// 10 rows above it.
bool MemoryImage::GetRotatedBounds(float x, float y, const Rect& sr, const Rect& clip, double angle,
                                   float centerX, float centerY, RectD& bounds)
{
    const auto c = static_cast<float>(std::cos(angle));
    const auto s = static_cast<float>(std::sin(angle));
    const float w = static_cast<float>(sr.mWidth);
    const float h = static_cast<float>(sr.mHeight);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // The starting values lie far outside ordinary coordinates, so the first corner replaces all
    // four.
    float minX = 10000000, minY = 10000000, maxX = -10000000, maxY = -10000000;
    for (const auto& corner : corners)
    {
        const float dx = corner[0] - centerX;
        const float dy = corner[1] - centerY;
        const float px = centerX + dx * c + dy * s + x;
        const float py = centerY + dy * c - dx * s + y;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    const RectD box =
        RectD{minX, minY, static_cast<double>(maxX) - minX, static_cast<double>(maxY) - minY}.Intersection(
            RectD{static_cast<double>(clip.mX), static_cast<double>(clip.mY),
                  static_cast<double>(clip.mWidth), static_cast<double>(clip.mHeight)});
    // Written as a negation so that a size that is not a number is refused as well. bounds is
    // written only on success.
    if (!(box.mWidth > 0 && box.mHeight > 0))
        return false;
    bounds = box;
    return true;
}

void MemoryImage::BltF(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                       const Color& color, int drawMode)
{
    // A turn by zero, which leaves the fractional position to the rotating sampler.
    BltRotated(source, x, y, sourceRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BltRotated(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                             const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    Rect sr = sourceRect;
    MemoryImage* src = ResolveSource(source, sr);
    // A position or angle that is not a number has no picture to draw.
    if (!src || !std::isfinite(angle) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(centerX) ||
        !std::isfinite(centerY) || !src->CanSample(sr))
        return;
    RectD bounds;
    if (!GetRotatedBounds(x, y, sr, clip.Intersection(Rect(0, 0, mWidth, mHeight)), angle, centerX, centerY,
                          bounds))
        return;
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    // Either the index and table pair or the bits are set, never both; coordinates are in the
    // owning image, after any sub-image offset.
    blit::RotatedSource s;
    s.width = src->mWidth;
    s.sx = sr.mX;
    s.sy = sr.mY;
    if (src->mColorTable)
    {
        s.indices = src->mColorIndices.get();
        s.color_table = src->mColorTable.get();
    }
    else
        s.bits = src->GetBits();
    // The box limits which destination pixels are visited; position, centre and angle then lead
    // back from each of them to the source.
    const blit::RotatedGeometry g{bounds.mX, bounds.mY, bounds.mWidth, bounds.mHeight,  x,
                                  y,         centerX,   centerY,       std::cos(angle), std::sin(angle),
                                  sr.mWidth, sr.mHeight};
    const blit::RotatedTint tint{Clamp255(color.mRed), Clamp255(color.mGreen), Clamp255(color.mBlue),
                                 Clamp255(color.mAlpha)};
    blit::RotatedBlit::argb(bits, mWidth, mApp->AddSaturationTable.data(), s, g, tint, drawMode);
    MarkBitsChanged();
}

bool MemoryImage::ComputeStretchRects(const Rect& sr, const Rect& clip, const Rect& dr, RectD& sourcePart,
                                      Rect& clippedDest)
{
    const Rect cd = dr.Intersection(clip);
    if (cd.mWidth <= 0 || cd.mHeight <= 0)
        return false;
    // The clipped rectangle is not empty, so destRect has a width and height above zero and the
    // divisions are defined.
    const double sx = static_cast<double>(sr.mWidth) / dr.mWidth;
    const double sy = static_cast<double>(sr.mHeight) / dr.mHeight;
    // Clipping the destination takes the matching share off the source. If 10 source columns
    // stretch to 20 and the clip removes the first 4, the part starts at 2 and is 10 - 4 * 0.5 = 8
    // wide, which keeps the scale unchanged.
    const RectD part{sr.mX + (cd.mX - dr.mX) * sx, sr.mY + (cd.mY - dr.mY) * sy,
                     sr.mWidth + (cd.mWidth - dr.mWidth) * sx, sr.mHeight + (cd.mHeight - dr.mHeight) * sy};
    if (!(part.mWidth > 0 && part.mHeight > 0))
        return false;
    sourcePart = part;
    clippedDest = cd;
    return true;
}

void MemoryImage::StretchBlt(Image* source, const Rect& destRect, const Rect& sourceRect, const Rect& clip,
                             const Color& color, int drawMode, bool fastStretch)
{
    Rect sr = sourceRect;
    MemoryImage* src = ResolveSource(source, sr);
    RectD part;
    Rect cd;
    if (!src || !src->CanSample(sr) ||
        !ComputeStretchRects(sr, clip.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, part, cd))
        return;
    if (fastStretch)
        StretchBltFast(src, cd, part, color, drawMode);
    else
        StretchBltSmooth(src, cd, part, color, drawMode);
}

namespace
{
// The source line of each destination line of a nearest-neighbour stretch: start plus i steps,
// accumulated, kept inside the source part's pixels.
std::vector<int> NearestLines(double start, double span, int count)
{
    const double step = span / count;
    const int first = static_cast<int>(std::floor(start));
    // The end is exclusive: a part from 2 to 6 has 5 as its last line. The larger of the two keeps
    // the range valid for a part thinner than one pixel.
    const int last = std::max(first, static_cast<int>(std::ceil(start + span)) - 1);
    std::vector<int> lines(static_cast<size_t>(count));
    double position = start;
    for (int& line : lines)
    {
        // A start of 2 and a span of 4 over 8 lines give 2 2 3 3 4 4 5 5. The clamp catches
        // rounding errors that pile up in position and could reach one line too far.
        line = std::clamp(static_cast<int>(position), first, last);
        position += step;
    }
    return lines;
}
} // namespace

void MemoryImage::StretchBltFast(MemoryImage* source, const Rect& cd, const RectD& sr, const Color& color,
                                 int)
{
    uint32_t* bits = GetBits();
    if (bits && color == Color::White)
    {
        // Columns and rows are worked out once, so the inner loop only looks them up instead of
        // stepping a fraction for every pixel.
        const std::vector<int> columns = NearestLines(sr.mX, sr.mWidth, cd.mWidth);
        const std::vector<int> rows = NearestLines(sr.mY, sr.mHeight, cd.mHeight);
        auto draw = [&](auto pixel)
        {
            for (int j = 0; j < cd.mHeight; ++j)
            {
                uint32_t* d = bits + static_cast<size_t>(cd.mY + j) * mWidth + cd.mX;
                const size_t row = static_cast<size_t>(rows[j]) * source->mWidth;
                for (int i = 0; i < cd.mWidth; ++i)
                {
                    const uint32_t s = pixel(row + static_cast<size_t>(columns[i]));
                    if ((s >> 24) != 0)
                        d[i] = PixelBlend::OverP(d[i], s, s >> 24);
                }
            }
        };
        // The drawing loop is compiled once for each source form, which leaves a palettised source
        // palettised.
        if (source->mColorTable)
            draw([idx = source->mColorIndices.get(), table = source->mColorTable.get()](size_t p)
                 { return table[idx[p]]; });
        else if (const uint32_t* s = source->GetBits())
            draw([s](size_t p) { return s[p]; });
    }
    MarkBitsChanged();
}

void MemoryImage::StretchBltSmooth(MemoryImage* source, const Rect& cd, const RectD& sr, const Color&, int)
{
    StretchSource s;
    s.width = source->mWidth;
    s.height = source->mHeight;
    if (source->mColorTable)
    {
        s.indices = source->mColorIndices.get();
        s.table = source->mColorTable.get();
    }
    else
        s.bits = source->GetBits();
    uint32_t* bits = GetBits();
    // Marked only when something was drawn, so an unchanged picture keeps its caches.
    if (bits && SmoothStretch::Draw(s, sr, bits, mWidth, cd))
        MarkBitsChanged();
}

} // namespace Zest
