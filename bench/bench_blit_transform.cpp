// The rotated blit (bilinear), the nearest-neighbour stretch and the smooth stretch into 32-bit
// and 5-6-5 surfaces, in destination pixels per second, each beside pixman compositing the
// same picture through the same affine transform with the matching filter in the same run.
//
// Where the two cannot do exactly the same work it is said here and in each case's label:
// - The rotated blit and pixman's BILINEAR filter both weigh the four neighbours of each
//   sample; ours weighs them by their alpha as well and skips samples whose 2 x 2
//   neighbourhood leaves the source, pixman pads with transparent pixels. Both cover the
//   same destination box, which is what the pixel count counts.
// - The nearest stretch reads the native data prepared at load time; pixman reads the
//   premultiplied a8r8g8b8 words (the same words on 32 bits).
// - The smooth stretch onto a surface resamples by area (reduction) or linearly (enlargement)
//   into a picture of the destination's size and lays it on with the run-table blit, building
//   that picture's native data and runs on every call, as the game does; pixman builds
//   nothing, so those pairs are labelled. The smooth_kernel pairs are the like ones: the
//   stretch alone into a 32-bit ARGB memory image (the memory-image road) beside pixman into
//   a8r8g8b8, from the same translucent picture over the same background. Enlarging, pixman's
//   BILINEAR samples at our positions and the benchmark checks that both draw the same pixels
//   but for the weights' rounding; reducing, its box convolution is the closest filter it has.
#include "BlitBenchFixture.h"
#include "zest/blit/BlitFamily.h"
#include "zest/blit/RotatedBlit.h"
#include "zest/blit/StretchBlit.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/graphics/NativeDisplay.h"

#include <benchmark/benchmark.h>
#ifdef SUNVALE_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace Zest::blit;
using namespace blit_bench;

constexpr int kSize = 256;
constexpr int kDest = 512;
constexpr double kAngle = 0.3;

// The sprite of the blit benchmarks, square.
std::vector<uint32_t> picture()
{
    return blit_bench::picture(false, kSize, kSize);
}

struct Fixture
{
    Layout layout;
    std::vector<uint32_t> argb, native, premultiplied;
    std::vector<uint8_t> dest;
    int32_t pitch;
    DisplayChannels display;
    std::vector<int> tables[3];

    explicit Fixture(const Layout& f) : layout(f), argb(picture())
    {
        for (uint32_t p : argb)
        {
            native.push_back(native_of(p, f));
            premultiplied.push_back(native_of(p, k32) | (p & 0xFF000000));
        }
        pitch = kDest * static_cast<int32_t>(f.bits / 8);
        dest.assign(static_cast<size_t>(pitch) * kDest, 0x40);
        display = channels_of(f, tables);
    }
    SurfaceView view() { return {dest.data(), pitch, layout.bits, layout.r, layout.g, layout.b}; }
};

// The sprite turned by kAngle about its centre, placed in the middle of the destination.
RotatedGeometry rotation()
{
    const float x = (kDest - kSize) / 2.0f;
    const float c = kSize / 2.0f;
    Zest::RectD bounds;
    Zest::MemoryImage::GetRotatedBounds(x, x, Zest::Rect(0, 0, kSize, kSize), Zest::Rect(0, 0, kDest, kDest),
                                        kAngle, c, c, bounds);
    return {bounds.mX, bounds.mY, bounds.mWidth,    bounds.mHeight,   x,     x,
            c,         c,         std::cos(kAngle), std::sin(kAngle), kSize, kSize};
}

int64_t box_pixels(const RotatedGeometry& g)
{
    return static_cast<int64_t>(std::ceil(g.bw)) * static_cast<int64_t>(std::ceil(g.bh));
}

void run_rotated(benchmark::State& state, const Layout& layout)
{
    Fixture fx(layout);
    const RotatedGeometry g = rotation();
    const RotatedSource src{fx.argb.data(), nullptr, nullptr, kSize, 0, 0};
    for (auto _ : state)
    {
        RotatedBlit::surface(fx.view(), fx.display, true, src, g, {}, 0);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * box_pixels(g));
}
BENCHMARK_CAPTURE(run_rotated, rotated_bilinear_32, k32);
BENCHMARK_CAPTURE(run_rotated, rotated_bilinear_565, k565);

// Stretch sizes: a reduction to 160 and an enlargement to 448 pixels square.
void run_nearest(benchmark::State& state, const Layout& layout, int size)
{
    Fixture fx(layout);
    BlitSource src;
    src.width = kSize;
    src.native = fx.native.data();
    const StretchRect r{0, 0, size, size, 0, 0, kSize, kSize};
    for (auto _ : state)
    {
        StretchBlit::normal(fx.view(), src, r, nullptr);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK_CAPTURE(run_nearest, nearest_reduce_32, k32, 160);
BENCHMARK_CAPTURE(run_nearest, nearest_reduce_565, k565, 160);
BENCHMARK_CAPTURE(run_nearest, nearest_enlarge_32, k32, 448);
BENCHMARK_CAPTURE(run_nearest, nearest_enlarge_565, k565, 448);

// The smooth road: resampled into a picture of the destination's size, whose native data and
// runs are built, then laid on by the run-table blit. The peer does none of that building, and
// their filters differ, so this pair is labelled rather than like for like, and no output is
// compared.
void run_smooth(benchmark::State& state, const Layout& layout, int size)
{
    state.SetLabel("builds a picture, its native data and runs each call; the peer does not");
    Fixture fx(layout);
    Zest::NativeDisplay format;
    format.SetPixelFormat(static_cast<int32_t>(layout.bits), layout.r, layout.g, layout.b);
    Zest::MemoryImage source;
    source.SetBits(fx.argb.data(), kSize, kSize);
    const Zest::RectD part{0, 0, kSize, kSize};
    for (auto _ : state)
    {
        Zest::MemoryImage resampled;
        resampled.Create(size, size);
        resampled.StretchBltSmooth(&source, Zest::Rect(0, 0, size, size), part, Zest::Color::White, 0);
        resampled.UpdateAlphaFlags();
        BlitSource s;
        s.width = size;
        s.native = resampled.GetNativeAlphaData(format);
        s.rl_alpha = resampled.GetRLAlphaData();
        StraightBlit::normal(fx.view(), s, {0, 0, 0, 0, size, size}, nullptr);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK_CAPTURE(run_smooth, smooth_reduce_32, k32, 160);
BENCHMARK_CAPTURE(run_smooth, smooth_reduce_565, k565, 160);
BENCHMARK_CAPTURE(run_smooth, smooth_enlarge_32, k32, 448);
BENCHMARK_CAPTURE(run_smooth, smooth_enlarge_565, k565, 448);

// The smooth_kernel pairs: the same translucent picture (alpha 128 everywhere, so straight and
// premultiplied interpolation agree) stretched over the same opaque background, ours from its
// straight ARGB bits into a memory image, pixman from the premultiplied words into a8r8g8b8.
struct SmoothKernelCase
{
    std::vector<uint32_t> argb = blit_bench::picture(true, kSize, kSize);
    std::vector<uint32_t> premultiplied;
    std::vector<uint32_t> background = std::vector<uint32_t>(static_cast<size_t>(kDest) * kDest, 0xFF406080u);

    SmoothKernelCase()
    {
        for (uint32_t p : argb)
            premultiplied.push_back(native_of(p, k32) | (p & 0xFF000000));
    }
};

#ifdef SUNVALE_HAVE_PIXMAN
std::vector<uint32_t> smooth_kernel_pixman(const SmoothKernelCase& c, int size);

// The output check: every channel of the enlargement within a few steps of pixman's, whose
// weights have seven bits where ours have eight; the largest difference is a counter.
void check_against_pixman(benchmark::State& state, const SmoothKernelCase& c, Zest::MemoryImage& ours,
                          int size)
{
    const std::vector<uint32_t> peer = smooth_kernel_pixman(c, size);
    int worst = 0;
    for (size_t i = 0; i < peer.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((ours.GetBits()[i] >> shift) & 0xFF) -
                                             static_cast<int>((peer[i] >> shift) & 0xFF)));
    state.counters["max_channel_diff"] = worst;
    if (worst > 3)
        state.SkipWithError("the stretch differs from pixman's bilinear by more than 3 in a channel");
}
#endif

void run_smooth_kernel(benchmark::State& state, int size)
{
    const SmoothKernelCase c;
    Zest::MemoryImage source;
    source.SetBits(c.argb.data(), kSize, kSize);
    Zest::MemoryImage dest;
    dest.SetBits(c.background.data(), kDest, kDest);
    auto draw = [&]
    {
        dest.StretchBltSmooth(&source, Zest::Rect(0, 0, size, size), Zest::RectD{0, 0, kSize, kSize},
                              Zest::Color::White, 0);
    };
#ifdef SUNVALE_HAVE_PIXMAN
    if (size > kSize)
    {
        draw();
        check_against_pixman(state, c, dest, size);
    }
#endif
    for (auto _ : state)
    {
        draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK_CAPTURE(run_smooth_kernel, smooth_kernel_reduce_32, 160);
BENCHMARK_CAPTURE(run_smooth_kernel, smooth_kernel_enlarge_32, 448);

#ifdef SUNVALE_HAVE_PIXMAN
// pixman composites the premultiplied sprite OVER the surface through a transform that maps
// destination pixels back into the source, as ours do.
struct PixmanJob
{
    pixman_image_t* src;
    pixman_image_t* dst;

    explicit PixmanJob(Fixture& fx)
    {
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, fx.premultiplied.data(), kSize * 4);
        dst = pixman_image_create_bits(fx.layout.bits == 32 ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5, kDest, kDest,
                                       reinterpret_cast<uint32_t*>(fx.dest.data()), fx.pitch);
    }
    ~PixmanJob()
    {
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
    PixmanJob(const PixmanJob&) = delete;
    PixmanJob& operator=(const PixmanJob&) = delete;

    void run(int x, int y, int w, int h)
    {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x, y, 0, 0, x, y, w, h);
    }
};

void run_pixman_rotated(benchmark::State& state, const Layout& layout)
{
    Fixture fx(layout);
    PixmanJob job(fx);
    const RotatedGeometry g = rotation();
    // Destination (X, Y) maps to the source position ours takes: u = ox·cos − oy·sin + cx and
    // v = oy·cos + ox·sin + cy, with (ox, oy) its offset from the centre.
    pixman_f_transform f;
    const double c = std::cos(kAngle), s = std::sin(kAngle);
    const double tx = g.x + g.cx, ty = g.y + g.cy;
    f.m[0][0] = c;
    f.m[0][1] = -s;
    f.m[0][2] = g.cx - c * tx + s * ty;
    f.m[1][0] = s;
    f.m[1][1] = c;
    f.m[1][2] = g.cy - s * tx - c * ty;
    f.m[2][0] = 0;
    f.m[2][1] = 0;
    f.m[2][2] = 1;
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(job.src, &t);
    pixman_image_set_filter(job.src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const int x = static_cast<int>(g.bx), y = static_cast<int>(g.by);
    const int w = static_cast<int>(std::ceil(g.bw)), h = static_cast<int>(std::ceil(g.bh));
    for (auto _ : state)
    {
        job.run(x, y, w, h);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * box_pixels(g));
}
BENCHMARK_CAPTURE(run_pixman_rotated, rotated_bilinear_32, k32);
BENCHMARK_CAPTURE(run_pixman_rotated, rotated_bilinear_565, k565);

void run_pixman_scaled(benchmark::State& state, const Layout& layout, int size, bool smooth)
{
    Fixture fx(layout);
    PixmanJob job(fx);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(kSize) / size),
                                pixman_double_to_fixed(static_cast<double>(kSize) / size));
    pixman_image_set_transform(job.src, &t);
    std::vector<pixman_fixed_t> params;
    if (!smooth)
        pixman_image_set_filter(job.src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    else if (size < kSize)
    {
        int n = 0;
        pixman_fixed_t* p = pixman_filter_create_separable_convolution(
            &n, pixman_double_to_fixed(static_cast<double>(kSize) / size),
            pixman_double_to_fixed(static_cast<double>(kSize) / size), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
            PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        params.assign(p, p + n);
        free(p);
        pixman_image_set_filter(job.src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params.data(),
                                static_cast<int>(params.size()));
        state.SetLabel("box convolution: the closest filter, not the same weights");
    }
    else
    {
        pixman_image_set_filter(job.src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        state.SetLabel("bilinear: ours weighs colour unweighted by alpha");
    }
    for (auto _ : state)
    {
        job.run(0, 0, size, size);
        benchmark::DoNotOptimize(fx.dest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK_CAPTURE(run_pixman_scaled, nearest_reduce_32, k32, 160, false);
BENCHMARK_CAPTURE(run_pixman_scaled, nearest_reduce_565, k565, 160, false);
BENCHMARK_CAPTURE(run_pixman_scaled, nearest_enlarge_32, k32, 448, false);
BENCHMARK_CAPTURE(run_pixman_scaled, nearest_enlarge_565, k565, 448, false);
BENCHMARK_CAPTURE(run_pixman_scaled, smooth_reduce_32, k32, 160, true);
BENCHMARK_CAPTURE(run_pixman_scaled, smooth_reduce_565, k565, 160, true);
BENCHMARK_CAPTURE(run_pixman_scaled, smooth_enlarge_32, k32, 448, true);
BENCHMARK_CAPTURE(run_pixman_scaled, smooth_enlarge_565, k565, 448, true);

// The peer of run_smooth_kernel: the premultiplied picture OVER an a8r8g8b8 picture. Enlarging,
// pixman's BILINEAR samples where ours does: destination pixel k at source position k · e, with
// e = (source size − 1) / (destination size − 1); pixman maps pixel centres, so its transform
// takes k + 0.5 to k · e + 0.5. Reducing, its box convolution is the closest filter it has.
struct PixmanSmoothKernel
{
    pixman_image_t* src;
    pixman_image_t* dst;
    std::vector<pixman_fixed_t> params;
    const char* label;

    PixmanSmoothKernel(const SmoothKernelCase& c, std::vector<uint32_t>& background, int size)
    {
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                       const_cast<uint32_t*>(c.premultiplied.data()), kSize * 4);
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kDest, kDest, background.data(), kDest * 4);
        pixman_transform_t t;
        if (size < kSize)
        {
            const pixman_fixed_t scale = pixman_double_to_fixed(static_cast<double>(kSize) / size);
            pixman_transform_init_scale(&t, scale, scale);
            int n = 0;
            pixman_fixed_t* p = pixman_filter_create_separable_convolution(
                &n, scale, scale, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
                4, 4);
            params.assign(p, p + n);
            free(p);
            pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params.data(),
                                    static_cast<int>(params.size()));
            label = "box convolution: the closest filter, not the same weights";
        }
        else
        {
            const double e = static_cast<double>(kSize - 1) / (size - 1);
            pixman_transform_init_scale(&t, pixman_double_to_fixed(e), pixman_double_to_fixed(e));
            t.matrix[0][2] = t.matrix[1][2] = pixman_double_to_fixed(0.5 - e / 2);
            pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            label = "bilinear at the same sample positions, output checked";
        }
        pixman_image_set_transform(src, &t);
    }
    ~PixmanSmoothKernel()
    {
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
    PixmanSmoothKernel(const PixmanSmoothKernel&) = delete;
    PixmanSmoothKernel& operator=(const PixmanSmoothKernel&) = delete;

    void run(int size)
    {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, size, size);
    }
};

std::vector<uint32_t> smooth_kernel_pixman(const SmoothKernelCase& c, int size)
{
    std::vector<uint32_t> background = c.background;
    PixmanSmoothKernel(c, background, size).run(size);
    return background;
}

void run_pixman_smooth_kernel(benchmark::State& state, int size)
{
    const SmoothKernelCase c;
    std::vector<uint32_t> background = c.background;
    PixmanSmoothKernel job(c, background, size);
    state.SetLabel(job.label);
    for (auto _ : state)
    {
        job.run(size);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK_CAPTURE(run_pixman_smooth_kernel, smooth_kernel_reduce_32, 160);
BENCHMARK_CAPTURE(run_pixman_smooth_kernel, smooth_kernel_enlarge_32, 448);
#endif

} // namespace
