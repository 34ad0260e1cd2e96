// The surface blit families in pixels per second at 32 bits and 5-6-5, each beside
// pixman doing the same operation on the same pixels, and the opaque copy beside memcpy.
#include "zest/blit/BlitFamily.h"
#include "zest/blit/BlitSource.h"

#include <benchmark/benchmark.h>
#ifdef SUNVALE_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using namespace Zest::blit;

constexpr int kSize = 256;

struct Layout
{
    uint32_t bits, r, g, b;
};
constexpr Layout k32{32, 0xFF0000, 0xFF00, 0xFF};
constexpr Layout k565{16, 0xF800, 0x07E0, 0x001F};

// A sprite: an opaque disc with a soft rim on a transparent square, in straight ARGB;
// or, translucent, every pixel at alpha 128.
std::vector<uint32_t> picture(bool translucent)
{
    std::vector<uint32_t> px(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const double d = std::hypot(x - kSize / 2 + 0.5, y - kSize / 2 + 0.5);
            const int a = translucent ? 128 : std::clamp(static_cast<int>((kSize * 0.45 - d) * 32), 0, 255);
            px[y * kSize + x] = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(x) << 16 |
                                static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x ^ y);
        }
    return px;
}

uint32_t native_of(uint32_t argb, const Layout& f)
{
    const uint32_t a = argb >> 24;
    const uint32_t masks[3] = {f.r, f.g, f.b};
    uint32_t out = a << 24;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t v = ((argb >> (16 - 8 * c)) & 0xFF) * (a + 1) >> 8;
        out |= (v >> (8 - std::popcount(masks[c]))) << std::countr_zero(masks[c]);
    }
    return out;
}

template <class Class> std::vector<uint8_t> runs_of(const std::vector<uint32_t>& px, Class cls)
{
    std::vector<uint8_t> runs(px.size());
    for (size_t row = 0; row < px.size(); row += kSize)
        for (int x = kSize - 1; x >= 0; --x)
            runs[row + x] = static_cast<uint8_t>(x + 1 < kSize && cls(px[row + x]) == cls(px[row + x + 1])
                                                     ? std::min(runs[row + x + 1] + 1, 255)
                                                     : 1);
    return runs;
}

struct Fixture
{
    Layout layout;
    std::vector<uint32_t> argb, native, premultiplied;
    std::vector<uint8_t> rl_alpha, rl_additive, dest;
    int32_t pitch;
    DisplayChannels display;
    std::vector<int> tables[3];

    Fixture(const Layout& f, bool translucent) : layout(f), argb(picture(translucent))
    {
        for (uint32_t p : argb)
        {
            native.push_back(native_of(p, f));
            premultiplied.push_back(native_of(p, k32) | (p & 0xFF000000));
        }
        rl_alpha = runs_of(native, [](uint32_t n) { return (n >> 24) == 0 ? 0 : (n >> 24) == 255 ? 1 : 2; });
        rl_additive = runs_of(native, [](uint32_t n) { return (n & 0xFFFFFF) != 0; });
        pitch = kSize * static_cast<int32_t>(f.bits / 8);
        dest.assign(static_cast<size_t>(pitch) * kSize, 0x40);
        const uint32_t masks[3] = {f.r, f.g, f.b};
        for (int c = 0; c < 3; ++c)
        {
            display.mask[c] = masks[c];
            display.shift[c] = std::countr_zero(masks[c]);
            display.bits[c] = std::popcount(masks[c]);
            const int max = (1 << display.bits[c]) - 1;
            for (int i = 0; i <= 2 * max; ++i)
                tables[c].push_back(std::min(i, max));
            display.saturate[c] = tables[c].data();
        }
    }

    SurfaceView view() { return {dest.data(), pitch, layout.bits, layout.r, layout.g, layout.b}; }
    BlitSource source() const
    {
        BlitSource s;
        s.width = kSize;
        s.native = native.data();
        s.argb = argb.data();
        s.rl_alpha = rl_alpha.data();
        s.rl_additive = rl_additive.data();
        return s;
    }
};

const BlitRect kAll{0, 0, 0, 0, kSize, kSize};
const TintFactors kTint = TintFactors::of(200, 160, 255, 230);

enum class Op
{
    Copy,
    Normal,
    Tinted,
    Additive,
    Multiply,
    MirrorNormal,
    BlendArgb,
};

