// A full screen of text (25 lines of 80 characters, 2,000 glyphs) drawn into an 800 x 600 ARGB
// picture, in glyphs per second: through an image font, through a system font, and through
// SDL2_ttf's blended rendering of the same lines with the same face (DejaVu Sans, 16 pixels).
// The image font's glyphs are rendered by SDL2_ttf itself, so all roads blend the same shapes;
// SDL2_ttf renders each line into a surface and blits it, which is its normal way of drawing.
// Our fonts keep each glyph's inked pixels as prepared blocks, built on first draw, and the lines
// they drew lately laid out as one block list each, as the cached peer keeps its rendered lines;
// the new-lines case draws lines never drawn before, as the uncached peer renders every line.
#include "zest/font/FontData.h"
#include "zest/font/ImageFont.h"
#include "zest/font/SysFont.h"
#include "zest/font/SystemFaceMatch.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kLines = 25;
constexpr int kColumns = 80;
constexpr int kPixelSize = 16; // 12 points at 96 dots per inch

std::vector<std::string> Lines()
{
    const std::string sentence = "The farmer waters 12 carrots, 7 pumpkins and a row of beans; pests flee! ";
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i)
    {
        std::string line;
        while (line.size() < kColumns)
            line += sentence.substr(static_cast<size_t>(i) % 10);
        lines.push_back(line.substr(0, kColumns));
    }
    return lines;
}

