#pragma once

// The row kernels of the smooth stretch, over cells of four float channel sums (blue, green,
// red, alpha). Every sum is a whole number below 2^24, which a float holds exactly, so these
// give the integer results. Everything here has internal linkage, as in PixelRowKernels.h.

#include <cstdint>

#if defined(__SSE2__)
#include "zest/blit/PixelRowKernels.h"

#include <immintrin.h>
#endif

namespace Zest::SmoothRows
{
namespace
{

// A sum's top byte: the channel the cell lays on.
inline uint32_t Top(float sum)
{
    return static_cast<uint32_t>(static_cast<int32_t>(sum)) >> 16;
}

// A cell laid over a pixel by its alpha A: each channel d·(256 − A) >> 8 plus s·A >> 8, the
// alpha da + (255 − da)·A / 255. A pixel under a clear cell stays.
inline uint32_t LayOn(uint32_t dp, const float* cell)
{
    const uint32_t A = Top(cell[3]);
    if (A == 0)
        return dp;
    const uint32_t da = dp >> 24;
    uint32_t out = (da + (255 - da) * A / 255) << 24;
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t M = 0xFFu << (8 * k);
        out |= ((((dp & M) * (256 - A)) >> 8) & M) + (((Top(cell[k]) * A) >> 8) << (8 * k));
    }
    return out;
}

// The pixels left over by a vector loop, one mixed cell at a time.
inline void LayRowScalar(uint32_t* d, const float* upper, float wu, const float* lower, float wl, int count)
{
    for (int i = 0; i < count; ++i)
    {
        float cell[4];
        for (int k = 0; k < 4; ++k)
            cell[k] = lower ? upper[4 * i + k] * wu + lower[4 * i + k] * wl : upper[4 * i + k];
        d[i] = LayOn(d[i], cell);
    }
}

inline void EnlargeRowScalar(float* out, const uint32_t* pixels, const int* left, const float* weights,
                             int count)
{
    for (int k = 0; k < count; ++k)
    {
        const uint32_t a = pixels[left[k]];
        const uint32_t b = pixels[left[k] + 1];
        for (int c = 0; c < 4; ++c)
            out[4 * k + c] = static_cast<float>((a >> (8 * c)) & 0xFF) * weights[8 * k] +
                             static_cast<float>((b >> (8 * c)) & 0xFF) * weights[8 * k + 4];
    }
}

#if defined(__SSE2__)
// One 16-bit half of the lay-on: s the cells' top bytes, dp the pixels, two pixels a half.
// Every product stays below 2^16, and (t · 0x8081) >> 23 is t / 255 for every such t. A clear
// cell gives the pixel back by the same arithmetic, so no pixel needs a test.
template <class T>
inline __attribute__((always_inline)) typename T::V LayOnHalf(typename T::V s, typename T::V dp)
{
    using V = typename T::V;
    const V a = T::BroadcastLane3(s);
    const V colour = T::Add16(T::Shr16(T::Mul16(dp, T::Sub16(T::Set16(256), a))), T::Shr16(T::Mul16(s, a)));
    const V t = T::Mul16(T::Sub16(T::Set16(255), dp), a);
    const V alpha = T::Add16(dp, T::Shr16By7(T::MulHi16(t, T::Set16(0x8081))));
    const V alphaLanes = T::Set64(static_cast<long long>(0xFFFF000000000000ull));
    return T::Or(T::And(alphaLanes, alpha), T::AndNot(alphaLanes, colour));
}

// The top bytes of a mixed cell, in four 32-bit lanes.
template <bool Mixed> inline __m128i Tops4(const float* upper, __m128 wu, const float* lower, __m128 wl)
{
    __m128 m = _mm_loadu_ps(upper);
    if constexpr (Mixed)
        m = _mm_add_ps(_mm_mul_ps(m, wu), _mm_mul_ps(_mm_loadu_ps(lower), wl));
    return _mm_srli_epi32(_mm_cvttps_epi32(m), 16);
}

// The top bytes of a block of mixed cells in 16-bit lanes, lo and hi in the order the block's
// pixels unpack to; one for each register width.
template <class T> struct CellTops;

template <> struct CellTops<PixelRows::Sse2>
{
    template <bool Mixed>
    static void Of(const float* u, float wu, const float* l, float wl, __m128i& lo, __m128i& hi)
    {
        const __m128 vu = _mm_set1_ps(wu);
        const __m128 vl = _mm_set1_ps(wl);
        lo = _mm_packs_epi32(Tops4<Mixed>(u, vu, l, vl), Tops4<Mixed>(u + 4, vu, l + 4, vl));
        hi = _mm_packs_epi32(Tops4<Mixed>(u + 8, vu, l + 8, vl), Tops4<Mixed>(u + 12, vu, l + 12, vl));
    }
};

// The lay-on over whole blocks, mixing two rows of cells or (Mixed false) laying the upper cells
// on as they are; returns how many pixels it did.
template <class T, bool Mixed>
int LayBlocks(uint32_t* d, const float* upper, float wu, const float* lower, float wl, int count)
{
    using V = typename T::V;
    const V zero = T::Zero();
    int i = 0;
    for (; i + T::PIXELS <= count; i += T::PIXELS)
    {
        V lo, hi;
        CellTops<T>::template Of<Mixed>(upper + 4 * i, wu, Mixed ? lower + 4 * i : nullptr, wl, lo, hi);
        const V dp = T::Load(d + i);
        T::Store(d + i, T::Pack16(LayOnHalf<T>(lo, T::Lo8(dp, zero)), LayOnHalf<T>(hi, T::Hi8(dp, zero))));
    }
    return i;
}

template <class T>
int LayBlocks(uint32_t* d, const float* upper, float wu, const float* lower, float wl, int count)
{
    return lower ? LayBlocks<T, true>(d, upper, wu, lower, wl, count)
                 : LayBlocks<T, false>(d, upper, wu, lower, wl, count);
}

// The lower row from pixel i on, none when there is none.
inline const float* From(const float* lower, int i)
{
    return lower ? lower + 4 * i : nullptr;
}

inline void LayRowSse2(uint32_t* d, const float* upper, float wu, const float* lower, float wl, int count)
{
    const int i = LayBlocks<PixelRows::Sse2>(d, upper, wu, lower, wl, count);
    LayRowScalar(d + i, upper + 4 * i, wu, From(lower, i), wl, count - i);
}

// A pixel's four channels as floats.
inline __m128 Channels4(uint32_t pixel)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(pixel));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

inline void EnlargeRowSse2(float* out, const uint32_t* pixels, const int* left, const float* weights,
                           int count)
{
    for (int k = 0; k < count; ++k)
    {
        const uint32_t* p = pixels + left[k];
        const __m128 m = _mm_add_ps(_mm_mul_ps(Channels4(p[0]), _mm_loadu_ps(weights + 8 * k)),
                                    _mm_mul_ps(Channels4(p[1]), _mm_loadu_ps(weights + 8 * k + 4)));
        _mm_storeu_ps(out + 4 * k, m);
    }
}
#endif

#if defined(__AVX2__)

// The top bytes of two mixed cells, in eight 32-bit lanes.
template <bool Mixed> inline __m256i Tops8(const float* upper, __m256 wu, const float* lower, __m256 wl)
{
    __m256 m = _mm256_loadu_ps(upper);
    if constexpr (Mixed)
        m = _mm256_add_ps(_mm256_mul_ps(m, wu), _mm256_mul_ps(_mm256_loadu_ps(lower), wl));
    return _mm256_srli_epi32(_mm256_cvttps_epi32(m), 16);
}

template <> struct CellTops<PixelRows::Avx2>
{
    template <bool Mixed>
    static void Of(const float* u, float wu, const float* l, float wl, __m256i& lo, __m256i& hi)
    {
        const __m256 vu = _mm256_set1_ps(wu);
        const __m256 vl = _mm256_set1_ps(wl);
        // Packing works inside 128-bit lanes: cells 0, 4 | 1, 5 come out, and the quadword
        // permute puts them as 0, 1 | 4, 5, where the unpacked pixels lie.
        lo = _mm256_permute4x64_epi64(
            _mm256_packs_epi32(Tops8<Mixed>(u, vu, l, vl), Tops8<Mixed>(u + 16, vu, l + 16, vl)), 0xD8);
        hi = _mm256_permute4x64_epi64(
            _mm256_packs_epi32(Tops8<Mixed>(u + 8, vu, l + 8, vl), Tops8<Mixed>(u + 24, vu, l + 24, vl)),
            0xD8);
    }
};

inline void LayRowAvx2(uint32_t* d, const float* upper, float wu, const float* lower, float wl, int count)
{
    int i = LayBlocks<PixelRows::Avx2>(d, upper, wu, lower, wl, count);
    i += LayBlocks<PixelRows::Sse2>(d + i, upper + 4 * i, wu, From(lower, i), wl, count - i);
    LayRowScalar(d + i, upper + 4 * i, wu, From(lower, i), wl, count - i);
}

inline void EnlargeRowAvx2(float* out, const uint32_t* pixels, const int* left, const float* weights,
                           int count)
{
    // A pixel and its neighbour lie side by side: their eight channels in one wide product, then
    // its halves summed.
    for (int k = 0; k < count; ++k)
    {
        const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + left[k]));
        const __m256 p =
            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(two)), _mm256_loadu_ps(weights + 8 * k));
        _mm_storeu_ps(out + 4 * k, _mm_add_ps(_mm256_castps256_ps128(p), _mm256_extractf128_ps(p, 1)));
    }
}
#endif

} // namespace
} // namespace Zest::SmoothRows
