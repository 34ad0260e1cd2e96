// The plants' per-frame drawing on the software road: 40 hanging products drawn stretched by their
// breathing scale every frame (one iteration is one frame), and the red tint of a thirsty plant, on 32-bit
// and 16-bit screens.
#include "platform/ddraw/FakeDirectDraw.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/ProductOnVegetation.h"
#include "sunvale/plants/Vegetation.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace tavok::sunvale;

// The display layer calls back into a host. This one drops debug text and rectangle changes and
// reports a fixed 800 x 600 client area, so no real window is needed.
class QuietHost : public Zest::DisplayHost
{
public:
    void OutputDebug(const std::wstring&) override {}
    void SetClientScreenRect(platform::ddraw::WindowHandle, const Zest::Rect&) override {}
    Zest::Rect GetClientScreenRect(platform::ddraw::WindowHandle) const override { return {0, 0, 800, 600}; }
};

// An 800 x 600 screen of the format over the scripted device, and pictures on it.
struct Screen
{
    explicit Screen(const platform::ddraw::PixelFormat& format)
    {
        // The scripted library and its pixel format have to be in place before the interface is
        // created and initialised, since Init brings the screen up on them. A failed Init leaves
        // ok false, which both benchmarks check before they draw.
        platform::ddraw::set_library(&fake.library());
        fake.core().display_format = format;
        display = std::make_unique<Zest::DDInterface>(&host);
        ok = display->Init(nullptr, true) == Zest::DDInterface::RESULT_OK;
    }
    ~Screen()
    {
        // The display goes while the scripted library is still installed; the global pointer is
        // cleared after that, so it does not outlive fake.
        display.reset();
        platform::ddraw::set_library(nullptr);
    }
    // A round fruit with a soft rim, like the products' pictures.
    std::unique_ptr<Zest::DDImage> picture(int size, uint32_t rgb)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const double d = std::hypot(x - size / 2 + 0.5, y - size / 2 + 0.5);
                // Alpha falls by 64 per pixel of distance, measured from pixel centres. For size
                // 32 the edge lies at 14.4: at 13.9 alpha is 0.5 * 64 = 32, and within about 10.4
                // it is clamped to 255.
                const auto a = static_cast<uint32_t>(std::clamp((size * 0.45 - d) * 64.0, 0.0, 255.0));
                pixels[static_cast<size_t>(y) * size + x] = a << 24 | rgb;
            }
        auto image = std::make_unique<Zest::DDImage>(display.get());
        image->SetBits(pixels.data(), size, size);
        return image;
    }

    platform::ddraw::FakeDirectDraw fake;
    QuietHost host;
    std::unique_ptr<Zest::DDInterface> display;
    bool ok = false;
};

platform::ddraw::PixelFormat format_of(int bits)
{
    return bits == 16 ? platform::ddraw::PixelFormat::rgb565() : platform::ddraw::PixelFormat::rgb888();
}

void BM_HangingProducts(benchmark::State& state)
{
    Screen screen(format_of(static_cast<int>(state.range(0))));
    if (!screen.ok)
    {
        state.SkipWithError("no display");
        return;
    }
    const std::unique_ptr<Zest::DDImage> fruit = screen.picture(32, 0xE03A2A);
    Vegetation plant;
    ProductOnVegetation products(&plant);
    Product product;
    product.load("bench_fruit");
    std::vector<NodeSlotState> slots(40);
    for (NodeSlotState& slot : slots)
    {
        // The slot keeps a bare pointer, so fruit must outlive slots. With picture and flag set
        // beforehand, the loop starts from a finished lookup.
        slot.cached_image = fruit.get();
        slot.image_looked_up = true;
    }
    Zest::Graphics graphics(screen.display->GetScreenImage());
    // Drives the sine below: the scale swings between 0.975 and 1.025, once in about 39 frames.
    int frame = 0;
    for (auto _ : state)
    {
        // One frame: every product at its place, scaled by the breathing of this frame.
        const float scale = 1.0f + 0.025f * std::sin(static_cast<float>(frame++) * 0.16f);
        // Ten columns and four rows: product 39 stands at 60 + 9 * 70 = 690, 80 + 3 * 120 = 440.
        for (int i = 0; i < 40; ++i)
            products.draw_product(&graphics, &product, slots[static_cast<size_t>(i)], scale,
                                  {60 + (i % 10) * 70, 80 + (i / 10) * 120});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HangingProducts)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_RedTint(benchmark::State& state)
{
    Screen screen(format_of(static_cast<int>(state.range(0))));
    if (!screen.ok)
    {
        state.SkipWithError("no display");
        return;
    }
    const std::unique_ptr<Zest::DDImage> bush = screen.picture(96, 0x3A8A2A);
    // The red picture is made once, outside the timed loop, so the figure covers drawing the tint
    // and not making it.
    const std::unique_ptr<Zest::MemoryImage> red = Vegetation::make_red_image(bush.get());
    Zest::Graphics graphics(screen.display->GetScreenImage());
    graphics.Translate(30, 20);
    for (auto _ : state)
    {
        Vegetation::draw_red_tint(&graphics, red.get(), 300, 200, 191);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedTint)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace
