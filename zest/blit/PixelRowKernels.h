#pragma once

// The vector body of the row kernels, written once over a register width. Everything here has
// internal linkage, so a source compiled for a wider instruction set gets its own copies and
// never lends them to code that may run without that set.

#include "zest/blit/PixelBlend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <immintrin.h>

namespace Zest::PixelRows
{
namespace
{

struct Sse2
{
    using V = __m128i;
    static constexpr int PIXELS = 4;
    static V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V Zero() { return _mm_setzero_si128(); }
    static V Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static V Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static V Set64(long long v) { return _mm_set1_epi64x(v); }
    static V Lo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
    static V Hi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
    static V Lo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V Lo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
    static V Hi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
    static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V Shr16(V a) { return _mm_srli_epi16(a, 8); }
    static V Shr16By7(V a) { return _mm_srli_epi16(a, 7); }
    // The fourth 16-bit lane of each group of four (a pixel's alpha, widened) into all four.
    static V BroadcastLane3(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static V Shl16(V a) { return _mm_slli_epi16(a, 8); }
    static V Shl32By16(V a) { return _mm_slli_epi32(a, 16); }
    static V Shl32By24(V a) { return _mm_slli_epi32(a, 24); }
    static V MulHi16(V a, V b) { return _mm_mulhi_epu16(a, b); }
    // n / max(q, 1) rounded down, for 32-bit lanes below 2^16: the float quotient of such
    // integers truncates to the integer one exactly.
    static V Quotient(V n, V q)
    {
        const __m128 fq = _mm_max_ps(_mm_cvtepi32_ps(q), _mm_set1_ps(1.0f));
        return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), fq));
    }
    // Quotient in both 16-bit halves of each lane.
    static V QuotientBothHalves(V n, V q)
    {
        const V w = Quotient(n, q);
        return _mm_or_si128(w, _mm_slli_epi32(w, 16));
    }
    static V Shr32(V a) { return _mm_srli_epi32(a, 24); }
    static V Pack32(V a, V b) { return _mm_packs_epi32(a, b); }
    static V Pack16(V a, V b) { return _mm_packus_epi16(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Eq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    static bool AllEqual32(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    static V Gather(const uint32_t* base, const int* index)
    {
        return _mm_setr_epi32(static_cast<int>(base[index[0]]), static_cast<int>(base[index[1]]),
                              static_cast<int>(base[index[2]]), static_cast<int>(base[index[3]]));
    }
};

#if defined(__AVX2__)
// The byte shuffle that copies each 32-bit lane's low 16 bits into its high 16 bits.
inline __attribute__((always_inline)) __m128i LowHalfBothHalves()
{
    return _mm_set_epi32(0x0D0C0D0C, 0x09080908, 0x05040504, 0x01000100);
}

struct Avx2
{
    using V = __m256i;
    static constexpr int PIXELS = 8;
    static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static V Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V Set64(long long v) { return _mm256_set1_epi64x(v); }
    static V Lo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V Hi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V Lo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V Lo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
    static V Hi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
    static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Shr16(V a) { return _mm256_srli_epi16(a, 8); }
    static V Shr16By7(V a) { return _mm256_srli_epi16(a, 7); }
    static V BroadcastLane3(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    static V Shl16(V a) { return _mm256_slli_epi16(a, 8); }
    static V Shl32By16(V a) { return _mm256_slli_epi32(a, 16); }
    static V Shl32By24(V a) { return _mm256_slli_epi32(a, 24); }
    static V MulHi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V Quotient(V n, V q)
    {
        const __m256 fq = _mm256_max_ps(_mm256_cvtepi32_ps(q), _mm256_set1_ps(1.0f));
        return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), fq));
    }
    // Quotient in both 16-bit halves of each lane, where q = 0 comes with n = 0 only: the float
    // 0 / 0 converts to 0x80000000, and the spread of its low half gives 0 with no clamp of q.
    static V QuotientBothHalves(V n, V q)
    {
        const V w = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), _mm256_cvtepi32_ps(q)));
        return _mm256_shuffle_epi8(w, _mm256_broadcastsi128_si256(LowHalfBothHalves()));
    }
    static V Shr32(V a) { return _mm256_srli_epi32(a, 24); }
    static V Pack32(V a, V b) { return _mm256_packs_epi32(a, b); }
    static V Pack16(V a, V b) { return _mm256_packus_epi16(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Eq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static bool AllEqual32(V a, V b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
    static V Gather(const uint32_t* base, const int* index)
    {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base),
                                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index)), 4);
    }
};
#endif

