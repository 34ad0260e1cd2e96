/*
 * Turns placed glyphs into one prepared line that blends onto a 32-bit picture in bulk. The
 * constructor spreads overlapping ink over layers, cuts each layer's rows into stretches padded to
 * whole blocks and stores their pixels in consecutive slots. An all-white line also keeps its
 * alphas alone, regrouped into wide and narrow blocks. DrawOver picks the path: white and wholly
 * inside the clip, white but cut by it, or coloured stretches pixel by pixel. Layers go in order,
 * and block offsets are worked out on first use and kept for one pitch.
 */
#include "zest/graphics/GlyphLine.h"

#include "zest/blit/PixelKernels.h"
#include "zest/blit/PixelRows.h"
#include "zest/graphics/GlyphRuns.h"

#include <algorithm>
#include <climits>

namespace Zest
{

namespace
{

int Blocks(int pixels)
{
    return (pixels + GlyphLine::kBlock - 1) / GlyphLine::kBlock;
}

using Stretches = std::vector<std::pair<int, int>>; // first pixel, end

// Adds a stretch starting at or after the last one's start, joined to it where they overlap or
// where one stretch over both takes no more blocks than the two apart. A stretch not joined to
// the next therefore ends more than its block's padding before it.
void Join(Stretches& out, int first, int end)
{
    // If kBlock were 8, [0,3) and [5,8) would join, one block covering both instead of two; [0,8)
    // and [9,17) would stay apart, since joined they need three blocks instead of two. The max
    // keeps the longer end when the new stretch lies inside the last.
    if (!out.empty() && (first <= out.back().second ||
                         Blocks(end - out.back().first) <=
                             Blocks(out.back().second - out.back().first) + Blocks(end - first)))
        out.back().second = std::max(out.back().second, end);
    else
        out.emplace_back(first, end);
}

// The inked stretches of a row of pixels, joined.
Stretches InkedStretches(const uint32_t* row, int width)
{
    Stretches out;
    for (int x = 0; x < width;)
    {
        if ((row[x] >> 24) == 0)
        {
            ++x;
            continue;
        }
        int end = x;
        while (end < width && (row[end] >> 24) != 0)
            ++end;
        Join(out, x, end);
        x = end;
    }
    return out;
}

} // namespace

GlyphLine::GlyphLine(const std::vector<Placement>& glyphs)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Placement& g : glyphs)
        g.runs->ForEachRow(
            [&](int j, int l, const uint32_t*, int count)
            {
                if (count == 0)
                    return;
                left = std::min(left, g.x + l);
                right = std::max(right, g.x + l + count);
                top = std::min(top, g.y + j);
                bottom = std::max(bottom, g.y + j + 1);
            });
    // Without ink there are no stretches and no layer starts, which the drawing methods take as
    // nothing to draw.
    if (left >= right)
        return;
    const int width = right - left, height = bottom - top;
    const size_t area = static_cast<size_t>(width) * height;
    // Layer k holds each pixel's k-th inking glyph. The first layer's stretches come from the
    // glyphs' inked rows, which cover all its pixels; the rare later ones' from their pixels.
    std::vector<std::vector<uint32_t>> layers(1, std::vector<uint32_t>(area, 0u));
    std::vector<Stretches> rows(static_cast<size_t>(height));
    for (const Placement& g : glyphs)
        g.runs->ForEachRow(
            [&](int j, int l, const uint32_t* pixels, int count)
            {
                if (count == 0)
                    return;
                const int x = g.x + l - left;
                rows[static_cast<size_t>(g.y + j - top)].emplace_back(x, x + count);
                const size_t at = static_cast<size_t>(g.y + j - top) * width + x;
                uint32_t* first = layers[0].data() + at;
                for (int i = 0; i < count; ++i)
                {
                    // A pixel goes to the first layer still transparent there, so three glyphs
                    // inking one pixel land in layers 0, 1 and 2 in glyph order, and drawing the
                    // layers in turn blends them in that order. A transparent pixel never replaces
                    // ink.
                    const bool free = (first[i] >> 24) == 0;
                    if (free || (pixels[i] >> 24) == 0)
                    {
                        first[i] = free ? pixels[i] : first[i];
                        continue;
                    }
                    size_t k = 1;
                    while (k < layers.size() && (layers[k][at + i] >> 24) != 0)
                        ++k;
                    // Growing the outer vector moves the inner ones with their buffers, so first
                    // still points into layer 0.
                    if (k == layers.size())
                        layers.emplace_back(area, 0u);
                    layers[k][at + i] = pixels[i];
                }
            });

    int boundsRight = right;
    for (size_t k = 0; k < layers.size(); ++k)
    {
        mLayerStarts.push_back(Slots());
        for (int j = 0; j < height; ++j)
        {
            const uint32_t* row = layers[k].data() + static_cast<size_t>(j) * width;
            Stretches stretches;
            if (k == 0)
            {
                Stretches& inked = rows[static_cast<size_t>(j)];
                // Join needs ascending starts, which glyphs not placed from left to right would
                // break.
                if (!std::is_sorted(inked.begin(), inked.end()))
                    std::sort(inked.begin(), inked.end());
                for (const auto& [first, end] : inked)
                    Join(stretches, first, end);
            }
            else
                stretches = InkedStretches(row, width);
            for (const auto& [first, end] : stretches)
            {
                const int blocks = Blocks(end - first);
                // Slots() must be read before the pixels go in, as it gives the slot where this
                // stretch begins. Row and column are relative to the line's origin again, no
                // longer to the inked area.
                mStretches.push_back({j + top, first + left, Slots(), blocks});
                mPixels.insert(mPixels.end(), row + first, row + end);
                // Zero padding fills the last block: with kBlock 8, a stretch [3,14) takes two
                // blocks and 3 + 16 - 14 = 5 zeros. This keeps mPixels a whole number of slots.
                mPixels.resize(mPixels.size() + static_cast<size_t>(first + blocks * kBlock - end), 0u);
                // Padding can reach past the ink, and the kernels touch it too, so the bounds must
                // cover it for DrawOver's inside test.
                boundsRight = std::max(boundsRight, left + first + blocks * kBlock);
            }
        }
        // The kernels take blocks in pairs, loading both before storing either.
        if ((Slots() - mLayerStarts.back()) % 2 != 0)
        {
            // The last block is repeated, so five slots become six and the next layer starts on an
            // even slot. Both copies load the same destination, so the ink lands once.
            mPixels.resize(mPixels.size() + kBlock);
            std::copy_n(mPixels.end() - 2 * kBlock, kBlock, mPixels.end() - kBlock);
        }
    }
    mLayerStarts.push_back(Slots());
    mBounds = Rect(left, top, boundsRight - left, height);
    mAlphas.resize(mPixels.size());
    for (size_t i = 0; i < mPixels.size(); ++i)
    {
        const uint32_t p = mPixels[i];
        // Stays set only while each pixel is fully transparent or has pure white channels;
        // 0x80FFFFFF passes and 0x80FFFFFE does not.
        mWhite &= static_cast<int>((p >> 24) == 0) | static_cast<int>((p & 0xFFFFFF) == 0xFFFFFF);
        mAlphas[i] = static_cast<uint8_t>(p >> 24);
    }
    if (!mWhite)
        mAlphas = {};
    else
        BuildWhiteBlocks();
}

