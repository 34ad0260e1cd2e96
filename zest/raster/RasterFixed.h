#pragma once

#include <cstdint>

namespace Zest
{

// The 16.16 floor, toward minus infinity for either sign: 0x18000 gives 0x10000, -1 gives -0x10000.
constexpr int32_t RasterFixedFloor(int32_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFF0000u);
}

namespace raster
{

// Set-up arithmetic in 64 bits. Products wrap instead of overflowing so that slivers beyond the
// range of a 16.16 slope give garbage values, never undefined behaviour; the walk clamps their spans.
struct Fixed
{
    // To 32 bits, keeping the low bits.
    static constexpr int32_t Wrap(int64_t value) { return static_cast<int32_t>(value); }
    // 2^48 / d: 1 / d with 32 fraction bits; d is never 0.
    static constexpr int64_t Recip48(int64_t d) { return (int64_t{1} << 48) / d; }
    // n / d as 16.16, with q = Recip48(d).
    static constexpr int32_t MulHi32(int64_t n, int64_t q) { return Wrap(WrapMul(n, q) >> 32); }
    // (a * b) >> 16 of two 16.16 values.
    static constexpr int32_t Mul16(int64_t a, int64_t b) { return Wrap(WrapMul(a, b) >> 16); }
    // The first whole pixel at or after a 16.16 position.
    static constexpr int64_t Ceil16(int64_t value) { return (value + 0xFFFF) >> 16; }
    static constexpr int64_t WrapMul(int64_t a, int64_t b)
    {
        return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    }
};

} // namespace raster
} // namespace Zest