#if defined(__AVX512F__) && defined(__AVX512BW__)
// Only what the white line blend needs.
struct Avx512
{
    using V = __m512i;
    static constexpr int PIXELS = 16;
    static V Set32(uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
    static V Set16(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
    static V Mul16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    static V Shr16(V a) { return _mm512_srli_epi16(a, 8); }
    static V Shr16By7(V a) { return _mm512_srli_epi16(a, 7); }
    static V Shl32By16(V a) { return _mm512_slli_epi32(a, 16); }
    static V Shl32By24(V a) { return _mm512_slli_epi32(a, 24); }
    static V MulHi16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
    // As Avx2::QuotientBothHalves.
    static V QuotientBothHalves(V n, V q)
    {
        const V w = _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(n), _mm512_cvtepi32_ps(q)));
        return _mm512_shuffle_epi8(w, _mm512_broadcast_i32x4(LowHalfBothHalves()));
    }
    static V Shr32(V a) { return _mm512_srli_epi32(a, 24); }
    static V And(V a, V b) { return _mm512_and_si512(a, b); }
    static V Or(V a, V b) { return _mm512_or_si512(a, b); }
};
#endif

// Unpacking and packing work inside 128-bit lanes, so "lo" holds pixels 0, 1 (and 4, 5) and
// "hi" pixels 2, 3 (and 6, 7) in every width; the alpha spread below follows the same order.
template <class T> void SpreadAlpha(typename T::V pixels, typename T::V& lo, typename T::V& hi)
{
#if defined(__AVX2__)
    if constexpr (std::is_same_v<T, Avx2>)
    {
        // One byte shuffle per half: each alpha byte into all four 16-bit lanes of its pixel.
        constexpr char Z = -128;
        const __m256i toLo = _mm256_setr_epi8(3, Z, 3, Z, 3, Z, 3, Z, 7, Z, 7, Z, 7, Z, 7, Z, //
                                              3, Z, 3, Z, 3, Z, 3, Z, 7, Z, 7, Z, 7, Z, 7, Z);
        const __m256i toHi = _mm256_setr_epi8(11, Z, 11, Z, 11, Z, 11, Z, 15, Z, 15, Z, 15, Z, 15, Z, //
                                              11, Z, 11, Z, 11, Z, 11, Z, 15, Z, 15, Z, 15, Z, 15, Z);
        lo = _mm256_shuffle_epi8(pixels, toLo);
        hi = _mm256_shuffle_epi8(pixels, toHi);
        return;
    }
#endif
    const typename T::V a32 = T::Shr32(pixels);
    const typename T::V a16 = T::Pack32(a32, a32);
    const typename T::V pairs = T::Lo16(a16, a16);
    lo = T::Lo32(pairs, pairs);
    hi = T::Hi32(pairs, pairs);
}

// Two 16-bit lanes of a 32-bit one.
inline uint32_t Pair(uint32_t low, uint32_t high)
{
    return low | high << 16;
}

// PixelBlend::OverOpaque over whole blocks of pixels; returns how many pixels it did.
template <class T> int BlendOverOpaqueBlocks(uint32_t* d, const uint32_t* s, int count)
{
    using V = typename T::V;
    const V zero = T::Zero();
    const V alphaMask = T::Set32(0xFF000000);
    const V full = T::Set16(256);
    // Blue is shifted before the sum, red and green after it: dropping the low bytes of both
    // blue products before one shared shift gives the same sum.
    const V keep = T::Set64(static_cast<long long>(0xFFFFFFFFFFFFFF00ull));
    auto mix = [&](V dp, V sp, V sa)
    {
        const V t1 = T::And(T::Mul16(dp, T::Sub16(full, sa)), keep);
        const V t2 = T::And(T::Mul16(sp, sa), keep);
        return T::Shr16(T::Add16(t1, t2));
    };
    int i = 0;
    for (; i + T::PIXELS <= count; i += T::PIXELS)
    {
        const V sp = T::Load(s + i);
        const V dp = T::Load(d + i);
        V saLo, saHi;
        SpreadAlpha<T>(sp, saLo, saHi);
        const V lo = mix(T::Lo8(dp, zero), T::Lo8(sp, zero), saLo);
        const V hi = mix(T::Hi8(dp, zero), T::Hi8(sp, zero), saHi);
        T::Store(d + i, T::Or(T::Pack16(lo, hi), alphaMask));
    }
    return i;
}

