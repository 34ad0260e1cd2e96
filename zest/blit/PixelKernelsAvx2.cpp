// Built with AVX2 enabled and run only where the processor has it. Everything this file
// compiles from headers has internal linkage, so no wide copy of a shared function can be
// lent to code that runs on processors without AVX2.
#include "zest/blit/PixelKernels.h"

#if defined(__AVX2__)
#include "zest/blit/PixelRowKernels.h"
#include "zest/blit/SmoothRowKernels.h"

#include <algorithm>
#include <cstddef>
#include <immintrin.h>
#endif

namespace Zest::blit
{
#if defined(__AVX2__)
namespace
{
using PixelRows::Avx2;
using PixelRows::Sse2;

int Fill(uint32_t* d, int count, uint32_t color)
{
    const int i = PixelRows::FillBlocks<Avx2>(d, count, color);
    return i + PixelRows::FillBlocks<Sse2>(d + i, count - i, color);
}

int FillOverOpaque(uint32_t* d, int count, uint32_t color, uint32_t a)
{
    const int i = PixelRows::FillOverOpaqueBlocks<Avx2>(d, count, color, a);
    return i + PixelRows::FillOverOpaqueBlocks<Sse2>(d + i, count - i, color, a);
}

void BlendOverOpaque(uint32_t* d, const uint32_t* s, int count)
{
    PixelRows::BlendOverOpaqueRow<Avx2>(d, s, count);
}

void BlendOver(uint32_t* d, const uint32_t* s, int count)
{
    if (count >= Avx2::PIXELS)
        PixelRows::BlendOverRow<Avx2>(d, s, count);
    else
        PixelRows::BlendOverRow<Sse2>(d, s, count);
}

// Text draws a glyph at a time, a few pixels a row: no call is made per row, and a row narrower
// than the narrow block is one masked wide block rather than pixels one at a time.
void BlendOverRows(uint32_t* d, int dPitch, const uint32_t* s, const uint8_t* runs, int sPitch, int width,
                   int height)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int j = 0; j < height; ++j, d += dPitch, s += sPitch, runs += sPitch)
    {
        const int skip = s[0] >> 24 == 0 ? std::min<int>(runs[0], width) : 0;
        const int count = width - skip;
        uint32_t* dr = d + skip;
        const uint32_t* sr = s + skip;
        if (count > Avx2::PIXELS)
            PixelRows::BlendOverRow<Avx2>(dr, sr, count);
        else if (count > 0)
        {
            // Lanes past the row load as clear pixels and are never stored.
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes);
            const __m256i sp = _mm256_maskload_epi32(reinterpret_cast<const int*>(sr), mask);
            const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(dr), mask);
            __m256i v;
            if (PixelRows::BlendOverValues<Avx2>(dp, sp, v))
                _mm256_maskstore_epi32(reinterpret_cast<int*>(dr), mask, v);
        }
    }
}

// Two blocks of a glyph share a wide register, wherever they lie: a narrow glyph's rows are one
// block each.
void GlyphOver(uint32_t* d, int dPitch, const uint32_t* pixels, const GlyphBlock* blocks, int count)
{
    auto at = [&](int k) { return d + static_cast<std::ptrdiff_t>(blocks[k].row) * dPitch + blocks[k].col; };
    int k = 0;
    for (; k + 2 <= count; k += 2)
    {
        const __m256i sp = Avx2::Load(pixels + k * kGlyphBlock);
        if (Avx2::AllEqual32(Avx2::Shr32(sp), Avx2::Zero()))
            continue;
        uint32_t* lo = at(k);
        uint32_t* hi = at(k + 1);
        const __m256i dp =
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(hi), reinterpret_cast<const __m128i*>(lo));
        __m256i v;
        PixelRows::BlendOverValues<Avx2, true>(dp, sp, v);
        _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(hi), reinterpret_cast<__m128i*>(lo), v);
    }
    PixelRows::GlyphOverBlocks(d, dPitch, pixels + k * kGlyphBlock, blocks + k, count - k);
}

