/*
 * Supplies the baseline pixel kernels and picks the table of function pointers that the blit loops
 * call through. pixel_kernels reads one shared atomic pointer; while it is null, Pick tests the
 * processor, trying the AVX-512 table, then the AVX2 one, then kPlain, and the result is stored
 * for later calls. choose_pixel_kernels replaces that pointer at any time. The baseline kernels
 * use SSE2 blocks where the build has them and plain loops otherwise, and a block kernel that
 * returns 0 leaves the whole row to its caller.
 */
#include "zest/blit/PixelKernels.h"

#include "platform/system/Cpu.h"
#include "zest/blit/PixelBlend.h"
#include "zest/blit/PixelRowKernels.h"
#include "zest/blit/SmoothRowKernels.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace Zest::blit
{
namespace
{

#if defined(__SSE2__)
using PixelRows::Sse2;

int Fill(uint32_t* d, int count, uint32_t color)
{
    return PixelRows::FillBlocks<Sse2>(d, count, color);
}

int FillOverOpaque(uint32_t* d, int count, uint32_t color, uint32_t a)
{
    return PixelRows::FillOverOpaqueBlocks<Sse2>(d, count, color, a);
}

void BlendOverOpaque(uint32_t* d, const uint32_t* s, int count)
{
    PixelRows::BlendOverOpaqueRow<Sse2>(d, s, count);
}

void BlendOver(uint32_t* d, const uint32_t* s, int count)
{
    PixelRows::BlendOverRow<Sse2>(d, s, count);
}

int ModulateOverOpaque(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m)
{
    return PixelRows::ModulateOverOpaqueBlocks<Sse2>(d, s, count, m);
}

void GlyphOver(uint32_t* d, int dPitch, const uint32_t* pixels, const GlyphBlock* blocks, int count)
{
    PixelRows::GlyphOverBlocks(d, dPitch, pixels, blocks, count);
}

template <int Width>
void WhiteLinePairs(uint32_t* d, const std::ptrdiff_t* offsets, const uint8_t* alphas, int count)
{
    static_assert(Width % Sse2::PIXELS == 0);
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < count; ++k)
    {
        // A block repeated in its pair lands once.
        if (k % 2 == 1 && offsets[k] == offsets[k - 1])
            continue;
        // A block of 8 takes two passes: for k = 3 the second one reads alphas from 3 * 8 + 4 = 28
        // and writes from offsets[3] + 4.
        for (int part = 0; part < Width; part += Sse2::PIXELS)
        {
            uint32_t* dr = d + offsets[k] + part;
            int packed;
            // Copying the four alpha bytes through an int puts no alignment demand on alphas.
            std::memcpy(&packed, alphas + k * Width + part, sizeof packed);
            // Two unpacks against zero widen each alpha byte to its own 32-bit lane, so 0x80
            // becomes 0x00000080.
            const __m128i sa = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero), zero);
            Sse2::Store(dr, PixelRows::WhiteOverValues<Sse2>(Sse2::Load(dr), sa));
        }
    }
}

void OverNativeKeyed(uint32_t* d, const uint32_t* n, int count)
{
    // The block kernel's return value is the index of the first pixel not done, where the
    // single-pixel loop takes over.
    for (int i = PixelRows::OverNativeKeyedBlocks<Sse2>(d, n, count); i < count; ++i)
        d[i] = PixelRows::OverNativeKeyedPixel(d[i], n[i]);
}

void OverNativeKeyedPicked(uint32_t* d, const uint32_t* row, const int* columns, int count)
{
    for (int i = PixelRows::OverNativeKeyedBlocks<Sse2>(d, row, columns, count); i < count; ++i)
        d[i] = PixelRows::OverNativeKeyedPixel(d[i], row[columns[i]]);
}

constexpr auto SmoothEnlargeRow = SmoothRows::EnlargeRowSse2;
constexpr auto SmoothLayRow = SmoothRows::LayRowSse2;
constexpr const char* kPlainName = "sse2";
#else
int Fill(uint32_t*, int, uint32_t)
{
    return 0;
}