// BlendOverOpaqueBlocks over a whole row: the last few pixels go through one padded block,
// since short soft edges are common.
template <class T> void BlendOverOpaqueRow(uint32_t* d, const uint32_t* s, int count)
{
    const int done = BlendOverOpaqueBlocks<T>(d, s, count);
    const int rest = count - done;
    if (rest == 0)
        return;
    uint32_t dt[T::PIXELS] = {};
    uint32_t st[T::PIXELS] = {};
    std::copy_n(d + done, rest, dt);
    std::copy_n(s + done, rest, st);
    BlendOverOpaqueBlocks<T>(dt, st, T::PIXELS);
    std::copy_n(dt, rest, d + done);
}

// PixelBlend::OverP of one block of pixels, each with its own weights; false, computing nothing,
// when every source pixel is clear. A clear source pixel over any destination comes out as it
// was: its weight is 0, and the new alpha the old one.
//
// Every value lives in the low 16-bit lane of its pixel with the high lane 0, so the 16-bit
// operations are 32-bit ones here. The channels are then worked where they lie: blue and red as
// one half of the 16-bit lanes, green and alpha (its lane unused) as the other, the weights
// in both lanes of their pixel. Blue is shifted before the sum (the low bytes of both products
// dropped before one shared shift), red and green after it.
// Inlined into the row, so the block stays in registers.
// Divide: every block takes the division, which gives the easy weights too; where easy and hard
// blocks mix unpredictably (text over its own soft edges) that is cheaper than a branch.
template <class T, bool Divide = false>
inline __attribute__((always_inline)) bool BlendOverValues(typename T::V dp, typename T::V sp,
                                                           typename T::V& out)
{
    using V = typename T::V;
    const V sa = T::Shr32(sp);
    if (T::AllEqual32(sa, T::Zero()))
        return false;
    const V da = T::Shr32(dp);
    const V c255 = T::Set32(255);
    // (255 - da) · sa fits 16 bits; (t · 0x8081) >> 23 is t / 255 for every such t.
    const V t = T::Mul16(T::Sub16(c255, da), sa);
    const V na = T::Add16(da, T::Shr16By7(T::MulHi16(t, T::Set32(0x8081))));
    // The weight a · 255 / na needs no division for the pixels text and pictures mostly have:
    // over an opaque destination it is a; under an opaque source 255; under a clear one 0; over a
    // clear destination 255 (0 for a clear source).
    const V opaque = T::Eq32(da, c255);
    const V sourceClear = T::Eq32(sa, T::Zero());
    const V easy = T::Or(T::Or(opaque, T::Eq32(da, T::Zero())), T::Or(sourceClear, T::Eq32(sa, c255)));
    V ws;
    if (!Divide && T::AllEqual32(easy, T::Set32(0xFFFFFFFF)))
        ws = T::Or(T::And(opaque, sa), T::AndNot(T::Or(opaque, sourceClear), c255));
    else
        ws = T::Quotient(T::Mul16(sa, c255), na);
    const V ws2 = T::Or(ws, T::Shl32By16(ws));
    const V wd2 = T::Sub16(T::Set16(256), ws2);
    const V lowBytes = T::Set32(0x00FF00FF);
    const V keep = T::Set32(Pair(0xFF00, 0xFFFF));
    const V rb = T::Shr16(T::Add16(T::And(T::Mul16(T::And(dp, lowBytes), wd2), keep),
                                   T::And(T::Mul16(T::And(sp, lowBytes), ws2), keep)));
    const V g = T::And(T::Add16(T::Mul16(T::Shr16(dp), wd2), T::Mul16(T::Shr16(sp), ws2)), T::Set32(0xFF00));
    out = T::Or(T::Or(rb, g), T::Shl32By24(na));
    return true;
}

