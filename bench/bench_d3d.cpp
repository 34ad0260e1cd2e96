// The 3D road beside the software road in the same run: frames per second of a scene of 500
// 64 x 64 alpha sprites on an 800 x 600 screen, drawn through the display's screen image on
// each road and presented into the same window; and the cost of sending one Mpixel of image
// to the 3D road's textures.
//
// Where no graphics card is reachable (the dummy video driver, or X without GL), the 3D road
// runs on SDL's software renderer: the figures then compare our blitters with SDL's software
// geometry, not with a card. The frame ends with each road's present, so both include
// moving the frame to the window.
#include "platform/d3d/SdlDirect3D.h"
#include "platform/window/SdlWindowSystem.h"
#include "zest/d3d/D3DInterface.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace Zest;

constexpr int kSprites = 500;
constexpr int kSpriteSide = 64;

std::unique_ptr<MemoryImage> Sprite(ImageHost* host)
{
    std::vector<uint32_t> px(kSpriteSide * kSpriteSide);
    for (int y = 0; y < kSpriteSide; ++y)
        for (int x = 0; x < kSpriteSide; ++x)
        {
            const double d = std::hypot(x - 31.5, y - 31.5);
            const uint32_t a = d < 24 ? 255 : d < 32 ? static_cast<uint32_t>((32 - d) * 32) : 0;
            px[y * kSpriteSide + x] = a << 24 | 0x30A050;
        }
    auto image = std::make_unique<MemoryImage>(host);
    image->SetBits(px.data(), kSpriteSide, kSpriteSide);
    return image;
}

// A window and a display on one road.
struct Road
{
    explicit Road(bool is3D)
    {
        host.mWant3D = is3D;
        platform::ddraw::set_library(windows.display_library());
        platform::WindowDesc desc;
        desc.title = "bench";
        desc.width = host.mWidth;
        desc.height = host.mHeight;
        window = windows.create_window(desc);
        platform::d3d::SdlDirect3D::allow_software_renderer(true);
        display = std::make_unique<DDInterface>(&host);
        ok = display->Init(windows.native_window(window), true) == DDInterface::RESULT_OK;
        sprite = Sprite(&host);
    }
    ~Road()
    {
        sprite.reset();
        display.reset();
        windows.destroy_window(window);
        platform::d3d::SdlDirect3D::allow_software_renderer(false);
        platform::ddraw::set_library(nullptr);
    }

    void Frame()
    {
        DDImage* screen = display->GetScreenImage();
        screen->FillRect(Rect(0, 0, host.mWidth, host.mHeight), Color(20, 40, 30), 0);
        for (int i = 0; i < kSprites; ++i)
            screen->Blt(sprite.get(), (i * 37) % (host.mWidth - kSpriteSide),
                        (i * 53) % (host.mHeight - kSpriteSide), Rect(0, 0, kSpriteSide, kSpriteSide),
                        Color::White, 0);
        display->Redraw();
    }

    platform::SdlWindowSystem windows;
    platform::WindowHandle window = 0;
    DisplayHost host;
    std::unique_ptr<DDInterface> display;
    std::unique_ptr<MemoryImage> sprite;
    bool ok = false;
};

void RunFrames(benchmark::State& state, bool is3D)
{
    Road road(is3D);
    if (!road.ok)
    {
        state.SkipWithError("the display did not start on this road");
        return;
    }
    for (auto _ : state)
        road.Frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Sprites500_3D(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_Sprites500_3D)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sprites500_Software(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_Sprites500_Software)->Unit(benchmark::kMillisecond)->UseRealTime();

// Changed pixels of a 1024 x 1024 image sent again into its existing textures.
void BM_TextureUpload(benchmark::State& state)
{
    Road road(true);
    if (!road.ok)
    {
        state.SkipWithError("no 3D device");
        return;
    }
    MemoryImage image(&road.host);
    std::vector<uint32_t> px(1024 * 1024, 0x80402010);
    image.SetBits(px.data(), 1024, 1024);
    D3DInterface& renderer = *road.display->mD3DInterface;
    renderer.CreateImageTexture(&image);
    for (auto _ : state)
    {
        image.MarkBitsChanged();
        benchmark::DoNotOptimize(renderer.CreateImageTexture(&image));
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1.048576, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextureUpload)->Unit(benchmark::kMillisecond);

} // namespace
