#include "zest/graphics/SmoothStretch.h"

#include "zest/blit/PixelKernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Zest
{

namespace
{
// Four channel sums per cell, blue, green, red, alpha. Every sum is a whole number below 2^24
// (a channel times at most 257 across, times at most 256 down), which a float holds exactly,
// so the sums are the integer ones; floats multiply by a weight in one vector instruction on
// every x86-64 processor, 32-bit integers do not.
struct Cell
{
    float c[4] = {};

#if defined(__SSE2__)
    __m128 Load() const
    {
        return _mm_loadu_ps(c);
    }
    void Store(__m128 v)
    {
        _mm_storeu_ps(c, v);
    }
    static __m128 Channels(uint32_t pixel)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(pixel));
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    }
    void Add(uint32_t pixel, float w)
    {
        Store(_mm_add_ps(Load(), _mm_mul_ps(Channels(pixel), _mm_set1_ps(w))));
    }
    void Add(const Cell& other, float w)
    {
        Store(_mm_add_ps(Load(), _mm_mul_ps(other.Load(), _mm_set1_ps(w))));
    }
#else
    void Add(uint32_t pixel, float w)
    {
        for (int k = 0; k < 4; ++k)
            c[k] += static_cast<float>((pixel >> (8 * k)) & 0xFF) * w;
    }
    void Add(const Cell& other, float w)
    {
        for (int k = 0; k < 4; ++k)
            c[k] += other.c[k] * w;
    }
#endif
};
// The row kernels take cells as runs of floats.
static_assert(sizeof(Cell) == 4 * sizeof(float));

float* CellFloats(Cell* cells)
{
    return cells->c;
}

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
    const blit::PixelKernels& kernels = blit::pixel_kernels();

    // One cell of margin on each side: destination column j is cell j + 1. Source rows go
    // through the horizontal pass one at a time, as the vertical pass asks for them, so the
    // cells stay in the cache.
    const size_t stride = static_cast<size_t>(W) + 4;
    std::vector<Spread> spread;
    // The source row read once, with its last pixel repeated after it: enlarging, every
    // destination cell mixes a pixel and the next, the repeat having no weight.
    std::vector<uint32_t> line(static_cast<size_t>(cols) + 1);
    std::vector<int> left;
    std::vector<float> weights;
    if (W <= sr.mWidth)
        spread = Reduce(cols, W / sr.mWidth, x0 - sr.mX, 257, false);
    else
    {
        const std::vector<Blend> blend = Enlarge(W, sr.mX, sr.mWidth, 257);
        left.resize(static_cast<size_t>(W));
        weights.resize(static_cast<size_t>(W) * 8);
        for (int k = 0; k < W; ++k)
        {
            left[k] = std::clamp(blend[k].line, x0, x0 + cols - 1) - x0;
            std::fill_n(&weights[static_cast<size_t>(k) * 8], 4, static_cast<float>(blend[k].w));
            std::fill_n(&weights[static_cast<size_t>(k) * 8 + 4], 4, static_cast<float>(257 - blend[k].w));
        }
    }
    // Source row r of the window across into row, whose margins are zero.
    auto across = [&](int r, Cell* row)
    {
        for (int i = 0; i < cols; ++i)
            line[i] = read(x0 + i, y0 + r);
        line[cols] = line[cols - 1];
        if (spread.empty())
        {
            kernels.smooth_enlarge_row(CellFloats(row + 1), line.data(), left.data(), weights.data(), W);
            return;
        }
        // Plain pointers and a count of its own: the cells' stores may alias anything, and what
        // lies behind a reference would be read again after each.
        const Spread* to = spread.data();
        const uint32_t* pixels = line.data();
        const int count = cols;
        std::fill_n(row, stride, Cell{});
        for (int i = 0; i < count; ++i)
        {
            row[to[i].cell].Add(pixels[i], static_cast<float>(to[i].first));
            if (to[i].next != 0)
                row[to[i].cell + 1].Add(pixels[i], static_cast<float>(to[i].next));
        }
    };
    auto destRow = [&](int j) { return bits + static_cast<size_t>(cd.mY + j) * pitch + cd.mX; };

    if (H <= sr.mHeight)
    {
        std::vector<Cell> cells((static_cast<size_t>(H) + 4) * stride);
        std::vector<Cell> row(stride);
        auto addRow = [&](Cell* d, int32_t w)
        {
            if (w == 0)
                return;
            const Cell* from = row.data();
            for (size_t k = 0; k < stride; ++k)
                d[k].Add(from[k], static_cast<float>(w));
        };
        const std::vector<Spread> down = Reduce(rows, H / sr.mHeight, y0 - sr.mY, 256, true);
        for (int i = 0; i < rows; ++i)
        {
            across(i, row.data());
            addRow(&cells[static_cast<size_t>(down[i].cell) * stride], down[i].first);
            if (down[i].next != 0)
                addRow(&cells[static_cast<size_t>(down[i].cell + 1) * stride], down[i].next);
        }
        for (int j = 0; j < H; ++j)
        {
            const float* cell = CellFloats(&cells[static_cast<size_t>(j + 1) * stride + 1]);
            kernels.smooth_lay_row(destRow(j), cell, 1.0f, nullptr, 0.0f, W);
        }
        return true;
    }

    // Each destination row mixes two rows of the horizontal pass. Rows are asked for in rising
    // order, so two slots hold them: row r lives in slot r & 1 until row r + 2 needs it.
    std::vector<Cell> slots(2 * stride);
    int held[2] = {-1, -1};
    auto acrossRow = [&](int r)
    {
        Cell* slot = &slots[static_cast<size_t>(r & 1) * stride];
        if (held[r & 1] != r)
        {
            across(r, slot);
            held[r & 1] = r;
        }
        return CellFloats(slot + 1);
    };
    const std::vector<Blend> blend = Enlarge(H, sr.mY - static_cast<int>(sr.mY), sr.mHeight, 256);
    for (int k = 0; k < H; ++k)
    {
        const int t = std::clamp(blend[k].line, 0, rows - 1);
        const float* upper = acrossRow(t);
        const float* lower = acrossRow(t + 1 < rows ? t + 1 : t);
        kernels.smooth_lay_row(destRow(k), upper, static_cast<float>(blend[k].w), lower,
                               static_cast<float>(256 - blend[k].w), W);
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