// PixelBlend::OverP of white pixels of alphas sa (one a 32-bit lane) over dp, the weights divided
// in every lane; a clear pixel gets weight 0 and stays as it was. White makes the source's share
// of every channel the same, 255 · ws, so no source channel is read.
template <class T>
inline __attribute__((always_inline)) typename T::V WhiteOverValues(typename T::V dp, typename T::V sa)
{
    using V = typename T::V;
    const V c255 = T::Set32(255);
    const V da = T::Shr32(dp);
    // (255 - da) · sa fits 16 bits; (t · 0x8081) >> 23 is t / 255 for every such t.
    const V t = T::Mul16(T::Sub16(c255, da), sa);
    const V na = T::Add16(da, T::Shr16By7(T::MulHi16(t, T::Set32(0x8081))));
    const V ws2 = T::QuotientBothHalves(T::Mul16(sa, c255), na);
    const V wd2 = T::Sub16(T::Set16(256), ws2);
    const V share = T::Mul16(ws2, T::Set16(255));
    // Blue is shifted before the sum (both low bytes dropped), red and green after it.
    const V keep = T::Set32(Pair(0xFF00, 0xFFFF));
    const V rb = T::Shr16(
        T::Add16(T::And(T::Mul16(T::And(dp, T::Set32(0x00FF00FF)), wd2), keep), T::And(share, keep)));
    const V g = T::And(T::Add16(T::Mul16(T::Shr16(dp), wd2), share), T::Set32(0xFF00));
    return T::Or(T::Or(rb, g), T::Shl32By24(na));
}

template <class T, bool Divide = false>
inline __attribute__((always_inline)) bool BlendOverBlock(const uint32_t* d, const uint32_t* s,
                                                          typename T::V& out)
{
    const typename T::V sp = T::Load(s);
    if (T::AllEqual32(T::Shr32(sp), T::Zero()))
        return false;
    return BlendOverValues<T, Divide>(T::Load(d), sp, out);
}

// PixelBlend::OverP over a row of at least one block. The last block is blended first, from the
// destination as it was, and stored last over the overlap, so no pixel goes one at a time.
template <class T>
inline __attribute__((always_inline)) void BlendOverRow(uint32_t* d, const uint32_t* s, int count)
{
    typename T::V tail, v;
    const int last = count - T::PIXELS;
    const bool drawTail = BlendOverBlock<T>(d + last, s + last, tail);
    for (int i = 0; i < last; i += T::PIXELS)
        if (BlendOverBlock<T>(d + i, s + i, v))
            T::Store(d + i, v);
    if (drawTail)
        T::Store(d + last, tail);
}

// PixelBlend::OverP of a prepared glyph's blocks of four pixels (PixelKernels.h: GlyphBlock),
// each a narrow register. The blocks never overlap, so they need no order.
template <class Block>
inline void GlyphOverBlocks(uint32_t* d, int dPitch, const uint32_t* pixels, const Block* blocks, int count)
{
    for (int k = 0; k < count; ++k)
    {
        uint32_t* dr = d + static_cast<std::ptrdiff_t>(blocks[k].row) * dPitch + blocks[k].col;
        Sse2::V v;
        if (BlendOverBlock<Sse2, true>(dr, pixels + k * Sse2::PIXELS, v))
            Sse2::Store(dr, v);
    }
}

// Every pixel of whole blocks becomes color; returns how many pixels it did.
template <class T> int FillBlocks(uint32_t* d, int count, uint32_t color)
{
    const typename T::V v = T::Set32(color);
    int i = 0;
    for (; i + 4 * T::PIXELS <= count; i += 4 * T::PIXELS)
    {
        T::Store(d + i, v);
        T::Store(d + i + T::PIXELS, v);
        T::Store(d + i + 2 * T::PIXELS, v);
        T::Store(d + i + 3 * T::PIXELS, v);
    }
    for (; i + T::PIXELS <= count; i += T::PIXELS)
        T::Store(d + i, v);
    return i;
}

