#pragma once

#include "zest/blit/PixelBlend.h"
#include "zest/blit/PixelKernels.h"
#include "zest/graphics/Rect.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Zest
{

class GlyphRuns;

// A whole line of prepared glyphs laid out once, so that drawing it again costs no work per
// glyph: the inked pixels of every glyph in one picture, cut into contiguous stretches of whole
// blocks. A pixel that two glyphs ink goes to a later layer, drawn after the first, so
// each pixel is blended in the same order as glyph by glyph.
class GlyphLine
{
public:
    struct Placement
    {
        int x = 0;
        int y = 0;
        const GlyphRuns* runs = nullptr;
    };
    static constexpr int kBlock = blit::kGlyphLineBlock;
    static constexpr int kWideBlock = blit::kGlyphLineWideBlock;

    // The glyphs in drawing order, each with its top-left corner relative to the line's origin.
    explicit GlyphLine(const std::vector<Placement>& glyphs);

    // Every pixel the line may write, padding included, relative to its origin; empty when
    // nothing is inked.
    const Rect& Bounds() const { return mBounds; }
    bool Empty() const { return mStretches.empty(); }
    // Bytes held, for the owner's budget.
    size_t Bytes() const;

    // The white over blend (PixelBlend::OverP) with the origin at (x, y) of dest, pitch pixels a
    // row, inside clip, which lies inside dest.
    void DrawOver(uint32_t* dest, int pitch, int x, int y, const Rect& clip) const;
    // The over blend modulated by a colour (PixelBlend::Modulated), likewise.
    void DrawModulated(uint32_t* dest, int pitch, int x, int y, const Rect& clip,
                       const PixelBlend::Modulation& m) const;

private:
    // A stretch of whole blocks of one row, its pixels those of its blocks, one after another.
    struct Stretch
    {
        int row = 0;
        int col = 0;
        int firstSlot = 0;
        int slots = 0;
    };
    // DrawOver of a white line that the clip cuts.
    void DrawWhiteClipped(uint32_t* dest, int pitch, int x, int y, const Rect& clip) const;
    // The blocks' places in a destination of the pitch.
    const std::ptrdiff_t* OffsetsFor(int pitch) const;
    int Slots() const;
    // f(pixel, its source pixels, count) for the part of each stretch inside clip, in order.
    template <class F>
    void ForEachStretchInside(uint32_t* dest, int pitch, int x, int y, const Rect& clip, F f) const;

    // The white path's blocks of one width, layer after layer, each layer an even count: an odd
    // one repeats its last block.
    class WhiteBlocks
    {
    public:
        explicit WhiteBlocks(int width) : mWidth(width) {}
        void Add(int row, int col, const uint8_t* alphas);
        void EndLayer();
        // The blocks of layer i: their places in a destination of the pitch, their alphas, count.
        const std::ptrdiff_t* OffsetsFor(int pitch) const;
        const uint8_t* Alphas(size_t layer) const;
        int First(size_t layer) const { return mLayerStarts[layer]; }
        int Count(size_t layer) const { return mLayerStarts[layer + 1] - mLayerStarts[layer]; }
        size_t Bytes() const;

    private:
        int mWidth;
        std::vector<std::pair<int, int>> mPlaces; // row, column from the origin
        std::vector<uint8_t> mAlphas;             // mWidth a block
        std::vector<int> mLayerStarts{0};
        mutable int mOffsetsPitch = -1;
        mutable std::vector<std::ptrdiff_t> mOffsets;
    };
    // The white path's layout: two blocks of a stretch side by side as one wide block, a stretch's
    // odd last block alone.
    void BuildWhiteBlocks();

    Rect mBounds;
    // Blocks in drawing order, layer after layer, an even count each: an odd layer repeats its last
    // block, which the kernels land once.
    std::vector<Stretch> mStretches;
    std::vector<int> mLayerStarts; // the first block of each layer, and the end
    std::vector<uint32_t> mPixels; // kBlock a block
    // Every inked pixel white: the blocks' alphas alone serve the white blend.
    bool mWhite = true;
    std::vector<uint8_t> mAlphas; // kBlock a slot, when white
    mutable int mOffsetsPitch = -1;
    mutable std::vector<std::ptrdiff_t> mOffsets;
    WhiteBlocks mWide{kWideBlock};
    WhiteBlocks mNarrow{kBlock};
};

} // namespace Zest