// The two blocks of a pair share a register, loaded before either is stored, so a block repeated
// in its pair lands once.
void WhiteLineOver(uint32_t* d, const std::ptrdiff_t* offsets, const uint8_t* alphas, int count)
{
    static_assert(2 * kGlyphLineBlock == Avx2::PIXELS);
    for (int k = 0; k < count; k += 2)
    {
        auto* lo = reinterpret_cast<__m128i*>(d + offsets[k]);
        auto* hi = reinterpret_cast<__m128i*>(d + offsets[k + 1]);
        const __m256i sa = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alphas + k * kGlyphLineBlock)));
        _mm256_storeu2_m128i(hi, lo, PixelRows::WhiteOverValues<Avx2>(_mm256_loadu2_m128i(hi, lo), sa));
    }
}

// A wide block fills a register; both of a pair are loaded before either is stored.
void WhiteLineOverWide(uint32_t* d, const std::ptrdiff_t* offsets, const uint8_t* alphas, int count)
{
    static_assert(kGlyphLineWideBlock == Avx2::PIXELS);
    const auto weights = [&](int k)
    {
        return _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alphas + k * kGlyphLineWideBlock)));
    };
    for (int k = 0; k < count; k += 2)
    {
        uint32_t* lo = d + offsets[k];
        uint32_t* hi = d + offsets[k + 1];
        const __m256i first = PixelRows::WhiteOverValues<Avx2>(Avx2::Load(lo), weights(k));
        const __m256i second = PixelRows::WhiteOverValues<Avx2>(Avx2::Load(hi), weights(k + 1));
        Avx2::Store(lo, first);
        Avx2::Store(hi, second);
    }
}

int ModulateOverOpaque(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m)
{
    const int i = PixelRows::ModulateOverOpaqueBlocks<Avx2>(d, s, count, m);
    return i + PixelRows::ModulateOverOpaqueBlocks<Sse2>(d + i, s + i, count - i, m);
}

void OverNativeKeyed(uint32_t* d, const uint32_t* n, int count)
{
    int i = PixelRows::OverNativeKeyedBlocks<Avx2>(d, n, count);
    i += PixelRows::OverNativeKeyedBlocks<Sse2>(d + i, n + i, count - i);
    for (; i < count; ++i)
        d[i] = PixelRows::OverNativeKeyedPixel(d[i], n[i]);
}

void OverNativeKeyedPicked(uint32_t* d, const uint32_t* row, const int* columns, int count)
{
    int i = PixelRows::OverNativeKeyedBlocks<Avx2>(d, row, columns, count);
    i += PixelRows::OverNativeKeyedBlocks<Sse2>(d + i, row, columns + i, count - i);
    for (; i < count; ++i)
        d[i] = PixelRows::OverNativeKeyedPixel(d[i], row[columns[i]]);
}

// The rotated blends eight pixels at a time in 32-bit lanes, every step as the per-pixel kernels
// take it (RotatedKernels.h): the sample's alpha-weighted sums, then the blend. Every value fits
// its lane.
__m256i Set(uint32_t x)
{
    return _mm256_set1_epi32(static_cast<int>(x));
}

__m256i Channel(__m256i c, int shift)
{
    return _mm256_and_si256(_mm256_srli_epi32(c, shift), Set(0xFF));
}

// The channel sums and total weight of eight samples.
struct Sums8
{
    __m256i red, green, blue, total;
};

// Steps through a span's samples a block at a time.
class Sampler8
{
public:
    explicit Sampler8(const RotatedOverSpan& s)
        : s_(s), u_(Start(s.u, s.du)), v_(Start(s.v, s.dv)), du8_(Set(static_cast<uint32_t>(s.du) * 8)),
          dv8_(Set(static_cast<uint32_t>(s.dv) * 8))
    {
    }