int FillOverOpaque(uint32_t*, int, uint32_t, uint32_t)
{
    return 0;
}

void BlendOverOpaque(uint32_t* d, const uint32_t* s, int count)
{
    for (int i = 0; i < count; ++i)
        d[i] = PixelBlend::OverOpaque(d[i], s[i], s[i] >> 24);
}

void BlendOver(uint32_t* d, const uint32_t* s, int count)
{
    for (int i = 0; i < count; ++i)
        if (const uint32_t sa = s[i] >> 24; sa != 0)
            d[i] = PixelBlend::OverP(d[i], s[i], sa);
}

int ModulateOverOpaque(uint32_t*, const uint32_t*, int, const PixelBlend::Modulation&)
{
    return 0;
}

void GlyphOver(uint32_t* d, int dPitch, const uint32_t* pixels, const GlyphBlock* blocks, int count)
{
    // The row is widened before it is multiplied, so the offset is not computed in int. With
    // dPitch 100, a block at row 2, column 3 starts at d + 203.
    for (int k = 0; k < count; ++k)
        BlendOver(d + static_cast<std::ptrdiff_t>(blocks[k].row) * dPitch + blocks[k].col,
                  pixels + k * kGlyphBlock, kGlyphBlock);
}

template <int Width>
void WhiteLinePairs(uint32_t* d, const std::ptrdiff_t* offsets, const uint8_t* alphas, int count)
{
    for (int k = 0; k < count; ++k)
        if (k % 2 == 0 || offsets[k] != offsets[k - 1])
            for (int i = 0; i < Width; ++i)
                if (const uint32_t a = alphas[k * Width + i]; a != 0)
                {
                    // White is given the alpha in its top byte: a = 0x80 makes 0x80FFFFFF.
                    uint32_t& p = d[offsets[k] + i];
                    p = PixelBlend::OverP(p, a << 24 | 0xFFFFFF, a);
                }
}

void OverNativeKeyed(uint32_t* d, const uint32_t* n, int count)
{
    // ia is 256 only for a clear source, which is skipped. Otherwise it is at most 255, so red and
    // blue can share one 32-bit product without overflow. With alpha 128, a channel of 200 keeps
    // 200 * 128 >> 8 = 100 before n's channel is added; d's alpha is masked away.
    for (int i = 0; i < count; ++i)
        if (const uint32_t ia = 256 - (n[i] >> 24); ia != 256)
            d[i] = ((((d[i] & 0xFF00FF) * ia) >> 8) & 0xFF00FF) + ((((d[i] & 0xFF00) * ia) >> 8) & 0xFF00) +
                   n[i];
}

constexpr auto SmoothEnlargeRow = SmoothRows::EnlargeRowScalar;
constexpr auto SmoothLayRow = SmoothRows::LayRowScalar;
constexpr const char* kPlainName = "scalar";
#endif

constexpr auto WhiteLineOver = WhiteLinePairs<kGlyphLineBlock>;
constexpr auto WhiteLineOverWide = WhiteLinePairs<kGlyphLineWideBlock>;

// A row shorter than a block goes pixel by pixel.
void BlendOverShort(uint32_t* d, const uint32_t* s, int count)
{
    // BlendOver is specified for rows of at least four pixels, so shorter ones must not reach it.
    // A count of zero falls through and draws nothing.
    if (count >= 4)
        return BlendOver(d, s, count);
    for (int i = 0; i < count; ++i)
        if (const uint32_t sa = s[i] >> 24; sa != 0)
            d[i] = PixelBlend::OverP(d[i], s[i], sa);
}

void BlendOverRows(uint32_t* d, int dPitch, const uint32_t* s, const uint8_t* runs, int sPitch, int width,
                   int height)
{
    for (int j = 0; j < height; ++j, d += dPitch, s += sPitch, runs += sPitch)
    {
        // runs is consulted only when the row starts with a clear pixel, and then gives how many
        // pixels to pass over. It is capped at width: a run of 9 in a row of 5 skips 5 and leaves
        // a count of 0.
        const int skip = s[0] >> 24 == 0 ? std::min<int>(runs[0], width) : 0;
        BlendOverShort(d + skip, s + skip, width - skip);
    }
}

