#pragma once

#include "zest/blit/PixelBlend.h"

#include <cstddef>
#include <cstdint>

namespace platform
{
class Cpu;
}

namespace Zest::blit
{

// One span of the rotated blit's memory-image blends (over or additive): pixel i samples
// (u + i·du, v + i·dv), 16.16 inside the source rectangle, whose top-left pixel is first (ARGB
// bits), or the colour of its index byte at indices through table.
struct RotatedOverSpan
{
    const uint32_t* first = nullptr;
    const uint8_t* indices = nullptr;
    const uint32_t* table = nullptr;
    int32_t stride = 0; // pixels a source row
    int32_t u = 0, v = 0, du = 0, dv = 0;
    uint32_t scale = 256; // the weights' scale, 256 for none
    bool white = true;
    // The colour, when not white; adding, each channel already times the colour's alpha / 255.
    uint32_t red = 255, green = 255, blue = 255;
    const uint32_t* reciprocals = nullptr; // over: ceil(2^25 / d) at index d, 1..256
    const uint8_t* saturate = nullptr;     // adding: the 512-entry saturation table
    bool saturate_clamps = false;          // adding: the table is min(i, 255), a saturating add
};

// A block of a prepared glyph (GlyphRuns): kGlyphBlock source pixels, clear past the ink, drawn
// at column col of row row from the glyph's top-left corner.
constexpr int kGlyphBlock = 4;
struct GlyphBlock
{
    int32_t row = 0;
    int32_t col = 0;
};

// The blocks of a whole line of glyphs (GlyphLine): two share a wide register. Two side by side
// make a wide block, two of which fill the widest register with one load and store each.
constexpr int kGlyphLineBlock = 4;
constexpr int kGlyphLineWideBlock = 2 * kGlyphLineBlock;

// The processor-specific pixel kernels: one set for every processor this build runs on and
// ones with wider registers, picked once for the processor so that no loop asks again. The
// block kernels do whole blocks only and return how many pixels they did; the row kernels
// do the whole row.
struct PixelKernels
{
    const char* name;
    // Every pixel becomes color.
    int (*fill)(uint32_t* d, int count, uint32_t color);
    // PixelBlend::OverS of color at alpha a over opaque pixels; stops before the first block
    // holding a pixel that is not opaque.
    int (*fill_over_opaque)(uint32_t* d, int count, uint32_t color, uint32_t a);
    // PixelBlend::OverOpaque of each source pixel with its own alpha, 1 to 254.
    void (*blend_over_opaque)(uint32_t* d, const uint32_t* s, int count);
    // PixelBlend::OverP of each source pixel with its own alpha over a row of at least four
    // pixels; a pixel under a clear one stays.
    void (*blend_over)(uint32_t* d, const uint32_t* s, int count);
    // PixelRows::BlendOverRows: blend_over over the rows of an area, rows of any width.
    void (*blend_over_rows)(uint32_t* d, int dPitch, const uint32_t* s, const uint8_t* runs, int sPitch,
                            int width, int height);
    // PixelBlend::OverP of a prepared glyph's blocks, d at its top-left corner, block k's pixels at
    // pixels + k * kGlyphBlock: every block must lie inside its destination row (a clear pixel
    // leaves its pixel as it was), and no two blocks overlap.
    void (*glyph_over)(uint32_t* d, int dPitch, const uint32_t* pixels, const GlyphBlock* blocks, int count);
    // PixelBlend::OverP of white pixels of the given alphas in blocks of kGlyphLineBlock, block k at
    // d + offsets[k] with its alphas at alphas + k * kGlyphLineBlock. The blocks come in pairs (count
    // is even); no two blocks overlap, but the two of a pair may be the same block, drawn once.
    void (*white_line_over)(uint32_t* d, const std::ptrdiff_t* offsets, const uint8_t* alphas, int count);
    // white_line_over of blocks of kGlyphLineWideBlock pixels.
    void (*white_line_over_wide)(uint32_t* d, const std::ptrdiff_t* offsets, const uint8_t* alphas,
                                 int count);
    // BlendArgb paired on 32 bits (red and blue as one pair, green alone), top byte 0.
    int (*blend_paired)(uint32_t* d, const uint32_t* s, int count);
    // PixelBlend::Modulated of each source pixel over opaque pixels, every value of m 0..255;
    // stops before the first block holding a destination pixel that is not opaque.
    int (*modulate_over_opaque)(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m);
    // OverNative on 8-8-8 (d · (256 − a) >> 8 + n per channel, the alpha byte from n) of each
    // native source value whose alpha is not 0; under a clear one the pixel stays whole.
    void (*over_native_keyed)(uint32_t* d, const uint32_t* n, int count);
    // over_native_keyed of the sources row[columns[i]].
    void (*over_native_keyed_picked)(uint32_t* d, const uint32_t* row, const int* columns, int count);
    // The rotated blit's memory-image over blend (draw mode 0) over a span; returns how many
    // pixels it did: all, or none in the plain set, which leaves them to the pixel loop.
    int (*rotated_over_blocks)(uint32_t* d, int count, const RotatedOverSpan& s);
    // The same for the additive blend of every other draw mode.
    int (*rotated_add_blocks)(uint32_t* d, int count, const RotatedOverSpan& s);
    // The smooth stretch's enlarging pass into cells of four float channel sums (blue, green,
    // red, alpha): cell k of out is the channels of pixels[left[k]] times weights[8k] plus those
    // of the pixel after it times weights[8k + 4].
    void (*smooth_enlarge_row)(float* out, const uint32_t* pixels, const int* left, const float* weights,
                               int count);
    // The smooth stretch's output: pixel i of d gets cell i of upper times wu plus cell i of
    // lower times wl (or, lower null, cell i of upper), laid on by its alpha.
    void (*smooth_lay_row)(uint32_t* d, const float* upper, float wu, const float* lower, float wl,
                           int count);
};

// Whether the processor and the system run AVX2 code: the instructions exist and the
// system saves the wide registers.
bool cpu_runs_avx2(const platform::Cpu& cpu);
// Whether they run AVX-512 code with byte and word lanes as well.
bool cpu_runs_avx512(const platform::Cpu& cpu);

// The kernels in use; the first call picks them for the process's processor.
const PixelKernels& pixel_kernels();

// Picks the kernels again for a processor (a test's fake one, say). The wide set is taken
// only when this build has it.
void choose_pixel_kernels(const platform::Cpu& cpu);

// The wide set, or null when this build has none.
const PixelKernels* avx2_kernels();
// The widest set, or null when this build has none.
const PixelKernels* avx512_kernels();

} // namespace Zest::blit