void CountGlyphs(benchmark::State& state)
{
    state.counters["glyphs/s"] = benchmark::Counter(double(kLines) * kColumns * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

std::string FaceFile()
{
    return Zest::SystemFaceMatch::Find("DejaVu Sans", false, false).mFile;
}

// An image font holding SDL2_ttf's glyphs of the printable ASCII characters.
std::unique_ptr<Zest::ImageFont> MakeImageFont(TTF_Font* ttf, std::unique_ptr<Zest::MemoryImage>& strip)
{
    const int height = TTF_FontHeight(ttf);
    std::vector<SDL_Surface*> glyphs;
    int stripWidth = 0;
    for (Uint16 c = 32; c < 127; ++c)
    {
        SDL_Surface* glyph = TTF_RenderGlyph_Blended(ttf, c, SDL_Color{255, 255, 255, 255});
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        glyphs.push_back(argb);
        stripWidth += argb->w;
    }
    strip = std::make_unique<Zest::MemoryImage>();
    std::vector<uint32_t> bits(size_t(stripWidth) * height);
    auto font = std::make_unique<Zest::ImageFont>(nullptr, strip.get());
    Zest::FontLayer& layer = font->mData->mLayers.front();
    int x = 0;
    for (Uint16 c = 32; c < 127; ++c)
    {
        SDL_Surface* glyph = glyphs[c - 32];
        for (int y = 0; y < std::min(glyph->h, height); ++y)
            for (int gx = 0; gx < glyph->w; ++gx)
                bits[size_t(y) * stripWidth + x + gx] =
                    static_cast<const uint32_t*>(glyph->pixels)[size_t(y) * glyph->pitch / 4 + gx];
        int advance = 0;
        TTF_GlyphMetrics(ttf, c, nullptr, nullptr, nullptr, nullptr, &advance);
        Zest::CharData& data = layer.GlyphForWrite(c);
        data.mImageRect = Zest::Rect(x, 0, glyph->w, std::min(glyph->h, height));
        data.mWidth = advance;
        x += glyph->w;
        SDL_FreeSurface(glyph);
    }
    strip->SetBits(bits.data(), stripWidth, height);
    layer.mAscent = TTF_FontAscent(ttf);
    layer.mFixedHeight = height;
    font->BuildActiveLayers();
    font->mLayersBuilt = true;
    return font;
}

struct Ttf
{
    Ttf()
    {
        TTF_Init();
        font = TTF_OpenFont(FaceFile().c_str(), kPixelSize);
    }
    ~Ttf()
    {
        if (font)
            TTF_CloseFont(font);
        TTF_Quit();
    }
    TTF_Font* font = nullptr;
};

void DrawThrough(benchmark::State& state, Zest::Font& font, bool newLines = false)
{
    Zest::MemoryImage canvas;
    canvas.Create(kWidth, kHeight);
    canvas.GetBits();
    Zest::Graphics g(&canvas);
    g.SetFont(&font);
    g.SetColor(Zest::Color(255, 255, 255));
    std::vector<std::wstring> lines;
    for (const std::string& line : Lines())
        lines.emplace_back(line.begin(), line.end());
    // First use renders a system font's glyphs and prepares each glyph's blocks, as the cached
    // peer renders its lines before it is timed.
    for (int i = 0; i < kLines; ++i)
        g.DrawString(lines[size_t(i)], 0, 20 + i * 23);
    long frame = 0;
    for (auto _ : state)
    {
        if (newLines)
        {
            // Each line begins with the frame's number, so no line was drawn before.
            const std::wstring number = std::to_wstring(1000000 + ++frame);
            for (std::wstring& line : lines)
                line.replace(0, number.size(), number);
        }
        for (int i = 0; i < kLines; ++i)
            g.DrawString(lines[size_t(i)], 0, 20 + i * 23);
        benchmark::ClobberMemory();
    }
    CountGlyphs(state);
}

void DrawThroughImageFont(benchmark::State& state, bool newLines)
{
    Ttf ttf;
    if (!ttf.font)
        return state.SkipWithError("DejaVu Sans is not installed");
    std::unique_ptr<Zest::MemoryImage> strip;
    std::unique_ptr<Zest::ImageFont> font = MakeImageFont(ttf.font, strip);
    DrawThrough(state, *font, newLines);
}

void BM_ImageFont(benchmark::State& state)
{
    DrawThroughImageFont(state, false);
}
BENCHMARK(BM_ImageFont)->Unit(benchmark::kMicrosecond);

void BM_ImageFontNewLines(benchmark::State& state)
{
    DrawThroughImageFont(state, true);
}
BENCHMARK(BM_ImageFontNewLines)->Unit(benchmark::kMicrosecond);

void BM_SysFont(benchmark::State& state)
{
    Zest::SysFont font(nullptr, "DejaVu Sans", 12, Zest::SysFont::kAnsiCharset, false, false, false);
    DrawThrough(state, font);
}
BENCHMARK(BM_SysFont)->Unit(benchmark::kMicrosecond);

void BM_SdlTtfBlended(benchmark::State& state)
{
    Ttf ttf;
    if (!ttf.font)
        return state.SkipWithError("DejaVu Sans is not installed");
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    const std::vector<std::string> lines = Lines();
    for (auto _ : state)
    {
        for (int i = 0; i < kLines; ++i)
        {
            SDL_Surface* text =
                TTF_RenderUTF8_Blended(ttf.font, lines[size_t(i)].c_str(), SDL_Color{255, 255, 255, 255});
            SDL_Rect where{0, 20 - TTF_FontAscent(ttf.font) + i * 23, 0, 0};
            SDL_BlitSurface(text, nullptr, canvas, &where);
            SDL_FreeSurface(text);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(canvas);
    CountGlyphs(state);
}
BENCHMARK(BM_SdlTtfBlended)->Unit(benchmark::kMicrosecond);

// The peer with its lines rendered once: each call only blits the cached lines, as a text spot
// that keeps its rendered lines would.
void BM_SdlTtfCachedLines(benchmark::State& state)
{
    Ttf ttf;
    if (!ttf.font)
        return state.SkipWithError("DejaVu Sans is not installed");
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    std::vector<SDL_Surface*> rendered;
    for (const std::string& line : Lines())
        rendered.push_back(TTF_RenderUTF8_Blended(ttf.font, line.c_str(), SDL_Color{255, 255, 255, 255}));
    for (auto _ : state)
    {
        for (int i = 0; i < kLines; ++i)
        {
            SDL_Rect where{0, 20 - TTF_FontAscent(ttf.font) + i * 23, 0, 0};
            SDL_BlitSurface(rendered[size_t(i)], nullptr, canvas, &where);
        }
        benchmark::ClobberMemory();
    }
    for (SDL_Surface* line : rendered)
        SDL_FreeSurface(line);
    SDL_FreeSurface(canvas);
    CountGlyphs(state);
}
BENCHMARK(BM_SdlTtfCachedLines)->Unit(benchmark::kMicrosecond);

} // namespace