// PixelBlend::OverS of one colour with alpha a over whole blocks of opaque pixels; stops at the
// first block holding a pixel that is not opaque and returns how many pixels it did.
template <class T> int FillOverOpaqueBlocks(uint32_t* d, int count, uint32_t color, uint32_t a)
{
    using V = typename T::V;
    const V zero = T::Zero();
    const V alphaMask = T::Set32(0xFF000000);
    // Over an opaque pixel the weights are a and 256 - a, the same for every channel.
    const V wd = T::Set16(static_cast<int>(256 - a));
    const V cs = T::Mul16(T::Lo8(T::Set32(color), zero), T::Set16(static_cast<int>(a)));
    int i = 0;
    for (; i + T::PIXELS <= count; i += T::PIXELS)
    {
        const V px = T::Load(d + i);
        if (!T::AllEqual32(T::And(px, alphaMask), alphaMask))
            break;
        const V lo = T::Shr16(T::Add16(T::Mul16(T::Lo8(px, zero), wd), cs));
        const V hi = T::Shr16(T::Add16(T::Mul16(T::Hi8(px, zero), wd), cs));
        T::Store(d + i, T::Or(T::Pack16(lo, hi), alphaMask));
    }
    return i;
}

// PixelBlend::ModulatedGrey (Grey) or ModulatedColour over whole blocks of opaque pixels; stops at
// the first block holding a destination pixel that is not opaque and returns how many pixels it
// did. Every value of m must lie in 0..255.
//
// Over an opaque pixel the weights are ws = a and wd = 256 - a and the new alpha is 255. Each
// channel of the packed arithmetic then comes out as one of two forms, with no carry between
// channels:
//   sum then shift:  (d·wd + S) >> 8        red and green
//   shift then sum:  (d·wd >> 8) + (S >> 8) blue
// where S = ((s·k) >> 8)·n, with k and n per channel: the colour's channel × a and 1 (colours;
// grey green), or the grey value and a (grey red and blue). (s·k) >> 8 is the high half of
// (s << 8)·k, and every product stays below 2^16. Colour red is (d·wd·256 + s·a·cr) >> 16 in
// the packed form, which is the same as (d·wd + (s·a·cr >> 8)) >> 8.
//
// The channels are worked on where they lie, in 16-bit lanes: blue and red as one half, green
// and alpha (its lane unused) as the other.
template <class T, bool Grey>
int ModulateOverOpaqueBlocks(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m)
{
    using V = typename T::V;
    const V alphaMask = T::Set32(0xFF000000);
    const V lowBytes = T::Set32(0x00FF00FF);
    const V highBytes = T::Set32(0xFF00FF00);
    const V full = T::Set16(256);
    // The low bytes of both blue products are dropped before the shared shift.
    const V keep = T::Set32(Pair(0xFF00, 0xFFFF));
    const uint32_t ca = m.alpha;
    // A whole source alpha gives a = ca in every pixel: the constants of that case.
    const V uniformKRb = T::Set32(Grey ? Pair(m.red, m.red) : Pair(m.blue * ca, m.red * ca));
    const V uniformKG = T::Set32(m.green * ca);
    const V uniformN = T::Set16(static_cast<int>(ca));
    const V uniformWd = T::Set16(static_cast<int>(256 - ca));
    const V colourRb = T::Set32(Pair(m.blue, m.red));
    const V colourG = T::Set32(m.green);
    const V caLanes = T::Set16(static_cast<int>(ca));
    const V div255 = T::Set16(0x8081); // (x · 0x8081) >> 23 = x / 255 for every x < 2^16

    // Blue and red: k from the colour (times a unless grey), then n = a for grey.
    auto blueRed = [&](V dp, V sHigh, V wd, V k, V n)
    {
        V product = T::MulHi16(sHigh, k);
        if constexpr (Grey)
            product = T::Mul16(product, n);
        return T::Shr16(T::Add16(T::And(T::Mul16(dp, wd), keep), T::And(product, keep)));
    };
    // Green: k is the colour's green times a.
    auto green = [&](V dp, V sHigh, V wd, V k)
    { return T::Shr16(T::Add16(T::Mul16(dp, wd), T::MulHi16(sHigh, k))); };
    int i = 0;
    for (; i + T::PIXELS <= count; i += T::PIXELS)
    {
        const V dv = T::Load(d + i);
        const V sv = T::Load(s + i);
        const V dRb = T::And(dv, lowBytes);
        const V sRb = T::Shl16(sv);
        const V dG = T::Shr16(dv);
        const V sG = T::And(sv, highBytes);
        V rb, g;
        if (T::AllEqual32(T::And(T::And(dv, sv), alphaMask), alphaMask))
        {
            rb = blueRed(dRb, sRb, uniformWd, uniformKRb, uniformN);
            g = green(dG, sG, uniformWd, uniformKG);
        }
        else
        {
            if (!T::AllEqual32(T::And(dv, alphaMask), alphaMask))
                break;
            // Each pixel's a in both of its lanes.
            const V sa = T::Shr32(sv);
            const V a = T::Shr16By7(T::MulHi16(T::Mul16(T::Or(sa, T::Shl32By16(sa)), caLanes), div255));
            const V wd = T::Sub16(full, a);
            V kRb = colourRb;
            if constexpr (!Grey)
                kRb = T::Mul16(colourRb, a);
            rb = blueRed(dRb, sRb, wd, kRb, a);
            g = green(dG, sG, wd, T::Mul16(colourG, a));
        }
        T::Store(d + i, T::Or(T::Or(rb, T::Shl16(g)), alphaMask));
    }
    return i;
}

