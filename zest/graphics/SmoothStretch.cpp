#include "zest/graphics/SmoothStretch.h"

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
    static Cell Of(uint32_t pixel)
    {
        Cell out;
        out.Store(Channels(pixel));
        return out;
    }
    void Add(uint32_t pixel, float w)
    {
        Store(_mm_add_ps(Load(), _mm_mul_ps(Channels(pixel), _mm_set1_ps(w))));
    }
    void Add(const Cell& other, float w)
    {
        Store(_mm_add_ps(Load(), _mm_mul_ps(other.Load(), _mm_set1_ps(w))));
    }
    // The sum of two cells by their weights.
    static Cell Mix(const Cell& a, float wa, const Cell& b, float wb)
    {
        Cell out;
        out.Store(_mm_add_ps(_mm_mul_ps(a.Load(), _mm_set1_ps(wa)), _mm_mul_ps(b.Load(), _mm_set1_ps(wb))));
        return out;
    }
#else
    static Cell Of(uint32_t pixel)
    {
        Cell out;
        for (int k = 0; k < 4; ++k)
            out.c[k] = static_cast<float>((pixel >> (8 * k)) & 0xFF);
        return out;
    }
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
    static Cell Mix(const Cell& a, float wa, const Cell& b, float wb)
    {
        Cell out;
        for (int k = 0; k < 4; ++k)
            out.c[k] = a.c[k] * wa + b.c[k] * wb;
        return out;
    }
#endif
    // A sum's top byte: the channel the cell lays on.
    uint32_t Channel(int k) const
    {
        return static_cast<uint32_t>(static_cast<int32_t>(c[k])) >> 16;
    }
};

// A cell laid over a pixel by its alpha A: each channel d·(256 − A) >> 8 plus s·A >> 8, the
// alpha da + (255 − da)·A / 255. A pixel under a clear cell stays.
uint32_t LayOn(uint32_t dp, const Cell& sums)
{
    const uint32_t A = sums.Channel(3);
    if (A == 0)
        return dp;
    const uint32_t da = dp >> 24;
    uint32_t out = (da + (255 - da) * A / 255) << 24;
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t M = 0xFFu << (8 * k);
        out |= ((((dp & M) * (256 - A)) >> 8) & M) + (((sums.Channel(k) * A) >> 8) << (8 * k));
    }
    return out;
}

#if defined(__SSE2__)
// LayOn for four pixels at once, in 16-bit lanes: every product stays below 2^16, and
// (t · 0x8081) >> 23 is t / 255 for every such t. A clear cell gives the pixel back by the same
// arithmetic, so no pixel needs a test.
inline __attribute__((always_inline)) __m128i LayOn4(__m128i d, const Cell& c0, const Cell& c1,
                                                     const Cell& c2, const Cell& c3)
{
    const __m128i zero = _mm_setzero_si128();
    auto top = [](const Cell& c) { return _mm_srli_epi32(_mm_cvttps_epi32(c.Load()), 16); };
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto half = [&](__m128i s, __m128i dp)
    {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i colour =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(dp, _mm_sub_epi16(_mm_set1_epi16(256), a)), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(s, a), 8));
        const __m128i t = _mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), dp), a);
        const __m128i alpha = _mm_add_epi16(
            dp, _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(0x8081))), 7));
        return _mm_or_si128(_mm_and_si128(alphaLanes, alpha), _mm_andnot_si128(alphaLanes, colour));
    };
    return _mm_packus_epi16(half(_mm_packs_epi32(top(c0), top(c1)), _mm_unpacklo_epi8(d, zero)),
                            half(_mm_packs_epi32(top(c2), top(c3)), _mm_unpackhi_epi8(d, zero)));
}
#endif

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
                row[spread[i].cell].Add(pixel, static_cast<float>(spread[i].first));
                if (spread[i].next != 0)
                    row[spread[i].cell + 1].Add(pixel, static_cast<float>(spread[i].next));
            }
        }
    }
    else
    {
        const std::vector<Blend> blend = Enlarge(W, sr.mX, sr.mWidth, 257);
        // Each source row is read once into cells; every destination column mixes two of them.
        // The window's last column stands in for its neighbour, which then has no weight, so
        // nothing outside the source part is read.
        std::vector<Cell> line(static_cast<size_t>(cols));
        std::vector<int> left(static_cast<size_t>(W));
        std::vector<float> wl(static_cast<size_t>(W)), wr(static_cast<size_t>(W));
        for (int k = 0; k < W; ++k)
        {
            left[k] = std::clamp(blend[k].line, x0, x0 + cols - 1) - x0;
            wl[k] = static_cast<float>(blend[k].w);
            wr[k] = static_cast<float>(257 - blend[k].w);
        }
        for (int r = 0; r < rows; ++r)
        {
            for (int i = 0; i < cols; ++i)
                line[i] = Cell::Of(read(x0 + i, y0 + r));
            Cell* row = &across[static_cast<size_t>(r) * stride];
            for (int k = 0; k < W; ++k)
            {
                const int t = left[k];
                row[k + 1] = Cell::Mix(line[t], wl[k], line[std::min(t + 1, cols - 1)], wr[k]);
            }
        }
    }

    // Lays destination row j over the pixels: cell(i) gives destination column i's cell.
    auto emit = [&](int j, auto cell)
    {
        uint32_t* d = bits + static_cast<size_t>(cd.mY + j) * pitch + cd.mX;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= W; i += 4)
        {
            auto* at = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(at, LayOn4(_mm_loadu_si128(at), cell(i), cell(i + 1), cell(i + 2), cell(i + 3)));
        }
#endif
        for (; i < W; ++i)
            d[i] = LayOn(d[i], cell(i));
    };
    auto addRow = [&](Cell* d, int from, int32_t w)
    {
        if (w == 0)
            return;
        const Cell* s = &across[static_cast<size_t>(from) * stride];
        for (size_t k = 0; k < stride; ++k)
            d[k].Add(s[k], static_cast<float>(w));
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
        {
            const Cell* row = &cells[static_cast<size_t>(j + 1) * stride + 1];
            emit(j, [row](int i) { return row[i]; });
        }
    }
    else
    {
        // Each destination row mixes two rows of the first pass, cell by cell as it is laid on.
        const std::vector<Blend> blend = Enlarge(H, sr.mY - static_cast<int>(sr.mY), sr.mHeight, 256);
        for (int k = 0; k < H; ++k)
        {
            const int t = std::min(blend[k].line, rows - 1);
            const Cell* upper = &across[static_cast<size_t>(t) * stride + 1];
            const Cell* lower = &across[static_cast<size_t>(t + 1 < rows ? t + 1 : t) * stride + 1];
            const auto wu = static_cast<float>(blend[k].w);
            const auto wl = static_cast<float>(256 - blend[k].w);
            emit(k, [=](int i) { return Cell::Mix(upper[i], wu, lower[i], wl); });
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