// Splits each stretch into double blocks and at most one single: five slots give two wide blocks
// and a narrow one at column s.col + 4 * kBlock. Both lists end their layers together, so one
// index means the same layer in either. Slots repeated for an odd layer belong to no stretch;
// EndLayer does its own pairing.
void GlyphLine::BuildWhiteBlocks()
{
    size_t layer = 0;
    for (const Stretch& s : mStretches)
    {
        for (; s.firstSlot >= mLayerStarts[layer + 1]; ++layer)
        {
            mWide.EndLayer();
            mNarrow.EndLayer();
        }
        const uint8_t* alphas = mAlphas.data() + static_cast<size_t>(s.firstSlot) * kBlock;
        int b = 0;
        for (; b + 2 <= s.slots; b += 2)
            mWide.Add(s.row, s.col + b * kBlock, alphas + b * kBlock);
        if (b < s.slots)
            mNarrow.Add(s.row, s.col + b * kBlock, alphas + b * kBlock);
    }
    for (; layer + 1 < mLayerStarts.size(); ++layer)
    {
        mWide.EndLayer();
        mNarrow.EndLayer();
    }
}

void GlyphLine::WhiteBlocks::Add(int row, int col, const uint8_t* alphas)
{
    mPlaces.emplace_back(row, col);
    mAlphas.insert(mAlphas.end(), alphas, alphas + mWidth);
}

