/*
 * Cuts a glyph's rows down to their inked stretches once, so that each later draw blends only
 * those. The constructor fills mPixels and mBlocks in step, so the pixels of block i start at i
 * times the block size, and both draws rely on that. DrawOver hands all blocks to one kernel when
 * they fit in the row, while DrawModulated goes row by row.
 */
#include "zest/graphics/GlyphRuns.h"

#include "zest/blit/PixelRows.h"

#include <algorithm>

namespace Zest
{

GlyphRuns::GlyphRuns(const uint32_t* pixels, int pitch, int width, int height)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)), mRows(static_cast<size_t>(mHeight))
{
    constexpr int kBlock = blit::kGlyphBlock;
    auto inked = [](uint32_t p) { return (p >> 24) != 0; };
    for (int j = 0; j < mHeight; ++j)
    {
        const uint32_t* row = pixels + static_cast<size_t>(j) * pitch;
        Row& r = mRows[static_cast<size_t>(j)];
        // Set before the empty-row test, so a clear row still has a valid start and, with ink 0,
        // draws nothing.
        r.firstBlock = static_cast<int>(mBlocks.size());
        const uint32_t* first = std::find_if(row, row + mWidth, inked);
        if (first == row + mWidth)
            continue;
        const uint32_t* last =
            std::find_if(std::make_reverse_iterator(row + mWidth), std::make_reverse_iterator(first), inked)
                .base();
        r.left = static_cast<int>(first - row);
        r.ink = static_cast<int>(last - first);
        mPixels.insert(mPixels.end(), first, last);
        // Pads to whole blocks: with blocks of 4, an ink of 6 gets 2 clear pixels, and an ink of 8
        // gets none thanks to the outer remainder.
        mPixels.resize(mPixels.size() + (kBlock - r.ink % kBlock) % kBlock, 0u);
        for (int col = r.left; col < r.left + r.ink; col += kBlock)
            mBlocks.push_back({j, col});
        mBlocksRight = std::max(mBlocksRight, mBlocks.back().col + kBlock);
    }
}

void GlyphRuns::DrawOver(uint32_t* dest, int pitch, int width, int x, int y) const
{
    uint32_t* d = dest + static_cast<size_t>(y) * pitch + x;
    if (x + mBlocksRight <= width)
        return blit::pixel_kernels().glyph_over(d, pitch, mPixels.data(), mBlocks.data(),
                                                static_cast<int>(mBlocks.size()));
    // Near the right edge a block's padding would reach past the row: only the ink is drawn.
    for (const Row& r : mRows)
    {
        PixelRows::BlendOver(d + r.left,
                             mPixels.data() + static_cast<size_t>(r.firstBlock) * blit::kGlyphBlock, r.ink);
        d += pitch;
    }
}

void GlyphRuns::DrawModulated(uint32_t* dest, int pitch, int x, int y, const PixelBlend::Modulation& m) const
{
    uint32_t* d = dest + static_cast<size_t>(y) * pitch + x;
    for (const Row& r : mRows)
    {
        PixelRows::ModulateOver(
            d + r.left, mPixels.data() + static_cast<size_t>(r.firstBlock) * blit::kGlyphBlock, r.ink, m);
        d += pitch;
    }
}

} // namespace Zest
