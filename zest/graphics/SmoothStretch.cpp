#include "zest/graphics/SmoothStretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zest
{

namespace
{
// Four channel sums per cell, blue, green, red, alpha.
struct Cell
{
    int32_t c[4] = {};

    void Add(uint32_t pixel, int32_t w)
    {
        c[0] += static_cast<int32_t>(pixel & 0xFF) * w;
        c[1] += static_cast<int32_t>((pixel >> 8) & 0xFF) * w;
        c[2] += static_cast<int32_t>((pixel >> 16) & 0xFF) * w;
        c[3] += static_cast<int32_t>(pixel >> 24) * w;
    }
    void Add(const Cell& other, int32_t w)
    {
        for (int k = 0; k < 4; ++k)
            c[k] += other.c[k] * w;
    }
};

// Where one source line (column or row) of a reduction lands: a first cell with its weight,
// and the weight of the cell after it.
struct Spread
{
    int cell;
    int32_t first;
    int32_t next;
};

// Reduction of count lines into cells: line i spans p = i·z + offset·z + 1 to p + z. Columns
// cut the span with int conversions and weigh by 257, rows with floor and 256.
std::vector<Spread> Reduce(int count, double z, double offset, double scale, bool floorRows)
{
    std::vector<Spread> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const double p = i * z + offset * z + 1;
        const double q = p + z;
        const double fp = floorRows ? std::floor(p) : static_cast<int>(p);
        const double fq = floorRows ? std::floor(q) : static_cast<int>(q);
        if (fp == fq)
            out[i] = {static_cast<int>(fp), static_cast<int32_t>(z * scale), 0};
        else
            out[i] = {static_cast<int>(fp), static_cast<int32_t>((fq - p) * scale),
                      static_cast<int32_t>((q - fq) * scale)};
    }
    return out;
}

// Enlargement: cell k (1 .. count) takes line t and the next one at weights w and total − w.
struct Blend
{
    int line;
    int32_t w;
};

std::vector<Blend> Enlarge(int count, double start, double span, double total)
{
    // Less than one source pixel spread over several cells keeps still instead of stepping
    // backwards out of the source with weights beyond the total.
    const double e = std::max(count == 1 ? span / count : (span - 1) / (count - 1), 0.0);
    std::vector<Blend> out(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
    {
        const double X = start + k * e;
        const int t = static_cast<int>(X);
        out[k] = {t, static_cast<int32_t>((1 - (X - t)) * total)};
    }
    return out;
}

template <class Read>
bool Resample(Read read, int imageWidth, int imageHeight, const RectD& sr, uint32_t* bits, int pitch,
              const Rect& cd)
{
    const int W = cd.mWidth;
    const int H = cd.mHeight;
    int x0 = static_cast<int>(std::floor(sr.mX));
    int y0 = static_cast<int>(std::floor(sr.mY));
    int cols = static_cast<int>(std::ceil(sr.mWidth + (sr.mX - x0)));
    int rows = static_cast<int>(std::ceil(sr.mHeight + (sr.mY - y0)));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    cols = std::min(cols, imageWidth - x0);
    rows = std::min(rows, imageHeight - y0);
    if (cols < 1 || rows < 1 || W < 1 || H < 1)
        return false;

    // One cell of margin on each side: destination column j is cell j + 1.
    const size_t stride = static_cast<size_t>(W) + 4;
    std::vector<Cell> across(static_cast<size_t>(rows) * stride);
    if (W <= sr.mWidth)
    {
        const std::vector<Spread> spread = Reduce(cols, W / sr.mWidth, x0 - sr.mX, 257, false);
        for (int r = 0; r < rows; ++r)
        {
            Cell* row = &across[static_cast<size_t>(r) * stride];
            for (int i = 0; i < cols; ++i)
            {
                const uint32_t pixel = read(x0 + i, y0 + r);
                row[spread[i].cell].Add(pixel, spread[i].first);
                if (spread[i].next != 0)
                    row[spread[i].cell + 1].Add(pixel, spread[i].next);
            }
        }
    }
    else
    {
        const std::vector<Blend> blend = Enlarge(W, sr.mX, sr.mWidth, 257);
        const int lastColumn = x0 + cols - 1;
        for (int r = 0; r < rows; ++r)
        {
            Cell* row = &across[static_cast<size_t>(r) * stride];
            for (int k = 0; k < W; ++k)
            {
                // The window's last column stands in for its neighbour, which then has no
                // weight, so nothing outside the source part is read.
                const int t = std::clamp(blend[k].line, x0, lastColumn);
                const int32_t wr = 257 - blend[k].w;
                row[k + 1].Add(read(t, y0 + r), blend[k].w);
                if (wr != 0)
                    row[k + 1].Add(read(std::min(t + 1, lastColumn), y0 + r), wr);
            }
        }
    }

    // Lays destination row j of cells (from its first destination column) over the pixels.
    auto emit = [&](int j, const Cell* row)
    {
        uint32_t* d = bits + static_cast<size_t>(cd.mY + j) * pitch + cd.mX;
        for (int i = 0; i < W; ++i)
        {
            const uint32_t A = static_cast<uint32_t>(row[i].c[3]) >> 16;
            if (A == 0)
                continue;
            const uint32_t dp = d[i];
            const uint32_t da = dp >> 24;
            uint32_t out = (da + (255 - da) * A / 255) << 24;
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t M = 0xFFu << (8 * k);
                const uint32_t channel = static_cast<uint32_t>(row[i].c[k]) >> 16;
                out |= ((((dp & M) * (256 - A)) >> 8) & M) + (((channel * A) >> 8) << (8 * k));
            }
            d[i] = out;
        }
    };
    auto addRow = [&](Cell* d, int from, int32_t w)
    {
        if (w == 0)
            return;
        const Cell* s = &across[static_cast<size_t>(from) * stride];
        for (size_t k = 0; k < stride; ++k)
            d[k].Add(s[k], w);
    };
    if (H <= sr.mHeight)
    {
        std::vector<Cell> cells((static_cast<size_t>(H) + 4) * stride);
        const std::vector<Spread> spread = Reduce(rows, H / sr.mHeight, y0 - sr.mY, 256, true);
        for (int i = 0; i < rows; ++i)
        {
            addRow(&cells[static_cast<size_t>(spread[i].cell) * stride], i, spread[i].first);
            if (spread[i].next != 0)
                addRow(&cells[static_cast<size_t>(spread[i].cell + 1) * stride], i, spread[i].next);
        }
        for (int j = 0; j < H; ++j)
            emit(j, &cells[static_cast<size_t>(j + 1) * stride + 1]);
    }
    else
    {
        // Each destination row mixes two rows of the first pass: worked and laid on one at a time.
        const std::vector<Blend> blend = Enlarge(H, sr.mY - static_cast<int>(sr.mY), sr.mHeight, 256);
        std::vector<Cell> row(stride);
        for (int k = 0; k < H; ++k)
        {
            const int t = std::min(blend[k].line, rows - 1);
            std::fill(row.begin(), row.end(), Cell{});
            addRow(row.data(), t, blend[k].w);
            addRow(row.data(), t + 1 < rows ? t + 1 : t, 256 - blend[k].w);
            emit(k, row.data() + 1);
        }
    }
    return true;
}
} // namespace

bool SmoothStretch::Draw(const StretchSource& source, const RectD& sr, uint32_t* bits, int pitch,
                         const Rect& dest)
{
    const auto w = static_cast<size_t>(source.width);
    if (source.indices && source.table)
        return Resample([&](int x, int y)
                        { return source.table[source.indices[static_cast<size_t>(y) * w + x]]; },
                        source.width, source.height, sr, bits, pitch, dest);
    if (!source.bits)
        return false;
    return Resample([&](int x, int y) { return source.bits[static_cast<size_t>(y) * w + x]; }, source.width,
                    source.height, sr, bits, pitch, dest);
}

} // namespace Zest