// OverNative on 8-8-8 of one pixel: d · (256 − a) >> 8 + n per channel, the alpha byte from n;
// a clear source leaves the pixel whole.
inline uint32_t OverNativeKeyedPixel(uint32_t d, uint32_t n)
{
    const uint32_t ia = 256 - (n >> 24);
    if (ia == 256)
        return d;
    return ((((d & 0xFF00FF) * ia) >> 8) & 0xFF00FF) + ((((d & 0xFF00) * ia) >> 8) & 0xFF00) + n;
}

// OverNativeKeyedPixel over whole blocks of sources, block i of which source(i) gives;
// returns how many pixels it did. A block of opaque sources is the sources themselves (ia = 1
// leaves nothing of d), a block of clear ones the destination. Every product stays below 2^16,
// as a native channel never exceeds its alpha.
template <class T, class Source> int OverNativeKeyedBlocks(uint32_t* d, int count, Source source)
{
    using V = typename T::V;
    const V alpha = T::Set32(0xFF000000);
    const V colour = T::Set32(0x00FFFFFF);
    const V zero = T::Zero();
    const V full = T::Set16(256);
    int i = 0;
    for (; i + T::PIXELS <= count; i += T::PIXELS)
    {
        const V nv = source(i);
        const V a = T::And(nv, alpha);
        if (T::AllEqual32(a, alpha))
        {
            T::Store(d + i, nv);
            continue;
        }
        if (T::AllEqual32(a, zero))
            continue;
        const V dv = T::Load(d + i);
        V aLo, aHi;
        SpreadAlpha<T>(nv, aLo, aHi);
        const V dc = T::And(dv, colour);
        const V lo = T::Add16(T::Shr16(T::Mul16(T::Lo8(dc, zero), T::Sub16(full, aLo))), T::Lo8(nv, zero));
        const V hi = T::Add16(T::Shr16(T::Mul16(T::Hi8(dc, zero), T::Sub16(full, aHi))), T::Hi8(nv, zero));
        const V clear = T::Eq32(a, zero);
        T::Store(d + i, T::Or(T::And(clear, dv), T::AndNot(clear, T::Pack16(lo, hi))));
    }
    return i;
}

// The sources in a row.
template <class T> int OverNativeKeyedBlocks(uint32_t* d, const uint32_t* n, int count)
{
    return OverNativeKeyedBlocks<T>(d, count, [n](int i) { return T::Load(n + i); });
}

// The sources picked from a row by column: a nearest-neighbour stretch.
template <class T> int OverNativeKeyedBlocks(uint32_t* d, const uint32_t* row, const int* columns, int count)
{
    return OverNativeKeyedBlocks<T>(d, count, [row, columns](int i) { return T::Gather(row, columns + i); });
}

template <class T>
int ModulateOverOpaqueBlocks(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m)
{
    return m.Grey() ? ModulateOverOpaqueBlocks<T, true>(d, s, count, m)
                    : ModulateOverOpaqueBlocks<T, false>(d, s, count, m);
}

} // namespace
} // namespace Zest::PixelRows

#endif