void GlyphLine::WhiteBlocks::EndLayer()
{
    // A layer without blocks here counts as even, so nothing is repeated and back() is not called
    // on an empty list.
    if ((mPlaces.size() - static_cast<size_t>(mLayerStarts.back())) % 2 != 0)
    {
        mPlaces.push_back(mPlaces.back());
        // Not insert from itself: the copy's source would move if the vector grew.
        mAlphas.resize(mAlphas.size() + static_cast<size_t>(mWidth));
        std::copy_n(mAlphas.end() - 2 * mWidth, mWidth, mAlphas.end() - mWidth);
    }
    mLayerStarts.push_back(static_cast<int>(mPlaces.size()));
}

// Offsets are in pixels from the line's origin. A call with another pitch refills the vector, so
// use the returned pointer before asking again.
const std::ptrdiff_t* GlyphLine::WhiteBlocks::OffsetsFor(int pitch) const
{
    if (mOffsetsPitch != pitch)
    {
        mOffsets.clear();
        for (const auto& [row, col] : mPlaces)
            mOffsets.push_back(static_cast<std::ptrdiff_t>(row) * pitch + col);
        mOffsetsPitch = pitch;
    }
    return mOffsets.data();
}

const uint8_t* GlyphLine::WhiteBlocks::Alphas(size_t layer) const
{
    return mAlphas.data() + static_cast<size_t>(mLayerStarts[layer]) * mWidth;
}

size_t GlyphLine::WhiteBlocks::Bytes() const
{
    return mPlaces.capacity() * sizeof(mPlaces[0]) + mAlphas.capacity() +
           mLayerStarts.capacity() * sizeof(int) + mOffsets.capacity() * sizeof(std::ptrdiff_t);
}

size_t GlyphLine::Bytes() const
{
    return sizeof(*this) + mStretches.size() * sizeof(Stretch) + mLayerStarts.size() * sizeof(int) +
           mPixels.size() * sizeof(uint32_t) + mAlphas.size() + mOffsets.capacity() * sizeof(std::ptrdiff_t) +
           mWide.Bytes() + mNarrow.Bytes();
}

int GlyphLine::Slots() const
{
    return static_cast<int>(mPixels.size() / kBlock);
}

const std::ptrdiff_t* GlyphLine::OffsetsFor(int pitch) const
{
    if (mOffsetsPitch != pitch)
    {
        mOffsets.clear();
        for (const Stretch& s : mStretches)
        {
            // If layer 0 has three slots and a repeated fourth, the next stretch starts at slot 4
            // while only three offsets exist; this adds the missing one. The resize below does the
            // same for the last layer.
            while (static_cast<int>(mOffsets.size()) < s.firstSlot)
                mOffsets.push_back(mOffsets.back()); // an odd layer's last block again
            for (int b = 0; b < s.slots; ++b)
                mOffsets.push_back(static_cast<std::ptrdiff_t>(s.row) * pitch + s.col + b * kBlock);
        }
        mOffsets.resize(static_cast<size_t>(Slots()), mOffsets.empty() ? 0 : mOffsets.back());
        mOffsetsPitch = pitch;
    }
    return mOffsets.data();
}

