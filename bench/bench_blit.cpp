// The surface blit families in pixels per second at 32 bits and 5-6-5, each beside
// pixman doing the same operation on the same pixels, and the opaque copy beside memcpy.
//
// Where the two cannot do exactly the same work it is said here and in each case's label:
// - Our blits read native data prepared once when an image is loaded (premultiplied, in the
//   surface's layout, alpha beside it) and its run tables. On 32 bits pixman reads the same
//   premultiplied words. On 5-6-5 pixman has no source format holding 5-6-5 colour with
//   8-bit alpha, so it converts a8r8g8b8 on every call. The
//   like pairs there: the opaque copy from a 5-6-5 source prepared at load time, and our
//   straight-ARGB road (blend_argb, converting on every call) beside pixman's over.
// - Our additive and multiply blits skip black runs, as the game's do; pixman works every
//   pixel. The translucent cases have no black runs to skip.
// - The multiply is our per-channel d x n (n the premultiplied source): pixman's
//   component-alpha IN_REVERSE of a white source through the sprite as mask, the same
//   product (rounded by 255 where ours shifts by 8). PIXMAN_OP_MULTIPLY is another formula.
//   On the sprite ours skips the black runs that pixman multiplies; the translucent pair has
//   none to skip and is the like one.
// - The tinted blit scales each channel of the source by its own factor and the destination by
//   one alpha (the source's times the tint's). pixman has no such operator in one pass: its peer
//   is OVER through a solid mask of the tint's alpha, which leaves the colour factors out, so
//   the pair is labelled rather than like for like.
#include "BlitBenchFixture.h"
#include "zest/blit/BlitFamily.h"
#include "zest/blit/BlitSource.h"
#include "zest/display/SurfaceFill.h"

#include <benchmark/benchmark.h>
#ifdef SUNVALE_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using namespace Zest::blit;
using namespace blit_bench;

constexpr int kSize = 256;
// A whole frame, drawn from pictures that are not in the cache.
constexpr int kFrameW = 800;
constexpr int kFrameH = 600;
// Enough copies of a cold case's pixels to leave every cache level behind between visits.
constexpr size_t kColdBytes = size_t(160) << 20;

template <class Class> std::vector<uint8_t> runs_of(const std::vector<uint32_t>& px, int w, Class cls)
{
    std::vector<uint8_t> runs(px.size());
    for (size_t row = 0; row < px.size(); row += static_cast<size_t>(w))
        for (int x = w - 1; x >= 0; --x)
            runs[row + x] = static_cast<uint8_t>(x + 1 < w && cls(px[row + x]) == cls(px[row + x + 1])
                                                     ? std::min(runs[row + x + 1] + 1, 255)
                                                     : 1);
    return runs;
}

struct Fixture
{
    Layout layout;
    int w, h;
    std::vector<uint32_t> argb, native, premultiplied;
    std::vector<uint16_t> prepared565; // the opaque picture as a 5-6-5 image, for pixman's copy
    std::vector<uint8_t> rl_alpha, rl_additive, dest;
    int32_t pitch;
    DisplayChannels display;
    std::vector<int> tables[3];

    Fixture(const Layout& f, bool translucent, int width = kSize, int height = kSize)
        : layout(f), w(width), h(height), argb(picture(translucent, width, height))
    {
        for (uint32_t p : argb)
        {
            native.push_back(native_of(p, f));
            premultiplied.push_back(native_of(p, k32) | (p & 0xFF000000));
            prepared565.push_back(static_cast<uint16_t>(native_of(p | 0xFF000000, k565)));
        }
        rl_alpha =
            runs_of(native, w, [](uint32_t n) { return (n >> 24) == 0     ? 0
                                                       : (n >> 24) == 255 ? 1
                                                                          : 2; });
        rl_additive = runs_of(native, w, [](uint32_t n) { return (n & 0xFFFFFF) != 0; });
        pitch = w * static_cast<int32_t>(f.bits / 8);
        dest.assign(static_cast<size_t>(pitch) * h, 0x40);
        display = channels_of(f, tables);
    }

    SurfaceView view() { return {dest.data(), pitch, layout.bits, layout.r, layout.g, layout.b}; }
    BlitSource source() const
    {
        BlitSource s;
        s.width = w;
        s.native = native.data();
        s.argb = argb.data();
        s.rl_alpha = rl_alpha.data();
        s.rl_additive = rl_additive.data();
        return s;
    }
};

const BlitRect kAll{0, 0, 0, 0, kSize, kSize};
const BlitRect kFrame{0, 0, 0, 0, kFrameW, kFrameH};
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

void blit_once(Op op, Fixture& fx, const BlitRect& r)
{
    const BlitSource src = fx.source();
    const SurfaceView view = fx.view();
    switch (op)
    {
    case Op::Copy:
        copy_opaque(view, src, r, false);
        break;
    case Op::Normal:
        StraightBlit::normal(view, src, r, nullptr);
        break;
    case Op::Tinted:
        StraightBlit::normal(view, src, r, &kTint);
        break;
    case Op::Additive:
        StraightBlit::additive(view, fx.display, src, r, nullptr);
        break;
    case Op::Multiply:
        StraightBlit::multiply(view, fx.display, src, r);
        break;
    case Op::MirrorNormal:
        MirroredBlit::normal(view, src, r, nullptr);
        break;
    case Op::BlendArgb:
        blend_argb(view, src, r, true);
        break;
    }
}

