// Built with AVX-512 enabled and run only where the processor has it; like the AVX2 file, it
// lends no wide copy of a shared function to code that runs without it.
#include "zest/blit/PixelKernels.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)
#include "zest/blit/PixelRowKernels.h"

#include <immintrin.h>
#endif

namespace Zest::blit
{
#if defined(__AVX512F__) && defined(__AVX512BW__)
namespace
{

// Two pairs of blocks a step, all four loaded before any is stored; a last lone pair goes as the
// AVX2 kernel takes it.
void WhiteLineOver(uint32_t* d, const std::ptrdiff_t* offsets, const uint8_t* alphas, int count)
{
    static_assert(kGlyphLineBlock == 4);
    auto block = [&](int k) { return reinterpret_cast<__m128i*>(d + offsets[k]); };
    int k = 0;
    for (; k + 4 <= count; k += 4)
    {
        __m512i dp = _mm512_castsi128_si512(_mm_loadu_si128(block(k)));
        dp = _mm512_inserti32x4(dp, _mm_loadu_si128(block(k + 1)), 1);
        dp = _mm512_inserti32x4(dp, _mm_loadu_si128(block(k + 2)), 2);
        dp = _mm512_inserti32x4(dp, _mm_loadu_si128(block(k + 3)), 3);
        const __m512i v = PixelRows::WhiteOverValues<PixelRows::Avx512>(
            dp, _mm512_cvtepu8_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(alphas + k * kGlyphLineBlock))));
        _mm_storeu_si128(block(k), _mm512_castsi512_si128(v));
        _mm_storeu_si128(block(k + 1), _mm512_extracti32x4_epi32(v, 1));
        _mm_storeu_si128(block(k + 2), _mm512_extracti32x4_epi32(v, 2));
        _mm_storeu_si128(block(k + 3), _mm512_extracti32x4_epi32(v, 3));
    }
    if (k < count)
        avx2_kernels()->white_line_over(d, offsets + k, alphas + k * kGlyphLineBlock, count - k);
}

// A pair of wide blocks a step, one load and one store each.
void WhiteLineOverWide(uint32_t* d, const std::ptrdiff_t* offsets, const uint8_t* alphas, int count)
{
    static_assert(2 * kGlyphLineWideBlock == PixelRows::Avx512::PIXELS);
    for (int k = 0; k < count; k += 2)
    {
        auto* lo = reinterpret_cast<__m256i*>(d + offsets[k]);
        auto* hi = reinterpret_cast<__m256i*>(d + offsets[k + 1]);
        const __m512i dp =
            _mm512_inserti64x4(_mm512_castsi256_si512(_mm256_loadu_si256(lo)), _mm256_loadu_si256(hi), 1);
        const __m512i v = PixelRows::WhiteOverValues<PixelRows::Avx512>(
            dp, _mm512_cvtepu8_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(alphas + k * kGlyphLineWideBlock))));
        _mm256_storeu_si256(lo, _mm512_castsi512_si256(v));
        _mm256_storeu_si256(hi, _mm512_extracti64x4_epi64(v, 1));
    }
}

} // namespace

const PixelKernels* avx512_kernels()
{
    // The AVX2 set with the kernels that gain from the wider registers.
    static const PixelKernels kernels = []
    {
        PixelKernels k = *avx2_kernels();
        k.name = "avx512";
        k.white_line_over = WhiteLineOver;
        k.white_line_over_wide = WhiteLineOverWide;
        return k;
    }();
    return &kernels;
}
#else
const PixelKernels* avx512_kernels()
{
    return nullptr;
}
#endif

} // namespace Zest::blit