// Calls f with the destination, source and pixel count of each stretch's part inside the clip, in
// layer order so that overlaps blend correctly. A stretch starting at 10 under a clip from 14
// skips four source pixels. The clip is the only bound checked, so it must lie within the picture.
template <class F>
void GlyphLine::ForEachStretchInside(uint32_t* dest, int pitch, int x, int y, const Rect& clip, F f) const
{
    for (const Stretch& s : mStretches)
    {
        const long long row = static_cast<long long>(y) + s.row, first = static_cast<long long>(x) + s.col;
        if (row < clip.mY || row >= static_cast<long long>(clip.mY) + clip.mHeight)
            continue;
        const long long left = std::max<long long>(first, clip.mX);
        const long long right =
            std::min<long long>(first + s.slots * kBlock, static_cast<long long>(clip.mX) + clip.mWidth);
        if (left < right)
            f(dest + row * pitch + left,
              mPixels.data() + static_cast<size_t>(s.firstSlot) * kBlock + (left - first),
              static_cast<int>(right - left));
    }
}

void GlyphLine::DrawOver(uint32_t* dest, int pitch, int x, int y, const Rect& clip) const
{
    const Rect& b = mBounds;
    const long long left = static_cast<long long>(x) + b.mX, top = static_cast<long long>(y) + b.mY;
    // Sums are taken in long long so that positions near the int limits cannot wrap and pass as
    // inside.
    const bool inside = left >= clip.mX && top >= clip.mY &&
                        left + b.mWidth <= static_cast<long long>(clip.mX) + clip.mWidth &&
                        top + b.mHeight <= static_cast<long long>(clip.mY) + clip.mHeight;
    if (!mWhite)
        return ForEachStretchInside(dest, pitch, x, y, clip,
                                    [](uint32_t* d, const uint32_t* s, int count)
                                    { PixelRows::BlendOver(d, s, count); });
    if (!inside)
        return DrawWhiteClipped(dest, pitch, x, y, clip);
    // Layers overlap one another, so each is drawn whole before the next; inside one no two blocks
    // overlap, so its wide blocks and its lone ones go in any order.
    uint32_t* origin = dest + static_cast<std::ptrdiff_t>(y) * pitch + x;
    const blit::PixelKernels& kernels = blit::pixel_kernels();
    const std::ptrdiff_t* wide = mWide.OffsetsFor(pitch);
    const std::ptrdiff_t* narrow = mNarrow.OffsetsFor(pitch);
    for (size_t i = 0; i + 1 < mLayerStarts.size(); ++i)
    {
        kernels.white_line_over_wide(origin, wide + mWide.First(i), mWide.Alphas(i), mWide.Count(i));
        kernels.white_line_over(origin, narrow + mNarrow.First(i), mNarrow.Alphas(i), mNarrow.Count(i));
    }
}

