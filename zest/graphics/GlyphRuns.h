#pragma once

#include "zest/blit/PixelBlend.h"
#include "zest/blit/PixelKernels.h"

#include <cstdint>
#include <vector>

namespace Zest
{

// A glyph's pixels prepared for drawing again and again: each row keeps only its inked stretch
// (first to last pixel that is not clear), cut into blocks padded with clear pixels, so a draw
// passes over the clear margins of every row and blends whole blocks without masks or tails.
// Over-blending a clear pixel changes nothing, so the same pixels change as with the whole
// rectangle.
class GlyphRuns
{
public:
    // From width x height ARGB pixels, pitch pixels a row.
    GlyphRuns(const uint32_t* pixels, int pitch, int width, int height);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // The white over blend (PixelBlend::OverP) at (x, y) of dest, pitch pixels a row and width
    // pixels wide; the glyph lies wholly inside dest.
    void DrawOver(uint32_t* dest, int pitch, int width, int x, int y) const;
    // The over blend modulated by a colour (PixelBlend::Modulated) at (x, y) of dest; the glyph
    // lies wholly inside it.
    void DrawModulated(uint32_t* dest, int pitch, int x, int y, const PixelBlend::Modulation& m) const;
    // f(row, left, pixels, count) for each row's inked stretch, top to bottom.
    template <class F> void ForEachRow(F f) const
    {
        for (int j = 0; j < mHeight; ++j)
        {
            const Row& r = mRows[static_cast<size_t>(j)];
            f(j, r.left, mPixels.data() + static_cast<size_t>(r.firstBlock) * blit::kGlyphBlock, r.ink);
        }
    }

private:
    // A row's inked stretch and the first of its blocks.
    struct Row
    {
        int left = 0;
        int ink = 0;
        int firstBlock = 0;
    };

    int mWidth;
    int mHeight;
    // The rightmost block's end: a glyph drawn at most width minus this has every block inside
    // its destination rows.
    int mBlocksRight = 0;
    std::vector<Row> mRows;
    std::vector<blit::GlyphBlock> mBlocks;
    std::vector<uint32_t> mPixels; // the blocks' pixels, one block after another
};

} // namespace Zest