void run_family(benchmark::State& state, const Layout& layout, Op op, bool translucent)
{
    Fixture fx(layout, translucent);
    const BlitSource src = fx.source();
    const SurfaceView view = fx.view();
    for (auto _ : state)
    {
        switch (op)
        {
        case Op::Copy:
            copy_opaque(view, src, kAll, false);
            break;
        case Op::Normal:
            StraightBlit::normal(view, src, kAll, nullptr);
            break;
        case Op::Tinted:
            StraightBlit::normal(view, src, kAll, &kTint);
            break;
        case Op::Additive:
            StraightBlit::additive(view, fx.display, src, kAll, nullptr);
            break;
        case Op::Multiply:
            StraightBlit::multiply(view, fx.display, src, kAll);
            break;
        case Op::MirrorNormal:
            MirroredBlit::normal(view, src, kAll, nullptr);
            break;
        case Op::BlendArgb:
            blend_argb(view, src, kAll, true);
            break;
        }
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

void BM_memcpy32(benchmark::State& state)
{
    Fixture fx(k32, false);
    // The length is hidden from the compiler so the library's memcpy runs, not an inlined copy.
    size_t row_bytes = kSize * 4;
    benchmark::DoNotOptimize(row_bytes);
    for (auto _ : state)
    {
        for (int y = 0; y < kSize; ++y)
            std::memcpy(fx.dest.data() + y * fx.pitch, fx.native.data() + y * kSize, row_bytes);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_memcpy32);

#define SUNVALE_FAMILY(name, layout, op, translucent)                                                        \
    void BM_##name(benchmark::State& state)                                                                  \
    {                                                                                                        \
        run_family(state, layout, op, translucent);                                                          \
    }                                                                                                        \
    BENCHMARK(BM_##name)

SUNVALE_FAMILY(copy_opaque_32, k32, Op::Copy, false);
SUNVALE_FAMILY(copy_opaque_565, k565, Op::Copy, false);
SUNVALE_FAMILY(normal_sprite_32, k32, Op::Normal, false);
SUNVALE_FAMILY(normal_sprite_565, k565, Op::Normal, false);
SUNVALE_FAMILY(normal_translucent_32, k32, Op::Normal, true);
SUNVALE_FAMILY(normal_translucent_565, k565, Op::Normal, true);
SUNVALE_FAMILY(tinted_sprite_32, k32, Op::Tinted, false);
SUNVALE_FAMILY(tinted_sprite_565, k565, Op::Tinted, false);
SUNVALE_FAMILY(additive_sprite_32, k32, Op::Additive, false);
SUNVALE_FAMILY(additive_sprite_565, k565, Op::Additive, false);
SUNVALE_FAMILY(multiply_sprite_32, k32, Op::Multiply, false);
SUNVALE_FAMILY(multiply_sprite_565, k565, Op::Multiply, false);
SUNVALE_FAMILY(mirror_sprite_32, k32, Op::MirrorNormal, false);
SUNVALE_FAMILY(mirror_sprite_565, k565, Op::MirrorNormal, false);
SUNVALE_FAMILY(blend_argb_sprite_32, k32, Op::BlendArgb, false);
SUNVALE_FAMILY(blend_argb_sprite_565, k565, Op::BlendArgb, false);

#ifdef SUNVALE_HAVE_PIXMAN
// pixman on the same pixels: the premultiplied sprite onto an x8r8g8b8 or r5g6b5 image.
void run_pixman(benchmark::State& state, const Layout& layout, pixman_op_t op, bool translucent, bool tinted,
                bool mirrored)
{
    Fixture fx(layout, translucent);
    // On 32 bits the native data is pixman's premultiplied a8r8g8b8: both read the same bytes.
    uint32_t* pixels = layout.bits == 32 ? fx.native.data() : fx.premultiplied.data();
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, pixels, kSize * 4);
    pixman_image_t* dst =
        pixman_image_create_bits(layout.bits == 32 ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5, kSize, kSize,
                                 reinterpret_cast<uint32_t*>(fx.dest.data()), fx.pitch);
    pixman_image_t* mask = nullptr;
    if (tinted)
    {
        const pixman_color_t c{static_cast<uint16_t>(kTint.ca * 257), static_cast<uint16_t>(kTint.ca * 257),
                               static_cast<uint16_t>(kTint.ca * 257), static_cast<uint16_t>(kTint.ca * 257)};
        mask = pixman_image_create_solid_fill(&c);
    }
    if (mirrored)
    {
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        pixman_transform_scale(&t, nullptr, pixman_int_to_fixed(-1), pixman_int_to_fixed(1));
        pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(kSize), 0);
        pixman_image_set_transform(src, &t);
    }
    for (auto _ : state)
    {
        pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kSize, kSize);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

#define SUNVALE_PIXMAN(name, layout, op, translucent, tinted, mirrored)                                      \
    void BM_pixman_##name(benchmark::State& state)                                                           \
    {                                                                                                        \
        run_pixman(state, layout, op, translucent, tinted, mirrored);                                        \
    }                                                                                                        \
    BENCHMARK(BM_pixman_##name)

SUNVALE_PIXMAN(copy_opaque_32, k32, PIXMAN_OP_SRC, false, false, false);
SUNVALE_PIXMAN(copy_opaque_565, k565, PIXMAN_OP_SRC, false, false, false);
SUNVALE_PIXMAN(normal_sprite_32, k32, PIXMAN_OP_OVER, false, false, false);
SUNVALE_PIXMAN(normal_sprite_565, k565, PIXMAN_OP_OVER, false, false, false);
SUNVALE_PIXMAN(normal_translucent_32, k32, PIXMAN_OP_OVER, true, false, false);
SUNVALE_PIXMAN(normal_translucent_565, k565, PIXMAN_OP_OVER, true, false, false);
SUNVALE_PIXMAN(tinted_sprite_32, k32, PIXMAN_OP_OVER, false, true, false);
SUNVALE_PIXMAN(tinted_sprite_565, k565, PIXMAN_OP_OVER, false, true, false);
SUNVALE_PIXMAN(additive_sprite_32, k32, PIXMAN_OP_ADD, false, false, false);
SUNVALE_PIXMAN(additive_sprite_565, k565, PIXMAN_OP_ADD, false, false, false);
SUNVALE_PIXMAN(multiply_sprite_32, k32, PIXMAN_OP_MULTIPLY, false, false, false);
SUNVALE_PIXMAN(multiply_sprite_565, k565, PIXMAN_OP_MULTIPLY, false, false, false);
SUNVALE_PIXMAN(mirror_sprite_32, k32, PIXMAN_OP_OVER, false, false, true);
SUNVALE_PIXMAN(mirror_sprite_565, k565, PIXMAN_OP_OVER, false, false, true);
#endif

} // namespace