// Whole blocks inside the clip still go through the kernel, in runs of consecutive slots of one
// layer (no two of them overlap); only the pixels of blocks the clip cuts go one by one.
void GlyphLine::DrawWhiteClipped(uint32_t* dest, int pitch, int x, int y, const Rect& clip) const
{
    uint32_t* origin = dest + static_cast<std::ptrdiff_t>(y) * pitch + x;
    const auto kernel = blit::pixel_kernels().white_line_over;
    const std::ptrdiff_t* offsets = OffsetsFor(pitch);
    int runStart = 0, runEnd = 0;
    const auto flush = [&]
    {
        // Five waiting slots go as four through the kernel and the fifth on its own below, since
        // the kernel needs an even count.
        const int count = runEnd - runStart, pairs = count & ~1;
        if (pairs > 0)
            kernel(origin, offsets + runStart, mAlphas.data() + static_cast<size_t>(runStart) * kBlock,
                   pairs);
        if (count != pairs)
        {
            // A lone block goes as a pair of itself, which lands once.
            const std::ptrdiff_t twice[2] = {offsets[runEnd - 1], offsets[runEnd - 1]};
            uint8_t alphas[2 * kBlock];
            std::copy_n(mAlphas.data() + static_cast<size_t>(runEnd - 1) * kBlock, kBlock, alphas);
            std::copy_n(alphas, kBlock, alphas + kBlock);
            kernel(origin, twice, alphas, 2);
        }
        runStart = runEnd = 0;
    };
    // The clip in the line's own coordinates, held to what its stretches can reach.
    const auto local = [](long long v)
    { return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); };
    const int clipLeft = local(static_cast<long long>(clip.mX) - x);
    const int clipRight = local(static_cast<long long>(clip.mX) + clip.mWidth - x);
    const int clipTop = local(static_cast<long long>(clip.mY) - y);
    const int clipBottom = local(static_cast<long long>(clip.mY) + clip.mHeight - y);
    int layerEnd = mLayerStarts.empty() ? 0 : mLayerStarts[1];
    size_t layer = 1;
    for (const Stretch& s : mStretches)
    {
        // Waiting blocks must be drawn before another layer starts: it may overlap them, and a
        // pair spanning both layers would lose one blend.
        if (s.firstSlot >= layerEnd)
        {
            flush();
            while (s.firstSlot >= layerEnd)
                layerEnd = mLayerStarts[++layer];
        }
        if (s.row < clipTop || s.row >= clipBottom)
            continue;
        const int end = s.col + s.slots * kBlock;
        int whole = 0, wholeEnd = s.slots;
        if (s.col < clipLeft || end > clipRight)
        {
            const int left = std::max(s.col, clipLeft), right = std::min(end, clipRight);
            if (left >= right)
                continue;
            // Rounds the left cut up and the right cut down to whole blocks. With kBlock 8, column
            // 0, three slots and a clip of [5,20), whole is 1 and wholeEnd 2: the kernel draws
            // [8,16), and pixels 5 to 7 and 16 to 19 go singly. When the clip falls inside one
            // block, the max leaves no whole block.
            whole = (left - s.col + kBlock - 1) / kBlock;
            wholeEnd = std::max(whole, (right - s.col) / kBlock);
            const uint8_t* alphas = mAlphas.data() + static_cast<size_t>(s.firstSlot) * kBlock;
            uint32_t* pixels = origin + static_cast<std::ptrdiff_t>(s.row) * pitch;
            // Draws at once while whole blocks may still be waiting, which is harmless because
            // nothing in one layer overlaps. Zero alphas, padding included, are skipped.
            const auto one = [&](int from, int to)
            {
                for (int i = from; i < to; ++i)
                    if (const uint32_t a = alphas[i - s.col]; a != 0)
                        pixels[i] = PixelBlend::OverP(pixels[i], a << 24 | 0xFFFFFF, a);
            };
            one(left, std::min(right, s.col + whole * kBlock));
            one(std::max(left, s.col + wholeEnd * kBlock), right);
            if (whole == wholeEnd)
                continue;
        }
        // A skipped or cut stretch breaks the sequence of slots, and the kernel reads offsets and
        // alphas consecutively, so a new run starts.
        if (runEnd != s.firstSlot + whole)
        {
            flush();
            runStart = s.firstSlot + whole;
        }
        runEnd = s.firstSlot + wholeEnd;
    }
    flush();
}

// Works from mPixels for white lines too, so these must be kept even when mAlphas exists.
void GlyphLine::DrawModulated(uint32_t* dest, int pitch, int x, int y, const Rect& clip,
                              const PixelBlend::Modulation& m) const
{
    ForEachStretchInside(dest, pitch, x, y, clip,
                         [&m](uint32_t* d, const uint32_t* s, int count)
                         { PixelRows::ModulateOver(d, s, count, m); });
}

} // namespace Zest
