/*
 * Keeps a layer's glyphs in a two-level table, where the high byte of a character code picks a
 * page and the low byte a slot. Only writing creates pages, so lookups have to expect null.
 */
#include "zest/font/FontLayer.h"

#include <algorithm>

namespace Zest
{

FontLayer::FontLayer(const FontLayer& other)
    : mOwner(other.mOwner), mRequiredTags(other.mRequiredTags), mExcludedTags(other.mExcludedTags),
      mColorMult(other.mColorMult), mColorAdd(other.mColorAdd), mImage(other.mImage),
      mDrawMode(other.mDrawMode), mOffsetX(other.mOffsetX), mOffsetY(other.mOffsetY),
      mSpacing(other.mSpacing), mMinPointSize(other.mMinPointSize), mMaxPointSize(other.mMaxPointSize),
      mPointSize(other.mPointSize), mAscent(other.mAscent), mAscentPadding(other.mAscentPadding),
      mFixedHeight(other.mFixedHeight), mGlyphHeight(other.mGlyphHeight),
      mLineSpacingOffset(other.mLineSpacingOffset), mBaseOrder(other.mBaseOrder)
{
    // The pages are held by unique_ptr, so each is duplicated; later writes to one layer leave the
    // other's glyphs alone.
    for (size_t page = 0; page < mGlyphPages.size(); ++page)
        if (other.mGlyphPages[page])
            mGlyphPages[page] = std::make_unique<GlyphPage>(*other.mGlyphPages[page]);
}

CharData& FontLayer::GlyphForWrite(uint32_t c)
{
    // Code 0x0416 goes to page 4, slot 0x16.
    auto& page = mGlyphPages[(c >> 8) & 0xFF];
    if (!page)
        page = std::make_unique<GlyphPage>();
    return (*page)[c & 0xFF];
}

const CharData* FontLayer::FindGlyph(uint32_t c) const
{
    if (c > 0xFFFF)
        return nullptr;
    const auto& page = mGlyphPages[c >> 8];
    return page ? &(*page)[c & 0xFF] : nullptr;
}

void FontLayer::UpdateGlyphHeight()
{
    // Starting from 0 keeps the result from going negative; a glyph 10 high with offset 3 counts
    // as 13.
    mGlyphHeight = 0;
    for (const auto& page : mGlyphPages)
        if (page)
            for (const CharData& glyph : *page)
                mGlyphHeight = std::max(mGlyphHeight, glyph.mImageRect.mHeight + glyph.mOffsetY);
}

} // namespace Zest
