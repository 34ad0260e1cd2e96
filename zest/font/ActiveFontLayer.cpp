/*
 * Finds a character's cell in the layer's picture and the smaller ink rectangle inside it, with
 * the ink's pixels prepared as runs. InkRect goes through InkWithRuns, which takes the cell from
 * GlyphRect, drops what it kept if the picture has changed, and fills the character's slot when it
 * is first asked for. These const methods write to mutable caches.
 */
#include "zest/font/ActiveFontLayer.h"

#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/font/GlyphInk.h"
#include "zest/graphics/MemoryImage.h"

#include <vector>

namespace Zest
{

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mLayer(other.mLayer), mGlyphImage(other.mGlyphImage)
{
    if (other.mOwnedImage)
    {
        FontHost* host = mLayer && mLayer->mOwner ? mLayer->mOwner->mApp : nullptr;
        mOwnedImage.reset(host ? host->CopyImage(other.mOwnedImage.get())
                               : new MemoryImage(*other.mOwnedImage));
        // The pointer taken over in the initializer list still names the other object's picture,
        // so it is moved to the copy owned here.
        mGlyphImage = mOwnedImage.get();
    }
    // Only the cell pages are copied. The ink caches start empty and are filled again on demand.
    for (size_t page = 0; page < mGlyphRects.size(); ++page)
        if (other.mGlyphRects[page])
            mGlyphRects[page] = std::make_unique<RectPage>(*other.mGlyphRects[page]);
}

ActiveFontLayer::~ActiveFontLayer() = default;

namespace
{

// Marks an ink rectangle not yet worked out.
const Rect kInkUnknown(0, 0, -1, -1);

} // namespace

Rect ActiveFontLayer::InkRect(uint32_t c) const
{
    return InkWithRuns(c).rect;
}

ActiveFontLayer::Ink ActiveFontLayer::InkWithRuns(uint32_t c) const
{
    const Rect& cell = GlyphRect(c);
    if (mGlyphImage != mInkImage)
    {
        // Another picture: every rectangle is worked out again.
        mInkImage = mGlyphImage;
        mInkMemoryImage = dynamic_cast<MemoryImage*>(mGlyphImage);
        // One behind the real count, so the comparison below is sure to differ and drops the pages
        // kept for the previous picture.
        mInkChangeCount = mInkMemoryImage ? mInkMemoryImage->mBitsChangedCount - 1 : 0;
    }
    MemoryImage* image = mInkMemoryImage;
    // A sub-picture's pixels lie in its parent; a purged picture's only in its display form.
    if (!image || image->mParent || cell.mWidth <= 0 || cell.mHeight <= 0 ||
        cell.mX + cell.mWidth > image->mWidth || cell.mY + cell.mHeight > image->mHeight ||
        (!image->mBits && !image->mColorTable))
        return {cell, nullptr};
    if (image->mBitsChangedCount != mInkChangeCount)
    {
        for (auto& page : mInkRects)
            page.reset();
        for (auto& page : mInkRuns)
            page.reset();
        mInkChangeCount = image->mBitsChangedCount;
    }
    // Follows the fallback in GlyphRect, so characters sharing a cell share its ink: 0x0141
    // without a page 1 uses slot 0x41.
    const uint32_t slot = c <= 0xFFFF && mGlyphRects[c >> 8] ? c : c & 0xFF;
    auto& page = mInkRects[slot >> 8];
    auto& runsPage = mInkRuns[slot >> 8];
    // Both pages are made and dropped together, so testing the rectangle page answers for the runs
    // page too.
    if (!page)
    {
        page = std::make_unique<RectPage>();
        page->fill(kInkUnknown);
        runsPage = std::make_unique<RunsPage>();
    }
    Rect& ink = (*page)[slot & 0xFF];
    std::unique_ptr<GlyphRuns>& runs = (*runsPage)[slot & 0xFF];
    if (ink == kInkUnknown)
    {
        const size_t w = static_cast<size_t>(image->mWidth);
        const uint32_t* bits = image->mBits.get();
        const uint8_t* indices = image->mColorIndices.get();
        const uint32_t* table = image->mColorTable.get();
        auto pixelAt = [&](int y, int x) { return bits ? bits[y * w + x] : table[indices[y * w + x]]; };
        ink = GlyphInk(cell, pixelAt);
        // The ink is packed row after row without gaps, so its width serves as the row step as
        // well.
        std::vector<uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(ink.mWidth) * ink.mHeight);
        for (int y = ink.mY; y < ink.mY + ink.mHeight; ++y)
            for (int x = ink.mX; x < ink.mX + ink.mWidth; ++x)
                pixels.push_back(pixelAt(y, x));
        runs = std::make_unique<GlyphRuns>(pixels.data(), ink.mWidth, ink.mWidth, ink.mHeight);
    }
    return {ink, runs.get()};
}

int64_t ActiveFontLayer::InkVersion() const
{
    // No ink has been worked out for the present picture yet, so no runs of it are out.
    if (mGlyphImage != mInkImage)
        return -1;
    return mInkMemoryImage ? mInkMemoryImage->mBitsChangedCount : 0;
}

const Rect& ActiveFontLayer::GlyphRect(uint32_t c) const
{
    static const Rect kEmpty;
    const RectPage* page = c <= 0xFFFF ? mGlyphRects[c >> 8].get() : nullptr;
    if (!page)
        page = mGlyphRects[0].get();
    return page ? (*page)[c & 0xFF] : kEmpty;
}

} // namespace Zest
