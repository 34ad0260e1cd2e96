// Memory-image fills and blits in Mpixel/s, beside pixman doing the same operations.
#include "zest/graphics/Color.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>

#ifdef SUNVALE_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

constexpr int SIZE = 256;

void CountPixels(benchmark::State& state)
{
    state.counters["Mpixel/s"] = benchmark::Counter(double(SIZE) * SIZE * double(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
}

std::unique_ptr<Zest::MemoryImage> MakeImage(uint32_t (*pixel)(int x, int y))
{
    auto image = std::make_unique<Zest::MemoryImage>();
    std::vector<uint32_t> bits(size_t(SIZE) * SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            bits[size_t(y) * SIZE + x] = pixel(x, y);
    image->SetBits(bits.data(), SIZE, SIZE);
    return image;
}

uint32_t Opaque(int x, int y)
{
    return 0xFF000000 | uint32_t(x * 7) << 16 | uint32_t(y * 3) << 8 | uint32_t(x ^ y);
}

// A sprite: an opaque middle, a soft edge and a transparent border on every row.
uint32_t Sprite(int x, int y)
{
    const int d = std::abs(x - SIZE / 2);
    const uint32_t a = d < 64 ? 255 : d < 96 ? uint32_t(255 - (d - 64) * 8) : 0;
    return a << 24 | (Opaque(x, y) & 0xFFFFFF);
}

// Every pixel translucent.
uint32_t Translucent(int x, int y)
{
    return uint32_t(1 + (x + y) % 254) << 24 | (Opaque(x, y) & 0xFFFFFF);
}

void RunOurBlit(benchmark::State& state, uint32_t (*source)(int, int), int mode)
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

BENCHMARK(Ours_FillOpaque);
BENCHMARK(Ours_FillAlpha);
BENCHMARK(Ours_BltOpaque);
BENCHMARK(Ours_BltSprite);
BENCHMARK(Ours_BltAlpha);
BENCHMARK(Ours_BltAdditive);

#ifdef SUNVALE_HAVE_PIXMAN

// pixman works on premultiplied pixels: the same pictures, premultiplied once up front.
struct PixmanImage
{
    std::vector<uint32_t> bits;
    pixman_image_t* image = nullptr;
    PixmanImage(uint32_t (*pixel)(int, int), pixman_format_code_t format) : bits(size_t(SIZE) * SIZE)
    {
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
            {
                const uint32_t p = pixel(x, y);
                const uint32_t a = p >> 24;
                auto mul = [a](uint32_t c) { return c * a / 255; };
                bits[size_t(y) * SIZE + x] =
                    a << 24 | mul(p >> 16 & 0xFF) << 16 | mul(p >> 8 & 0xFF) << 8 | mul(p & 0xFF);
            }
        image = pixman_image_create_bits(format, SIZE, SIZE, bits.data(), SIZE * 4);
    }
    ~PixmanImage() { pixman_image_unref(image); }
};

void RunPixmanBlit(benchmark::State& state, uint32_t (*source)(int, int), pixman_op_t op)
{
    PixmanImage dest(Opaque, PIXMAN_x8r8g8b8);
    PixmanImage src(source, PIXMAN_a8r8g8b8);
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
    RunPixmanBlit(state, Opaque, PIXMAN_OP_OVER);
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

BENCHMARK(Pixman_FillOpaque);
BENCHMARK(Pixman_FillAlpha);
BENCHMARK(Pixman_BltOpaque);
BENCHMARK(Pixman_BltSprite);
BENCHMARK(Pixman_BltAlpha);
BENCHMARK(Pixman_BltAdditive);

#endif

} // namespace
