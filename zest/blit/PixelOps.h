#pragma once

#include "zest/blit/SurfaceFormat.h"

#include <cstdint>

// The named pixel operations of the surface blitters, exact to the bit. n is a native
// source value (colour premultiplied, in the destination's layout, alpha in the top byte),
// s a straight 0xAARRGGBB value, d the destination pixel. Unsigned 32-bit arithmetic
// wraps as the formats expect, except where a product could pass 32 bits.
namespace Zest::blit
{

// The destination's channel masks, red, green, blue.
struct Masks
{
    uint32_t m[3];

    static Masks of(const SurfaceView& s) { return {{s.red_mask, s.green_mask, s.blue_mask}}; }
    static Masks of(const DisplayChannels& c) { return {{c.mask[0], c.mask[1], c.mask[2]}}; }
};

inline uint32_t mask_of(const Masks& k, int c)
{
    return k.m[c];
}

template <uint32_t R, uint32_t G, uint32_t B> constexpr uint32_t mask_of(const FixedChannels<R, G, B>&, int c)
{
    return FixedChannels<R, G, B>::mask[c];
}

// 5-6-5 and 5-5-5: the three fields spread over a 32-bit word so one multiply blends all.
template <uint32_t M> struct PackedFormat
{
    using Pixel = uint16_t;
    static constexpr uint32_t mask = M;

    static uint32_t pack(uint32_t v) { return ((v & 0xFFFF) | (v << 16)) & M; }
    static Pixel unpack(uint32_t r) { return static_cast<Pixel>(r | (r >> 16)); }

    static Pixel copy(uint32_t n) { return static_cast<Pixel>(n); }
    static Pixel over(Pixel d, uint32_t n, const Masks&)
    {
        const uint32_t w5 = (256 - (n >> 24)) >> 3;
        return static_cast<Pixel>(unpack(((pack(d) * w5) >> 5) & M) + (n & 0xFFFF));
    }
    static Pixel grey_opaque(uint32_t n, uint32_t cr) { return unpack(((pack(n) * (cr >> 3)) >> 5) & M); }
    static Pixel grey_partial(Pixel d, uint32_t n, uint32_t effective_alpha, uint32_t cr)
    {
        const uint32_t w5 = (256 - effective_alpha) >> 3;
        return unpack(((pack(d) * w5 + pack(n) * (cr >> 3)) >> 5) & M);
    }
};

using Format565 = PackedFormat<0x07E0F81Fu>;
using Format555 = PackedFormat<0x03E07C1Fu>;

// Any other 16-bit layout: per-channel masked arithmetic.
struct FormatMasked16
{
    using Pixel = uint16_t;

    static Pixel copy(uint32_t n) { return static_cast<Pixel>(n); }
    static Pixel over(Pixel d, uint32_t n, const Masks& k)
    {
        const uint32_t ia = 256 - (n >> 24);
        uint32_t sum = 0;
        for (uint32_t m : k.m)
            sum += (((d & m) * ia) >> 8) & m;
        return static_cast<Pixel>(sum + n);
    }
};

// 32 bits: 8-bit channels in the low three bytes, red and blue blended as one pair.
struct Format32
{
    using Pixel = uint32_t;

    static Pixel copy(uint32_t n) { return n; }
    static Pixel over(Pixel d, uint32_t n, const Masks&)
    {
        const uint32_t ia = 256 - (n >> 24);
        return ((((d & 0xFF00FF) * ia) >> 8) & 0xFF00FF) + ((((d & 0xFF00) * ia) >> 8) & 0xFF00) + n;
    }
    static Pixel grey_opaque(uint32_t n, uint32_t cr)
    {
        return ((((n & 0xFF00FF) * cr) >> 8) & 0xFF00FF) + ((((n & 0xFF00) * cr) >> 8) & 0xFF00);
    }
    static Pixel grey_partial(Pixel d, uint32_t n, uint32_t effective_alpha, uint32_t cr)
    {
        const uint32_t ia = 256 - effective_alpha;
        return ((((d & 0xFF00FF) * ia + (n & 0xFF00FF) * cr) >> 8) & 0xFF00FF) +
               ((((d & 0xFF00) * ia + (n & 0xFF00) * cr) >> 8) & 0xFF00);
    }
};

// OverNativeTinted per channel: a tint that is not grey, or grey on another 16-bit layout.
// K is Masks or a FixedChannels layout.
template <class Pixel, class K> Pixel tinted_opaque(uint32_t n, const K& k, const TintFactors& t)
{
    uint32_t sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (((n & mask_of(k, c)) * t.factor(c)) >> 8) & mask_of(k, c);
    return static_cast<Pixel>(sum);
}

template <class Pixel, class K>
Pixel tinted_partial(Pixel d, uint32_t n, uint32_t effective_alpha, const K& k, const TintFactors& t)
{
    const uint32_t ia = 256 - effective_alpha;
    uint32_t sum = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t m = mask_of(k, c);
        sum += (((d & m) * ia + (n & m) * t.factor(c)) >> 8) & m;
    }
    return static_cast<Pixel>(sum);
}

// The 8-8-8 layout's byte lanes: every blend here stays below 2^16 per channel (a native
// channel never exceeds its alpha), so each lane is worked in 16 bits, which vectorises.
inline uint32_t lane(uint32_t v, int c)
{
    return (v >> (16 - 8 * c)) & 0xFF;
}

