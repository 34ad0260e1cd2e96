// The grey covering of an inactive screen: the grey conversion of an 800 x 600 frame in place
// and the full-screen blit modulated by white with an alpha, each beside memcpy of the same
// frame's bytes in the same run (one read and one write of every pixel is the floor both
// can reach).
#include "lumo/screens/InactiveScreenImage.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/graphics/NativeDisplay.h"
#include "zest/widget/Widget.h"
#include "zest/widget/WidgetManager.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int FRAME_W = 800;
constexpr int FRAME_H = 600;
constexpr size_t FRAME_PIXELS = size_t(FRAME_W) * FRAME_H;
constexpr int64_t FRAME_BYTES = int64_t(FRAME_PIXELS * sizeof(uint32_t));

std::unique_ptr<Zest::MemoryImage> MakeFrame(uint32_t alpha)
{
    std::vector<uint32_t> bits(FRAME_PIXELS);
    for (int y = 0; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x)
            bits[size_t(y) * FRAME_W + x] = alpha << 24 | uint32_t(x * 7 & 0xFF) << 16 |
                                            uint32_t(y * 3 & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
    auto image = std::make_unique<Zest::MemoryImage>();
    image->SetBits(bits.data(), FRAME_W, FRAME_H);
    return image;
}

void CountFrames(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * FRAME_BYTES);
}

void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<uint32_t> from(FRAME_PIXELS, 0xFF102030u);
    std::vector<uint32_t> to(FRAME_PIXELS);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), size_t(FRAME_BYTES));
        benchmark::ClobberMemory();
    }
    CountFrames(state);
}
BENCHMARK(BM_MemcpyFrame);

void BM_ConvertToGreyFrame(benchmark::State& state)
{
    auto frame = MakeFrame(0xFF);
    for (auto _ : state)
    {
        tavok::lumo::convert_to_grey(*frame);
        benchmark::ClobberMemory();
    }
    CountFrames(state);
}
BENCHMARK(BM_ConvertToGreyFrame);

// The grey copy over an opaque screen at half opacity, as the fade draws it every frame.
void BM_ModulatedFrameBlit(benchmark::State& state)
{
    auto screen = MakeFrame(0xFF);
    auto grey = MakeFrame(0xFF);
    tavok::lumo::convert_to_grey(*grey);
    Zest::Graphics graphics(screen.get());
    for (auto _ : state)
    {
        tavok::lumo::draw_image_alpha(graphics, *grey, {0, 0}, 128.0f);
        benchmark::ClobberMemory();
    }
    CountFrames(state);
}
BENCHMARK(BM_ModulatedFrameBlit);

// The loading screen's fade-in layer: clear but for the bar and its text (a strip of 300 x 40
// pixels), blended at half opacity over the frame whole (the former way) or only where the strip is.
void run_fade_layer(benchmark::State& state, bool clipped)
{
    auto screen = MakeFrame(0xFF);
    auto layer = MakeFrame(0);
    uint32_t* bits = layer->GetBits();
    for (int y = 480; y < 520; ++y)
        for (int x = 250; x < 550; ++x)
            bits[size_t(y) * FRAME_W + x] |= 0xFF000000u;
    layer->MarkBitsChanged();
    Zest::Graphics graphics(screen.get());
    if (clipped)
        graphics.IntersectClipRect(250, 480, 300, 40);
    for (auto _ : state)
    {
        tavok::lumo::draw_image_alpha(graphics, *layer, {0, 0}, 128.0f);
        benchmark::ClobberMemory();
    }
    CountFrames(state);
}
BENCHMARK_CAPTURE(run_fade_layer, whole, false);
BENCHMARK_CAPTURE(run_fade_layer, clipped, true);

// The fade layer as the loading screen makes it at each frame of its fade-in: cleared, the strip
// of bar and text drawn into it, and the tables a blit onto the window's surface reads built
// anew (its native data and alpha runs); a layer as large as the screen (the former way) beside
// one as large as the strip.
void run_fresh_fade_layer(benchmark::State& state, bool strip_sized)
{
    Zest::NativeDisplay display;
    display.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    const int width = strip_sized ? 300 : FRAME_W;
    const int height = strip_sized ? 40 : FRAME_H;
    const int left = strip_sized ? 0 : 250;
    const int top = strip_sized ? 0 : 480;
    Zest::MemoryImage layer;
    layer.Create(width, height);
    for (auto _ : state)
    {
        layer.ClearBits();
        Zest::Graphics on_layer(&layer);
        on_layer.SetColor(Zest::Color(0, 200, 0));
        on_layer.FillRect(left, top, 300, 40);
        layer.MarkBitsChanged();
        benchmark::DoNotOptimize(layer.GetNativeAlphaData(display));
        benchmark::DoNotOptimize(layer.GetRLAlphaData());
        benchmark::ClobberMemory();
    }
    CountFrames(state);
}
BENCHMARK_CAPTURE(run_fresh_fade_layer, screen_sized, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run_fresh_fade_layer, strip_sized, true)->Unit(benchmark::kMicrosecond);

// A loading frame through the widget manager: an opaque 800 x 600 screen filled black under a
// widget that draws nothing, drawn whole or in the 140-row band the bar and its pests change.
class BlackScreen : public Zest::Widget
{
public:
    explicit BlackScreen(bool transparent)
    {
        mWidth = FRAME_W;
        mHeight = FRAME_H;
        mHasTransparencies = transparent;
    }
    void Draw(Zest::Graphics* g) override
    {
        g->SetColor(Zest::Color(0, 0, 0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

void run_loading_frame(benchmark::State& state, bool band)
{
    Zest::MemoryImage screen;
    screen.Create(FRAME_W, FRAME_H);
    Zest::WidgetManager manager(nullptr);
    manager.mImage = &screen;
    BlackScreen loading(false), cursorLayer(true);
    manager.AddWidget(&loading);
    manager.AddWidget(&cursorLayer);
    manager.DrawScreen();
    for (auto _ : state)
    {
        if (band)
            loading.MarkRectDirty(Zest::Rect(0, 264, FRAME_W, 140));
        else
            loading.MarkDirty();
        benchmark::DoNotOptimize(manager.DrawScreen());
    }
    manager.RemoveAllWidgets(false, true);
}
BENCHMARK_CAPTURE(run_loading_frame, whole, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run_loading_frame, band, true)->Unit(benchmark::kMicrosecond);

} // namespace