    // The next block's sums; lanes from count on (count below 8 ends a span) sample nothing and
    // weigh nothing.
    Sums8 Next(int count)
    {
        const __m256i at = _mm256_add_epi32(
            _mm256_mullo_epi32(_mm256_srai_epi32(v_, 16), Set(static_cast<uint32_t>(s_.stride))),
            _mm256_srai_epi32(u_, 16));
        __m256i c[4];
        Corners(at, count, c);
        const __m256i one = Set(1);
        const __m256i fu = _mm256_add_epi32(_mm256_and_si256(u_, Set(0xFFFE)), one);
        const __m256i fv = _mm256_add_epi32(_mm256_and_si256(v_, Set(0xFFFE)), one);
        const __m256i gu = _mm256_sub_epi32(Set(0x10000), fu);
        const __m256i gv = _mm256_sub_epi32(Set(0x10000), fv);
        const __m256i x[4] = {gu, fu, gu, fu};
        const __m256i y[4] = {gv, gv, fv, fv};
        Sums8 out{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                  _mm256_setzero_si256()};
        for (int k = 0; k < 4; ++k)
        {
            __m256i w =
                _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(c[k], 24),
                                                     _mm256_srli_epi32(_mm256_mullo_epi32(x[k], y[k]), 16)),
                                  16);
            if (s_.scale != 256)
                w = _mm256_srli_epi32(_mm256_mullo_epi32(w, Set(s_.scale)), 8);
            out.total = _mm256_add_epi32(out.total, w);
            out.red = _mm256_add_epi32(out.red, _mm256_mullo_epi32(Channel(c[k], 16), w));
            out.green = _mm256_add_epi32(out.green, _mm256_mullo_epi32(Channel(c[k], 8), w));
            out.blue = _mm256_add_epi32(out.blue, _mm256_mullo_epi32(Channel(c[k], 0), w));
        }
        u_ = _mm256_add_epi32(u_, du8_);
        v_ = _mm256_add_epi32(v_, dv8_);
        return out;
    }

private:
    static __m256i Start(int32_t p, int32_t d)
    {
        return _mm256_add_epi32(
            Set(static_cast<uint32_t>(p)),
            _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), Set(static_cast<uint32_t>(d))));
    }

    // The pixel at each index, the one right of it, below it and below right; clear past count.
    void Corners(__m256i at, int count, __m256i (&c)[4]) const
    {
        if (!s_.indices)
        {
            const auto* first = reinterpret_cast<const int*>(s_.first);
            const auto* below = reinterpret_cast<const int*>(s_.first + s_.stride);
            const __m256i zero = _mm256_setzero_si256();
            const __m256i live = _mm256_cmpgt_epi32(Set(static_cast<uint32_t>(count)),
                                                    _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            c[0] = _mm256_mask_i32gather_epi32(zero, first, at, live, 4);
            c[1] = _mm256_mask_i32gather_epi32(zero, first + 1, at, live, 4);
            c[2] = _mm256_mask_i32gather_epi32(zero, below, at, live, 4);
            c[3] = _mm256_mask_i32gather_epi32(zero, below + 1, at, live, 4);
            return;
        }
        // Index bytes have no gather of their own: the corners through the table one by one.
        alignas(32) int32_t where[8];
        alignas(32) uint32_t corners[4][8] = {};
        _mm256_store_si256(reinterpret_cast<__m256i*>(where), at);
        for (int k = 0; k < count; ++k)
        {
            const uint8_t* p = s_.indices + where[k];
            corners[0][k] = s_.table[p[0]];
            corners[1][k] = s_.table[p[1]];
            corners[2][k] = s_.table[p[s_.stride]];
            corners[3][k] = s_.table[p[s_.stride + 1]];
        }
        for (int k = 0; k < 4; ++k)
            c[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(corners[k]));
    }

    const RotatedOverSpan& s_;
    __m256i u_, v_, du8_, dv8_;
};

// (n · ceil(2^25 / a)) >> 25 in each lane, through the even and the odd lanes' 64-bit products.
__m256i Divide(__m256i n, __m256i reciprocal)
{
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(n, reciprocal), 25);
    const __m256i odd =
        _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(n, 32), _mm256_srli_epi64(reciprocal, 32)), 25);
    return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

