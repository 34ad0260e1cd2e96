// Laying out and drawing 500 characters of wrapped text in a 300-pixel-wide text spot with a
// system font (DejaVu Sans, 12 points) into a 800 x 600 ARGB picture, in microseconds. Beside it
// the framework's own word wrap (Graphics::DrawWordWrapped) draws the same text with the same
// font into the same width; it breaks lines by its own rules and measures word by word, so it is
// a neighbour, not a twin. The text spot measures every growing line candidate, and the system
// font asks FreeType for each advance, so the layout with a fixed-advance font shows what the
// line breaking itself costs.
#include "lumo/text/TextSpot.h"
#include "zest/font/Font.h"
#include "zest/font/SysFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{

constexpr int kWidth = 300;

std::wstring Text()
{
    const std::wstring sentence =
        L"The farmer waters twelve carrots, seven pumpkins and a row of beans; pests flee! ";
    std::wstring text;
    while (text.size() < 500)
        text += sentence;
    return text.substr(0, 500);
}

struct Scene
{
    Zest::SysFont font{nullptr, "DejaVu Sans", 12, Zest::SysFont::kAnsiCharset, false, false, false};
    Zest::MemoryImage image;
    Zest::Graphics graphics{&image};
    Scene() { image.Create(800, 600); }
};

// Every character 7 pixels wide: the layout's own cost without the font's.
class FixedAdvanceFont : public Zest::Font
{
public:
    int StringWidth(const std::wstring& text) override { return 7 * static_cast<int>(text.size()); }
    Zest::Font* Clone() const override { return new FixedAdvanceFont(*this); }
};

void RunLayout(benchmark::State& state, Zest::Font& font)
{
    tavok::lumo::TextSpot spot;
    spot.set_font(&font);
    spot.set_text(Text());
    int round = 0;
    for (auto _ : state)
    {
        // A new width drops the layout each round.
        spot.set_dimensions({kWidth + (++round & 1), 600});
        benchmark::DoNotOptimize(spot.line_count());
    }
}

void BM_TextSpotLayout(benchmark::State& state)
{
    Scene scene;
    RunLayout(state, scene.font);
}
BENCHMARK(BM_TextSpotLayout)->Unit(benchmark::kMicrosecond);

void BM_TextSpotLayoutFixedFont(benchmark::State& state)
{
    FixedAdvanceFont font;
    RunLayout(state, font);
}
BENCHMARK(BM_TextSpotLayoutFixedFont)->Unit(benchmark::kMicrosecond);

void BM_TextSpotLayoutAndDraw(benchmark::State& state)
{
    Scene scene;
    const std::wstring text = Text();
    tavok::lumo::TextSpot spot;
    spot.set_font(&scene.font);
    spot.set_text(text);
    int round = 0;
    for (auto _ : state)
    {
        spot.set_dimensions({kWidth + (++round & 1), 600});
        spot.draw(&scene.graphics);
    }
}
BENCHMARK(BM_TextSpotLayoutAndDraw)->Unit(benchmark::kMicrosecond);

void BM_TextSpotDrawOnly(benchmark::State& state)
{
    Scene scene;
    tavok::lumo::TextSpot spot;
    spot.set_font(&scene.font);
    spot.set_dimensions({kWidth, 600});
    spot.set_text(Text());
    for (auto _ : state)
        spot.draw(&scene.graphics);
}
BENCHMARK(BM_TextSpotDrawOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameworkWordWrap(benchmark::State& state)
{
    Scene scene;
    const std::wstring text = Text();
    scene.graphics.SetFont(&scene.font);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.graphics.DrawWordWrapped(Zest::Rect(0, 0, kWidth, 600), text));
}
BENCHMARK(BM_FrameworkWordWrap)->Unit(benchmark::kMicrosecond);

} // namespace
