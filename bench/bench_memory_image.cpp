// Memory-image fills and blits in Mpixel/s, beside pixman doing the same operations: pixman
// on premultiplied pixels (its own form, prepared once), an opaque source as x8r8g8b8 so
// that it may copy as ours does. Our additive blit adds the colour whatever the source's
// alpha (the picture here is opaque, so pixman's ADD does the same sums).
#include "zest/graphics/Color.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>

#ifdef SUNVALE_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int SIZE = 256;
// A whole frame, drawn from pictures that are not in the cache.
constexpr int FRAME_W = 800;
constexpr int FRAME_H = 600;
// Enough copies of a cold case's pixels to leave every cache level behind between visits.
constexpr size_t COLD_BYTES = size_t(160) << 20;

void CountPixels(benchmark::State& state, int w = SIZE, int h = SIZE)
{
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(w) * h * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

using PixelFn = uint32_t (*)(int x, int y, int w);

std::vector<uint32_t> MakeBits(PixelFn pixel, int w, int h)
{
    std::vector<uint32_t> bits(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[size_t(y) * w + x] = pixel(x, y, w);
    return bits;
}

std::unique_ptr<Zest::MemoryImage> MakeImage(PixelFn pixel, int w = SIZE, int h = SIZE)
{
    auto image = std::make_unique<Zest::MemoryImage>();
    image->SetBits(MakeBits(pixel, w, h).data(), w, h);
    return image;
}

uint32_t Opaque(int x, int y, int)
{
    return 0xFF000000 | uint32_t(x * 7) << 16 | uint32_t(y * 3) << 8 | uint32_t(x ^ y);
}

// A sprite: an opaque middle, a soft edge and a transparent border on every row.
uint32_t Sprite(int x, int y, int w)
{
    const int d = std::abs(x - w / 2) * SIZE / w;
    const uint32_t a = d < 64 ? 255 : d < 96 ? uint32_t(255 - (d - 64) * 8) : 0;
    return a << 24 | (Opaque(x, y, w) & 0xFFFFFF);
}

// Every pixel translucent.
uint32_t Translucent(int x, int y, int w)
{
    return uint32_t(1 + (x + y) % 254) << 24 | (Opaque(x, y, w) & 0xFFFFFF);
}

void RunOurBlit(benchmark::State& state, PixelFn source, int mode)
{
    auto dest = MakeImage(Opaque);
    auto src = MakeImage(source);
    for (auto _ : state)
    {
        dest->Blt(src.get(), 0, 0, Zest::Rect(0, 0, SIZE, SIZE), Zest::Color::White, mode);
        benchmark::DoNotOptimize(dest->mBits.get());
    }
    CountPixels(state);
}

void Ours_FillOpaque(benchmark::State& state)
{
    auto dest = MakeImage(Opaque);
    for (auto _ : state)
        dest->FillRect(Zest::Rect(0, 0, SIZE, SIZE), Zest::Color(10, 20, 30), 0);
    CountPixels(state);
}

void Ours_FillAlpha(benchmark::State& state)
{
    auto dest = MakeImage(Opaque);
    for (auto _ : state)
        dest->FillRect(Zest::Rect(0, 0, SIZE, SIZE), Zest::Color(10, 20, 30, 128), 0);
    CountPixels(state);
}

void Ours_BltOpaque(benchmark::State& state)
{
    RunOurBlit(state, Opaque, Zest::DRAWMODE_NORMAL);
}
void Ours_BltSprite(benchmark::State& state)
{
    RunOurBlit(state, Sprite, Zest::DRAWMODE_NORMAL);
}
void Ours_BltAlpha(benchmark::State& state)
{
    RunOurBlit(state, Translucent, Zest::DRAWMODE_NORMAL);
}
void Ours_BltAdditive(benchmark::State& state)
{
    RunOurBlit(state, Opaque, Zest::DRAWMODE_ADDITIVE);
}

// A whole frame from one of many image pairs in turn, so that every visit finds its pixels in memory.
void Ours_BltSprite_FrameCold(benchmark::State& state)
{
    const std::vector<uint32_t> destBits = MakeBits(Opaque, FRAME_W, FRAME_H);
    const std::vector<uint32_t> srcBits = MakeBits(Sprite, FRAME_W, FRAME_H);
    // Each pair holds two pictures and the source's run table.
    const size_t pairs = std::max<size_t>(2, COLD_BYTES / (size_t(FRAME_W) * FRAME_H * 9));
    std::vector<std::unique_ptr<Zest::MemoryImage>> dests, srcs;
    for (size_t i = 0; i < pairs; ++i)
    {
        dests.push_back(std::make_unique<Zest::MemoryImage>());
        dests.back()->SetBits(destBits.data(), FRAME_W, FRAME_H);
        srcs.push_back(std::make_unique<Zest::MemoryImage>());
        srcs.back()->SetBits(srcBits.data(), FRAME_W, FRAME_H);
        srcs.back()->GetRLAlphaData(); // built at load time in the game
    }
    size_t next = 0;
    for (auto _ : state)
    {
        dests[next]->Blt(srcs[next].get(), 0, 0, Zest::Rect(0, 0, FRAME_W, FRAME_H), Zest::Color::White,
                         Zest::DRAWMODE_NORMAL);
        benchmark::DoNotOptimize(dests[next]->mBits.get());
        next = (next + 1) % pairs;
    }
    CountPixels(state, FRAME_W, FRAME_H);
}

BENCHMARK(Ours_FillOpaque);
BENCHMARK(Ours_FillAlpha);
BENCHMARK(Ours_BltOpaque);
BENCHMARK(Ours_BltSprite);
BENCHMARK(Ours_BltAlpha);
BENCHMARK(Ours_BltAdditive);
BENCHMARK(Ours_BltSprite_FrameCold);

#ifdef SUNVALE_HAVE_PIXMAN

// pixman works on premultiplied pixels: the same pictures, premultiplied once up front.
struct PixmanImage
{
    std::vector<uint32_t> bits;
    pixman_image_t* image = nullptr;
    PixmanImage(PixelFn pixel, pixman_format_code_t format, int w = SIZE, int h = SIZE) : bits(size_t(w) * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint32_t p = pixel(x, y, w);
                const uint32_t a = p >> 24;
                auto mul = [a](uint32_t c) { return c * a / 255; };
                bits[size_t(y) * w + x] =
                    a << 24 | mul(p >> 16 & 0xFF) << 16 | mul(p >> 8 & 0xFF) << 8 | mul(p & 0xFF);
            }
        image = pixman_image_create_bits(format, w, h, bits.data(), w * 4);
    }
    ~PixmanImage() { pixman_image_unref(image); }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
};

void RunPixmanBlit(benchmark::State& state, PixelFn source, pixman_op_t op,
                   pixman_format_code_t sourceFormat = PIXMAN_a8r8g8b8)
{
    PixmanImage dest(Opaque, PIXMAN_x8r8g8b8);
    PixmanImage src(source, sourceFormat);
    for (auto _ : state)
    {
        pixman_image_composite32(op, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, SIZE, SIZE);
        benchmark::DoNotOptimize(dest.bits.data());
    }
    CountPixels(state);
}

void RunPixmanFill(benchmark::State& state, pixman_op_t op, pixman_color_t color)
{
    PixmanImage dest(Opaque, PIXMAN_x8r8g8b8);
    const pixman_box32_t box{0, 0, SIZE, SIZE};
    for (auto _ : state)
    {
        pixman_image_fill_boxes(op, dest.image, &color, 1, &box);
        benchmark::DoNotOptimize(dest.bits.data());
    }
    CountPixels(state);
}

void Pixman_FillOpaque(benchmark::State& state)
{
    RunPixmanFill(state, PIXMAN_OP_SRC, pixman_color_t{10 * 257, 20 * 257, 30 * 257, 0xFFFF});
}

void Pixman_FillAlpha(benchmark::State& state)
{
    RunPixmanFill(state, PIXMAN_OP_OVER, pixman_color_t{5 * 257, 10 * 257, 15 * 257, 128 * 257});
}

void Pixman_BltOpaque(benchmark::State& state)
{
    RunPixmanBlit(state, Opaque, PIXMAN_OP_OVER, PIXMAN_x8r8g8b8);
}
void Pixman_BltSprite(benchmark::State& state)
{
    RunPixmanBlit(state, Sprite, PIXMAN_OP_OVER);
}
void Pixman_BltAlpha(benchmark::State& state)
{
    RunPixmanBlit(state, Translucent, PIXMAN_OP_OVER);
}
void Pixman_BltAdditive(benchmark::State& state)
{
    RunPixmanBlit(state, Opaque, PIXMAN_OP_ADD);
}

void Pixman_BltSprite_FrameCold(benchmark::State& state)
{
    const size_t pairs = std::max<size_t>(2, COLD_BYTES / (size_t(FRAME_W) * FRAME_H * 8));
    std::vector<std::unique_ptr<PixmanImage>> dests, srcs;
    for (size_t i = 0; i < pairs; ++i)
    {
        dests.push_back(std::make_unique<PixmanImage>(Opaque, PIXMAN_x8r8g8b8, FRAME_W, FRAME_H));
        srcs.push_back(std::make_unique<PixmanImage>(Sprite, PIXMAN_a8r8g8b8, FRAME_W, FRAME_H));
    }
    size_t next = 0;
    for (auto _ : state)
    {
        pixman_image_composite32(PIXMAN_OP_OVER, srcs[next]->image, nullptr, dests[next]->image, 0, 0, 0, 0,
                                 0, 0, FRAME_W, FRAME_H);
        benchmark::DoNotOptimize(dests[next]->bits.data());
        next = (next + 1) % pairs;
    }
    CountPixels(state, FRAME_W, FRAME_H);
}

BENCHMARK(Pixman_FillOpaque);
BENCHMARK(Pixman_FillAlpha);
BENCHMARK(Pixman_BltOpaque);
BENCHMARK(Pixman_BltSprite);
BENCHMARK(Pixman_BltAlpha);
BENCHMARK(Pixman_BltAdditive);
BENCHMARK(Pixman_BltSprite_FrameCold);

#endif

} // namespace