// Draw mode 0: the opaque, clear or divided over blend under a colour.
int RotatedOverBlocks(uint32_t* d, int count, const RotatedOverSpan& s)
{
    auto mul = [](__m256i a, __m256i b) { return _mm256_mullo_epi32(a, b); };
    auto add = [](__m256i a, __m256i b) { return _mm256_add_epi32(a, b); };
    auto sub = [](__m256i a, __m256i b) { return _mm256_sub_epi32(a, b); };
    auto keep = [](__m256i a, uint32_t mask) { return _mm256_and_si256(a, Set(mask)); };
    Sampler8 sampler(s);
    for (int i = 0; i < count; i += 8)
    {
        const int n = std::min(8, count - i);
        const __m256i live =
            _mm256_cmpgt_epi32(Set(static_cast<uint32_t>(n)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const Sums8 sums = sampler.Next(n);
        // R, G and B where the per-pixel kernel has them: bytes 3, 2 and 1.
        __m256i R, G, B;
        if (s.white)
        {
            R = keep(_mm256_slli_epi32(sums.red, 16), 0xFF000000);
            G = keep(_mm256_slli_epi32(sums.green, 8), 0xFF0000);
            B = keep(sums.blue, 0xFF00);
        }
        else
        {
            R = keep(mul(_mm256_slli_epi32(sums.red, 8), Set(s.red + 1)), 0xFF000000);
            G = _mm256_srli_epi32(
                keep(mul(keep(_mm256_slli_epi32(sums.green, 8), 0xFF0000), Set(s.green + 1)), 0xFF000000), 8);
            B = _mm256_srli_epi32(keep(mul(keep(sums.blue, 0xFF00), Set(s.blue + 1)), 0xFF0000), 8);
        }
        const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), live);
        const __m256i opaque =
            _mm256_or_si256(_mm256_or_si256(Set(0xFF000000), _mm256_srli_epi32(R, 8)),
                            _mm256_or_si256(_mm256_srli_epi32(G, 8), _mm256_srli_epi32(B, 8)));
        const __m256i da = _mm256_srli_epi32(dp, 24);
        const __m256i kept = sub(Set(256), sums.total);
        const __m256i A = sub(Set(256), _mm256_srli_epi32(mul(kept, sub(Set(256), da)), 8));
        auto scaled = [&](int shift) { return mul(kept, _mm256_srli_epi32(mul(Channel(dp, shift), da), 8)); };
        const __m256i red = keep(add(scaled(16), _mm256_srli_epi32(R, 16)), 0xFFFF);
        const __m256i green = add(scaled(8), _mm256_srli_epi32(G, 8));
        const __m256i blue = add(scaled(0), B);
        const __m256i reciprocal = _mm256_i32gather_epi32(reinterpret_cast<const int*>(s.reciprocals), A, 4);
        const __m256i blended =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(sub(A, Set(1)), 24),
                                            _mm256_slli_epi32(keep(Divide(red, reciprocal), 0xFF), 16)),
                            _mm256_or_si256(_mm256_slli_epi32(keep(Divide(green, reciprocal), 0xFF), 8),
                                            keep(Divide(blue, reciprocal), 0xFF)));
        const __m256i isOpaque = _mm256_cmpgt_epi32(sums.total, Set(250));
        const __m256i isClear = _mm256_cmpeq_epi32(sums.total, _mm256_setzero_si256());
        _mm256_maskstore_epi32(
            reinterpret_cast<int*>(d + i), live,
            _mm256_blendv_epi8(_mm256_blendv_epi8(blended, opaque, isOpaque), dp, isClear));
    }
    return count;
}