// The paired blend has its four-pixel form beside the blit loops, the rotated blend its per-pixel
// loop; the plain set leaves it all to them.
int NoBlocks(uint32_t*, const uint32_t*, int)
{
    return 0;
}

int NoRotatedBlocks(uint32_t*, int, const RotatedOverSpan&)
{
    return 0;
}

// clang-format off
constexpr PixelKernels kPlain{kPlainName,       Fill,
                              FillOverOpaque,   BlendOverOpaque,
                              BlendOver,        BlendOverRows,
                              GlyphOver,        WhiteLineOver,
                              WhiteLineOverWide,
                              NoBlocks,
                              ModulateOverOpaque,
                              OverNativeKeyed,  OverNativeKeyedPicked,
                              NoRotatedBlocks,  NoRotatedBlocks,
                              SmoothEnlargeRow, SmoothLayRow};
// clang-format on

std::atomic<const PixelKernels*>& Current()
{
    // Null means that nothing has been picked yet. The constant initial value is in place before
    // any dynamic initialisation, so even early callers see it.
    static std::atomic<const PixelKernels*> current{nullptr};
    return current;
}

const PixelKernels& Pick(const platform::Cpu& cpu)
{
    // Each wide table is built by code of its own instruction set: ask the processor first.
    if (const PixelKernels* widest = cpu_runs_avx512(cpu) ? avx512_kernels() : nullptr)
        return *widest;
    // Null here means that either the processor or the build lacks AVX2; both end at kPlain.
    const PixelKernels* wide = cpu_runs_avx2(cpu) ? avx2_kernels() : nullptr;
    return wide ? *wide : kPlain;
}

} // namespace

bool cpu_runs_avx2(const platform::Cpu& cpu)
{
    // Leaf 7 is read at the end, so the processor must report at least that many leaves.
    if (!cpu.has_cpuid() || cpu.cpuid(0).eax < 7)
        return false;
    constexpr uint32_t kOsSaves = 1u << 27;
    constexpr uint32_t kAvx = 1u << 28;
    // Both bits are required, hence the comparison with the full mask: a nonzero test would accept
    // either one alone.
    if ((cpu.cpuid(1).ecx & (kOsSaves | kAvx)) != (kOsSaves | kAvx))
        return false;
    // The system must save both the SSE and the AVX halves of the registers.
    if ((cpu.saved_register_state() & 0x6) != 0x6)
        return false;
    constexpr uint32_t kAvx2 = 1u << 5;
    return (cpu.cpuid(7).ebx & kAvx2) != 0;
}

bool cpu_runs_avx512(const platform::Cpu& cpu)
{
    // Passing the AVX2 test also establishes that leaf 7 exists and that the saved register state
    // can be consulted.
    if (!cpu_runs_avx2(cpu))
        return false;
    // The mask registers and both halves of the 32 wide registers saved by the system.
    constexpr uint64_t kWideState = 0xE0;
    if ((cpu.saved_register_state() & kWideState) != kWideState)
        return false;
    constexpr uint32_t kFoundation = 1u << 16, kBytesAndWords = 1u << 30;
    return (cpu.cpuid(7).ebx & (kFoundation | kBytesAndWords)) == (kFoundation | kBytesAndWords);
}

const PixelKernels& pixel_kernels()
{
    // Acquire pairs with the release stores below.
    const PixelKernels* k = Current().load(std::memory_order_acquire);
    if (k)
        return *k;
    // Threads that arrive together may each get here; they pick for the same processor, so no lock
    // is taken.
    const PixelKernels& picked = Pick(platform::cpu());
    Current().store(&picked, std::memory_order_release);
    return picked;
}

void choose_pixel_kernels(const platform::Cpu& cpu)
{
    // Only later pixel_kernels calls see the change; a reference obtained earlier still names its
    // old table.
    Current().store(&Pick(cpu), std::memory_order_release);
}

} // namespace Zest::blit