void run_family(benchmark::State& state, const Layout& layout, Op op, bool translucent)
{
    Fixture fx(layout, translucent);
    for (auto _ : state)
    {
        blit_once(op, fx, kAll);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

// A whole frame from one of many copies in turn, so that every visit finds its pixels in memory.
void run_family_cold(benchmark::State& state, const Layout& layout, Op op)
{
    const Fixture first(layout, false, kFrameW, kFrameH);
    const size_t bytes = first.native.size() * 4 + first.rl_alpha.size() + first.dest.size();
    std::vector<Fixture> copies(std::max<size_t>(2, kColdBytes / bytes), first);
    size_t next = 0;
    for (auto _ : state)
    {
        Fixture& fx = copies[next];
        next = (next + 1) % copies.size();
        blit_once(op, fx, kFrame);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrameW * kFrameH);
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

// The loading screens clear the whole frame to black on every frame: the opaque fill beside
// memset over the same rows.
void run_fill_frame(benchmark::State& state, uint32_t bits, bool by_memset)
{
    const bool wide = bits == 32;
    std::vector<uint32_t> frame(static_cast<size_t>(kFrameW) * kFrameH);
    Zest::blit::SurfaceView view;
    view.first = reinterpret_cast<uint8_t*>(frame.data());
    view.pitch = kFrameW * static_cast<int32_t>(bits / 8);
    view.bit_count = bits;
    view.red_mask = wide ? 0xFF0000 : 0xF800;
    view.green_mask = wide ? 0xFF00 : 0x7E0;
    view.blue_mask = wide ? 0xFF : 0x1F;
    size_t row_bytes = static_cast<size_t>(view.pitch);
    benchmark::DoNotOptimize(row_bytes);
    for (auto _ : state)
    {
        if (by_memset)
            for (int y = 0; y < kFrameH; ++y)
                std::memset(view.first + static_cast<size_t>(y) * row_bytes, 0, row_bytes);
        else
            Zest::SurfaceFill::FillRectNormal(view, Zest::Rect(0, 0, kFrameW, kFrameH), Zest::Color(0, 0, 0));
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrameW * kFrameH);
}
BENCHMARK_CAPTURE(run_fill_frame, fill_opaque_frame_32, 32, false);
BENCHMARK_CAPTURE(run_fill_frame, memset_frame_32, 32, true);
BENCHMARK_CAPTURE(run_fill_frame, fill_opaque_frame_565, 16, false);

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
SUNVALE_FAMILY(multiply_translucent_32, k32, Op::Multiply, true);
SUNVALE_FAMILY(multiply_translucent_565, k565, Op::Multiply, true);

BENCHMARK_CAPTURE(run_family_cold, normal_sprite_32, k32, Op::Normal);
BENCHMARK_CAPTURE(run_family_cold, normal_sprite_565, k565, Op::Normal);

#ifdef SUNVALE_HAVE_PIXMAN
enum class Peer
{
    Copy,
    Over,
    Tinted,
    Add,
    Multiply,
    Mirror,
};

// pixman's images for one case: premultiplied a8r8g8b8 sources (on 32 bits the very words our
// native data holds), the destination over the fixture's surface bytes.
struct PixmanJob
{
    pixman_op_t op = PIXMAN_OP_OVER;
    pixman_image_t* src = nullptr;
    pixman_image_t* mask = nullptr;
    pixman_image_t* dst = nullptr;

    PixmanJob(Fixture& fx, Peer peer)
    {
        const bool wide = fx.layout.bits == 32;
        uint32_t* pixels = wide ? fx.native.data() : fx.premultiplied.data();
        auto sprite = [&] { return pixman_image_create_bits(PIXMAN_a8r8g8b8, fx.w, fx.h, pixels, fx.w * 4); };
        dst = pixman_image_create_bits(wide ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5, fx.w, fx.h,
                                       reinterpret_cast<uint32_t*>(fx.dest.data()), fx.pitch);
        switch (peer)
        {
        case Peer::Copy:
            op = PIXMAN_OP_SRC;
            // Both copy a source prepared at load time: on 5-6-5 a 5-6-5 image.
            src =
                wide ? sprite()
                     : pixman_image_create_bits(PIXMAN_r5g6b5, fx.w, fx.h,
                                                reinterpret_cast<uint32_t*>(fx.prepared565.data()), fx.w * 2);
            break;
        case Peer::Over:
            src = sprite();
            break;
        case Peer::Tinted:
        {
            // The tint's alpha only: pixman has no per-channel tint with one alpha.
            src = sprite();
            const auto a = static_cast<uint16_t>(kTint.ca * 257);
            const pixman_color_t c{a, a, a, a};
            mask = pixman_image_create_solid_fill(&c);
            break;
        }
        case Peer::Add:
            op = PIXMAN_OP_ADD;
            src = sprite();
            break;
        case Peer::Multiply:
        {
            // d x n per channel: a white source through the sprite as a component-alpha mask.
            op = PIXMAN_OP_IN_REVERSE;
            const pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
            src = pixman_image_create_solid_fill(&white);
            mask = sprite();
            pixman_image_set_component_alpha(mask, 1);
            break;
        }
        case Peer::Mirror:
        {
            src = sprite();
            // Nearest sampling of a scale by -1 keeps pixman on its scaled fast path.
            pixman_transform_t t;
            pixman_transform_init_scale(&t, pixman_int_to_fixed(-1), pixman_int_to_fixed(1));
            t.matrix[0][2] = pixman_int_to_fixed(fx.w);
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
            break;
        }
        }
    }
    ~PixmanJob()
    {
        if (mask)
            pixman_image_unref(mask);
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
    PixmanJob(const PixmanJob&) = delete;
    PixmanJob& operator=(const PixmanJob&) = delete;

    void run(int w, int h) { pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, w, h); }
};

// Where pixman's work differs from ours, the label says how.
constexpr const char* kConverting = "converts its source every call; ours reads it prepared at load";
constexpr const char* kNoSkip = "works every pixel; ours skips black runs";
constexpr const char* kTintAlpha = "tint alpha only: ours also scales each channel";

void run_pixman(benchmark::State& state, const Layout& layout, Peer peer, bool translucent, const char* label)
{
    Fixture fx(layout, translucent);
    PixmanJob job(fx, peer);
    for (auto _ : state)
    {
        job.run(kSize, kSize);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    if (label)
        state.SetLabel(label);
}

void run_pixman_cold(benchmark::State& state, const Layout& layout, Peer peer)
{
    const Fixture first(layout, false, kFrameW, kFrameH);
    const size_t bytes = first.premultiplied.size() * 4 + first.dest.size();
    std::vector<Fixture> copies(std::max<size_t>(2, kColdBytes / bytes), first);
    std::vector<std::unique_ptr<PixmanJob>> jobs;
    for (Fixture& fx : copies)
        jobs.push_back(std::make_unique<PixmanJob>(fx, peer));
    size_t next = 0;
    for (auto _ : state)
    {
        jobs[next]->run(kFrameW, kFrameH);
        benchmark::DoNotOptimize(copies[next].dest.data());
        benchmark::ClobberMemory();
        next = (next + 1) % jobs.size();
    }
    state.SetItemsProcessed(state.iterations() * kFrameW * kFrameH);
    if (layout.bits == 16)
        state.SetLabel(kConverting);
}

#define SUNVALE_PIXMAN(name, layout, peer, translucent, label)                                               \
    void BM_pixman_##name(benchmark::State& state)                                                           \
    {                                                                                                        \
        run_pixman(state, layout, peer, translucent, label);                                                 \
    }                                                                                                        \
    BENCHMARK(BM_pixman_##name)

SUNVALE_PIXMAN(copy_opaque_32, k32, Peer::Copy, false, nullptr);
SUNVALE_PIXMAN(copy_opaque_565, k565, Peer::Copy, false, nullptr);
SUNVALE_PIXMAN(normal_sprite_32, k32, Peer::Over, false, nullptr);
SUNVALE_PIXMAN(normal_sprite_565, k565, Peer::Over, false, kConverting);
SUNVALE_PIXMAN(normal_translucent_32, k32, Peer::Over, true, nullptr);
SUNVALE_PIXMAN(normal_translucent_565, k565, Peer::Over, true, kConverting);
SUNVALE_PIXMAN(tinted_sprite_32, k32, Peer::Tinted, false, kTintAlpha);
SUNVALE_PIXMAN(tinted_sprite_565, k565, Peer::Tinted, false, kTintAlpha);
SUNVALE_PIXMAN(additive_sprite_32, k32, Peer::Add, false, kNoSkip);
SUNVALE_PIXMAN(additive_sprite_565, k565, Peer::Add, false, kConverting);
SUNVALE_PIXMAN(multiply_sprite_32, k32, Peer::Multiply, false, kNoSkip);
SUNVALE_PIXMAN(multiply_sprite_565, k565, Peer::Multiply, false, kConverting);
SUNVALE_PIXMAN(multiply_translucent_32, k32, Peer::Multiply, true, nullptr);
SUNVALE_PIXMAN(multiply_translucent_565, k565, Peer::Multiply, true, kConverting);
SUNVALE_PIXMAN(mirror_sprite_32, k32, Peer::Mirror, false, nullptr);
SUNVALE_PIXMAN(mirror_sprite_565, k565, Peer::Mirror, false, kConverting);
// Our straight-ARGB road converts on every call too: its like on 5-6-5.
SUNVALE_PIXMAN(blend_argb_sprite_565, k565, Peer::Over, false, nullptr);

BENCHMARK_CAPTURE(run_pixman_cold, normal_sprite_32, k32, Peer::Over);
BENCHMARK_CAPTURE(run_pixman_cold, normal_sprite_565, k565, Peer::Over);
#endif

} // namespace
