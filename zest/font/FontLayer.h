#pragma once

#include "zest/app/SharedImage.h"
#include "zest/font/CharData.h"
#include "zest/graphics/Color.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{

class FontData;

// One layer of an image font: a picture with glyph rectangles, advances, kerning and metrics.
// Glyphs live in pages of 256 by the character's high byte; a missing page holds only empty
// glyphs.
class FontLayer
{
public:
    using GlyphPage = std::array<CharData, 256>;

    explicit FontLayer(FontData* owner) : mOwner(owner) {}
    // Shares the picture and copies every existing page.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;
    virtual ~FontLayer() = default;

    // The glyph to store into, creating its page.
    CharData& GlyphForWrite(uint32_t c);
    // The glyph of the character, or null when its page is missing.
    const CharData* FindGlyph(uint32_t c) const;
    // Recomputes mGlyphHeight over every existing glyph.
    void UpdateGlyphHeight();

    FontData* mOwner;
    std::vector<std::wstring> mRequiredTags;
    std::vector<std::wstring> mExcludedTags;
    std::array<std::unique_ptr<GlyphPage>, 256> mGlyphPages;
    Color mColorMult{255, 255, 255, 255};
    Color mColorAdd{0, 0, 0, 0};
    SharedImageHandle mImage;
    int mDrawMode = -1;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mSpacing = 0;
    int mMinPointSize = -1;
    int mMaxPointSize = -1;
    int mPointSize = 0;
    int mAscent = 0;
    int mAscentPadding = 0;
    int mFixedHeight = 0;
    int mGlyphHeight = 0;
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
};

} // namespace Zest