// Every other draw mode: each channel's addition saturated through the table; the alpha stays.
int RotatedAddBlocks(uint32_t* d, int count, const RotatedOverSpan& s)
{
    Sampler8 sampler(s);
    for (int i = 0; i < count; i += 8)
    {
        const int n = std::min(8, count - i);
        const Sums8 sums = sampler.Next(n);
        __m256i r, g, b;
        if (s.white)
        {
            r = _mm256_srli_epi32(sums.red, 8);
            g = _mm256_srli_epi32(sums.green, 8);
            b = _mm256_srli_epi32(sums.blue, 8);
        }
        else
        {
            r = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(sums.red, 8), Set(s.red)), 8);
            g = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_slli_epi32(sums.green, 8), Set(s.green)), 24);
            b = _mm256_srli_epi32(_mm256_mullo_epi32(sums.blue, Set(s.blue)), 16);
        }
        if (s.saturate_clamps)
        {
            // Each addend is at most 255, so a byte-wise saturating add is the table; a sample of no
            // weight adds nothing, and the alpha byte adds nothing.
            const __m256i live =
                _mm256_cmpgt_epi32(Set(static_cast<uint32_t>(n)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            const __m256i addend =
                _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)), b);
            const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), live);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), live, _mm256_adds_epu8(dp, addend));
            continue;
        }
        alignas(32) uint32_t add[3][8], total[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(add[0]), r);
        _mm256_store_si256(reinterpret_cast<__m256i*>(add[1]), g);
        _mm256_store_si256(reinterpret_cast<__m256i*>(add[2]), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(total), sums.total);
        for (int k = 0; k < n; ++k)
        {
            const uint32_t p = d[i + k];
            if (total[k] != 0)
                d[i + k] = (p & 0xFF000000) |
                           static_cast<uint32_t>(s.saturate[((p >> 16) & 0xFF) + add[0][k]]) << 16 |
                           static_cast<uint32_t>(s.saturate[((p >> 8) & 0xFF) + add[1][k]]) << 8 |
                           s.saturate[(p & 0xFF) + add[2][k]];
        }
    }
    return count;
}

int BlendPaired(uint32_t* d, const uint32_t* s, int count)
{
    const __m256i rb_mask = _mm256_set1_epi32(0xFF00FF);
    const __m256i g_mask = _mm256_set1_epi32(0xFF00);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        __m256i* dp = reinterpret_cast<__m256i*>(d + i);
        const __m256i dv = _mm256_loadu_si256(dp);
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i a = _mm256_srli_epi32(sv, 24);
        // Eight transparent pixels keep their colour: no products needed.
        if (_mm256_testz_si256(sv, _mm256_set1_epi32(static_cast<int>(0xFF000000u))))
        {
            _mm256_storeu_si256(dp, _mm256_and_si256(dv, colour));
            continue;
        }
        // a in both 16-bit halves: x · a wraps in 32 bits as xh · a · 2^16 + xl · a.
        const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        auto part = [&](__m256i mask)
        {
            const __m256i dm = _mm256_and_si256(dv, mask);
            const __m256i diff = _mm256_sub_epi32(_mm256_and_si256(sv, mask), dm);
            const __m256i product = _mm256_add_epi32(_mm256_mullo_epi16(diff, a2),
                                                     _mm256_slli_epi32(_mm256_mulhi_epu16(diff, a2), 16));
            return _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(product, 8), dm), mask);
        };
        _mm256_storeu_si256(dp, _mm256_or_si256(part(rb_mask), part(g_mask)));
    }
    return i;
}

constexpr PixelKernels kAvx2{"avx2",
                             Fill,
                             FillOverOpaque,
                             BlendOverOpaque,
                             BlendOver,
                             BlendOverRows,
                             GlyphOver,
                             WhiteLineOver,
                             WhiteLineOverWide,
                             BlendPaired,
                             ModulateOverOpaque,
                             OverNativeKeyed,
                             OverNativeKeyedPicked,
                             RotatedOverBlocks,
                             RotatedAddBlocks,
                             SmoothRows::EnlargeRowAvx2,
                             SmoothRows::LayRowAvx2};
} // namespace

const PixelKernels* avx2_kernels()
{
    return &kAvx2;
}
#else
const PixelKernels* avx2_kernels()
{
    return nullptr;
}
#endif

} // namespace Zest::blit