inline uint32_t tinted_partial(uint32_t d, uint32_t n, uint32_t effective_alpha, const Channels888&,
                               const TintFactors& t)
{
    const uint32_t ia = 256 - effective_alpha;
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
        out |= static_cast<uint32_t>(static_cast<uint16_t>(lane(d, c) * ia + lane(n, c) * t.factor(c)) >> 8)
               << (16 - 8 * c);
    return out;
}

// Saturating addition of the three byte lanes, red and blue as one pair.
inline uint32_t saturating_add_888(uint32_t d, uint32_t n)
{
    uint32_t rb = (d & 0xFF00FF) + (n & 0xFF00FF);
    uint32_t g = (d & 0xFF00) + (n & 0xFF00);
    const uint32_t rbCarry = rb & 0x01000100;
    const uint32_t gCarry = g & 0x10000;
    rb = (rb | (rbCarry - (rbCarry >> 8))) & 0xFF00FF;
    g = (g | (gCarry - (gCarry >> 8))) & 0xFF00;
    return rb | g;
}

// AddNative: each field saturates through the display's table; a tint scales the source.
// Ch is DisplayChannels or a FixedChannels layout.
template <class Pixel, bool Tinted, class Ch>
Pixel add_native(Pixel d, uint32_t n, const Ch& ch, const TintFactors& t)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t dc = (d & ch.mask[c]) >> ch.shift[c];
        uint32_t nc = (n & ch.mask[c]) >> ch.shift[c];
        if constexpr (Tinted)
            nc = (nc * t.factor(c)) >> 8;
        out |= ch.clamp(c, dc + nc) << ch.shift[c];
    }
    return static_cast<Pixel>(out);
}

// AddNative on 8-8-8: the table's minimum done on the lanes at once.
template <class Pixel, bool Tinted>
Pixel add_native(Pixel d, uint32_t n, const Channels888&, const TintFactors& t)
{
    if constexpr (Tinted)
        n = ((lane(n, 0) * t.cr) >> 8) << 16 | ((lane(n, 1) * t.cg) >> 8) << 8 | ((lane(n, 2) * t.cb) >> 8);
    return saturating_add_888(d, n);
}

// MultiplyNative: each field times the source field, scaled back by the field's width.
template <class Pixel, class Ch> Pixel multiply_native(Pixel d, uint32_t n, const Ch& ch)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t dc = (d & ch.mask[c]) >> ch.shift[c];
        const uint32_t nc = (n & ch.mask[c]) >> ch.shift[c];
        out |= ((dc * nc) >> ch.bits[c]) << ch.shift[c];
    }
    return static_cast<Pixel>(out);
}

// BlendArgb, packed 5-6-5 in red-green-blue order: 5-bit alpha, so 255 weighs 31/32.
inline uint16_t blend_argb_565(uint16_t d, uint32_t s)
{
    const uint32_t a5 = s >> 27;
    const uint32_t sp = ((s & 0xFC00) << 11) + ((s >> 8) & 0xF800) + ((s >> 3) & 0x1F);
    const uint32_t dp = Format565::pack(d);
    return Format565::unpack(((((sp - dp) * a5) >> 5) + dp) & Format565::mask);
}

inline uint16_t blend_argb_555(uint16_t d, uint32_t s)
{
    const uint32_t a5 = s >> 27;
    const uint32_t sp = ((s & 0xF800) << 10) + ((s >> 9) & 0x7C00) + ((s >> 3) & 0x1F);
    const uint32_t dp = Format555::pack(d);
    return Format555::unpack(((((sp - dp) * a5) >> 5) + dp) & Format555::mask);
}

// BlendArgb per channel, the masked form (v · a · mask) >> 8 that 16-bit destinations use
// and the form ((v · a) >> 8) · mask of 32-bit ones, for an unknown channel order. Formed
// in 64 bits so that no mask width can make the products wrap.
template <class Pixel> Pixel blend_argb_masked(Pixel d, uint32_t s, const Masks& k)
{
    const uint64_t a = s >> 24;
    const uint64_t ia = 256 - a;
    uint64_t sum = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint64_t v = (s >> (16 - 8 * c)) & 0xFF;
        const uint64_t m = k.m[c];
        const uint64_t source = sizeof(Pixel) == 2 ? (v * a * m) >> 8 : ((v * a) >> 8) * m;
        sum += ((source + (d & m) * ia + (m >> 1)) >> 8) & m;
    }
    return static_cast<Pixel>(sum);
}

inline uint16_t blend_argb_masked16(uint16_t d, uint32_t s, const Masks& k)
{
    return blend_argb_masked<uint16_t>(d, s, k);
}

inline uint32_t blend_argb_masked32(uint32_t d, uint32_t s, const Masks& k)
{
    return blend_argb_masked<uint32_t>(d, s, k);
}

// BlendArgb on 32 bits in red-green-blue order: red and blue as one pair, top byte 0.
inline uint32_t blend_argb_paired(uint32_t d, uint32_t s)
{
    const uint32_t a = s >> 24;
    const uint32_t rb = (((((s & 0xFF00FF) - (d & 0xFF00FF)) * a) >> 8) + (d & 0xFF00FF)) & 0xFF00FF;
    const uint32_t g = (((((s & 0xFF00) - (d & 0xFF00)) * a) >> 8) + (d & 0xFF00)) & 0xFF00;
    return rb | g;
}

} // namespace Zest::blit
