// The software triangle rasterizer: Mpixel/s of every 32-bit member on a full-screen quad, triangles
// per second for meshes of small triangles, and a frame of a textured background with 50 rotated
// alpha sprites; beside SDL2's software renderer drawing the same triangles (SDL_RenderGeometry into
// an ARGB8888 surface) in the same run.
//
// The 16-bit members draw the same triangles into 5-6-5 and 5-5-5 pixels, beside the 32-bit ones.
// The Quad/<member> figures call a member on prepared records and so do less than SDL, which runs its
// whole pipeline; Quad/Strip_* go through RasterDrawTriangleStrip and are the ones to set beside SDL.
//
// Comparable pairs: T with SDL's textured geometry without blending, TAG (texel alpha times vertex
// colour, blended) with SDL's blended, colour-modulated textured geometry, G with SDL's blended
// coloured geometry. SDL's software geometry samples nearest only, so the bilinear members have no peer.
#include "zest/graphics/Color.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/graphics/Rect.h"
#include "zest/raster/RasterDrawTable.h"
#include "zest/raster/RasterDrawTriangleStrip.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using namespace Zest;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTexture = 256;

// A texture with a soft-edged disc: opaque, translucent and clear texels.
std::vector<uint32_t> Picture(int size)
{
    std::vector<uint32_t> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Distances run from texel centres to the middle of the picture, hence the half added
            // after the integer halving.
            const double d = std::hypot(x - size / 2 + 0.5, y - size / 2 + 0.5);
            // The rim's slope is fixed at 8 alpha steps per texel, whatever the size. At size 256
            // alpha reaches 255 within about 83 texels of the middle and 0 near 115. At size 64
            // the texels nearest the middle get (28.8 - 0.707) * 8 = 224, so the scene's sprites
            // have no fully opaque texel.
            const int a = std::clamp(static_cast<int>((size * 0.45 - d) * 8), 0, 255);
            // Red follows x, green y and blue their exclusive or, so neighbouring texels differ.
            // Clear texels keep their colour too, which is why Scene can make the picture opaque
            // by setting alpha alone.
            px[static_cast<size_t>(y) * size + x] =
                static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(x & 0xFF) << 16 |
                static_cast<uint32_t>(y & 0xFF) << 8 | static_cast<uint32_t>((x ^ y) & 0xFF);
        }
    return px;
}

// The quad covering the screen, as a strip, with a colour of alpha 200.
std::vector<TexturedVertex> ScreenQuad()
{
    // Integer coordinates are pixel centres here, so pixel 0 spans -0.5 to 0.5 and the screen ends
    // at 799.5 and 599.5.
    const float w = kWidth, h = kHeight;
    // Strip order: top left, top right, bottom left, bottom right. Member and SdlQuad rely on it
    // when they split the quad into triangles 0, 1, 2 and 1, 3, 2. Colours are packed as ARGB, and
    // 0xC8 is the alpha of 200.
    return {{-0.5f, -0.5f, 0, 0, 0xC8FFC080},
            {w - 0.5f, -0.5f, 1, 0, 0xC880FFC0},
            {-0.5f, h - 0.5f, 0, 1, 0xC8C080FF},
            {w - 0.5f, h - 0.5f, 1, 1, 0xC8FFFFFF}};
}

// The screen quad's two triangles as 16.16 records, for one member called directly.
void Member(benchmark::State& state, int index)
{
    // Must run before the table is read below.
    RasterInitDrawTable();
    // The buffer has one 32-bit word per pixel for both depths; a 16-bit member fills the first
    // half of it.
    std::vector<uint32_t> screen(kWidth * kHeight, 0xFF336699);
    const std::vector<uint32_t> texels = Picture(kTexture);
    const RasterTexture texture{texels.data(), kTexture, kTexture * kTexture};
    const RasterColor color{200, 255, 128, 64};
    const std::vector<TexturedVertex> quad = ScreenQuad();
    RasterVertex tri[2][3];
    // The second triangle starts at vertex 1 and ends at 2, so both wind the same way and share
    // the diagonal from top right to bottom left.
    const int order[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
        {
            const TexturedVertex& v = quad[order[t][k]];
            RasterVertex& r = tri[t][k];
            // 16.16 fixed point: the left edge becomes -0.5 * 65536 = -32768 and the right edge
            // 799.5 * 65536 = 52396032, which still fits a signed 32-bit value.
            r.x = static_cast<int32_t>(v.x * 65536);
            r.y = static_cast<int32_t>(v.y * 65536);
            // Texture coordinates are scaled from the range 0 to 1 up to texels before they become
            // fixed point, so u = 1 gives 256 * 65536 = 16777216.
            r.u = static_cast<int32_t>(v.u * kTexture * 65536);
            r.v = static_cast<int32_t>(v.v * kTexture * 65536);
            // Each channel is moved into bits 16 to 23, which makes it a 16.16 number with no
            // fraction. For 0xC8FFC080 the alpha is 0xC80000, that is 200.0; red is 0xFF0000,
            // green 0xC00000 and blue 0x800000.
            r.a = static_cast<int32_t>((v.color >> 8) & 0xFF0000);
            r.r = static_cast<int32_t>(v.color & 0xFF0000);
            r.g = static_cast<int32_t>((v.color << 8) & 0xFF0000);
            r.b = static_cast<int32_t>((v.color << 16) & 0xFF0000);
        }
    state.SetLabel("a member on prepared records: less work than SDL's whole pipeline");
    // Fetched once, so the timed loop holds two indirect calls and no table lookup.
    const RasterTriangleFunc f = RasterDrawTable[index];
    // In bytes: 1600 or 3200 per row. The table's groups from 0x40 on are the 5-6-5 and 5-5-5
    // ones; a wrong pitch would send rows to the wrong place or past the buffer.
    const int pitch = index >= 0x40 ? kWidth * 2 : kWidth * 4; // the 16-bit groups
    for (auto _ : state)
    {
        // A member draws one triangle, so two calls cover the screen. The buffer is not refilled
        // between iterations, so blending members blend over the result of the previous round.
        f(tri[0], screen.data(), pitch, &texture, &color);
        f(tri[1], screen.data(), pitch, &texture, &color);
        benchmark::DoNotOptimize(screen.data());
    }
    // Items are pixels, 480000 per iteration, so the items per second read as pixels per second.
    // SdlQuad and StripQuad count the same way and can be compared directly.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The screen quad through the whole entry (clipping, set-up, dispatch), as SDL runs its whole
// pipeline: the like-for-like peer of SDL's quads, into 32-bit and 16-bit pixels.
void StripQuad(benchmark::State& state, int formatCode, bool textured, bool vertexColors)
{
    RasterInitDrawTable();
    // The format code is also passed on to the rasterizer, so this size and the code must agree.
    // Any code other than these two counts as four bytes, as 0x888 does.
    const int bytes = formatCode == 0x565 || formatCode == 0x555 ? 2 : 4;
    std::vector<uint32_t> screen(kWidth * kHeight, 0xFF336699);
    MemoryImage texture;
    const std::vector<uint32_t> texels = Picture(kTexture);
    texture.SetBits(texels.data(), kTexture, kTexture);
    const std::vector<TexturedVertex> quad = ScreenQuad();
    for (auto _ : state)
    {
        // Four vertices in strip order make the two triangles. A null texture selects the
        // untextured path, and the clip rectangle is the whole screen, so the quad is not cut down
        // to a smaller area.
        RasterDrawTriangleStrip(quad.data(), 4, textured ? &texture : nullptr, Color::White, 0,
                                Rect(0, 0, kWidth, kHeight), screen.data(), kWidth * bytes, formatCode, false,
                                vertexColors);
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// SDL's software renderer over an ARGB8888 surface.
struct SdlTarget
{
    // The renderer draws into the surface and the texture belongs to the renderer, so they are
    // made in this order and released in reverse.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    SdlTarget()
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // The same starting colour as in Member and StripQuad, so blending begins from equal
        // pixels on both sides.
        SDL_FillRect(surface, nullptr, 0xFF336699);
        renderer = SDL_CreateSoftwareRenderer(surface);
        std::vector<uint32_t> texels = Picture(kTexture);
        // This surface borrows the texel memory without copying it. Creating the texture copies
        // the pixels, so the surface can be freed at once and the vector can go when the
        // constructor ends.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kTexture, kTexture, 32,
                                                                  kTexture * 4, SDL_PIXELFORMAT_ARGB8888);
        texture = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);
    }
    ~SdlTarget()
    {
        // The texture has to go first: destroying the renderer would free its textures as well,
        // and the pointer would then dangle. The surface goes last because the renderer draws into
        // it.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Draws the triangles (three vertices each) and waits for the renderer to finish them.
    void Draw(const std::vector<SDL_Vertex>& vertices, bool textured, SDL_BlendMode mode)
    {
        // Textured geometry takes its blend mode from the texture and untextured geometry from the
        // renderer, so both are set and one call serves either case.
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        // With no index list, SDL takes the vertices three at a time, so their count must be a
        // multiple of three.
        SDL_RenderGeometry(renderer, textured ? texture : nullptr, vertices.data(),
                           static_cast<int>(vertices.size()), nullptr, 0);
        // SDL queues its drawing commands. Without the flush the work could fall outside the
        // iteration that asked for it.
        SDL_RenderFlush(renderer);
    }
};

SDL_Vertex ToSdl(const TexturedVertex& v, bool coloured)
{
    // SDL multiplies the texture by the vertex colour, so opaque white leaves it unchanged and
    // stands for no colouring.
    const uint32_t c = coloured ? v.color : 0xFFFFFFFF;
    // The casts keep the low byte of each shift: 0xC8FFC080 gives red 0xFF, green 0xC0, blue 0x80
    // and alpha 0xC8. Texture coordinates stay in the range 0 to 1.
    return {{v.x + 0.5f, v.y + 0.5f},
            {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
             static_cast<Uint8>(c >> 24)},
            {v.u, v.v}};
}

void SdlQuad(benchmark::State& state, bool textured, bool coloured, SDL_BlendMode mode)
{
    SdlTarget target;
    const std::vector<TexturedVertex> quad = ScreenQuad();
    // The strip written out as a triangle list, 0, 1, 2 and 1, 3, 2, with the same diagonal as in
    // Member. Converting here keeps it out of the timing.
    const std::vector<SDL_Vertex> vertices = {ToSdl(quad[0], coloured), ToSdl(quad[1], coloured),
                                              ToSdl(quad[2], coloured), ToSdl(quad[1], coloured),
                                              ToSdl(quad[3], coloured), ToSdl(quad[2], coloured)};
    for (auto _ : state)
        target.Draw(vertices, textured, mode);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// A mesh of right triangles of the given leg over a 256 x 256 area, textured and coloured.
std::vector<TexturedVertex> Mesh(int leg)
{
    std::vector<TexturedVertex> v;
    // The division rounds down, so the mesh may fall short of 256 pixels: a leg of 5 gives 51
    // cells a side, 255 pixels and 2 * 51 * 51 = 5202 triangles; a leg of 20 gives 12 cells, 240
    // pixels and 288 triangles.
    const int cells = 256 / leg;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
        {
            // The mesh starts at 20, 20 and ends at 276 at most, well inside the screen, so
            // clipping cuts nothing away.
            const float x0 = 20.0f + x * leg, y0 = 20.0f + y * leg;
            // The whole texture is spread over the mesh whatever the leg, so smaller triangles
            // take smaller pieces of it.
            const float u0 = static_cast<float>(x) / cells, v0 = static_cast<float>(y) / cells;
            const float du = 1.0f / cells;
            // The mask leaves the top byte alone, so alpha stays 0xC0 while the colour varies from
            // cell to cell. Cell 1, 0 gives 37 = 0x25 and so 0xC0FFFFDA. All six vertices of a
            // cell share the colour.
            const uint32_t c = 0xC0FFFFFF ^ static_cast<uint32_t>((x * 37 + y * 11) & 0x3F3F3F);
            // Two triangles per cell with no shared vertices, because both OurMesh and SDL read
            // the list in threes.
            v.push_back({x0, y0, u0, v0, c});
            v.push_back({x0 + leg, y0, u0 + du, v0, c});
            v.push_back({x0, y0 + leg, u0, v0 + du, c});
            v.push_back({x0 + leg, y0, u0 + du, v0, c});
            v.push_back({x0 + leg, y0 + leg, u0 + du, v0 + du, c});
            v.push_back({x0, y0 + leg, u0, v0 + du, c});
        }
    return v;
}

void OurMesh(benchmark::State& state)
{
    RasterInitDrawTable();
    const int leg = static_cast<int>(state.range(0));
    MemoryImage screen;
    screen.Create(kWidth, kHeight);
    MemoryImage texture;
    const std::vector<uint32_t> texels = Picture(kTexture);
    texture.SetBits(texels.data(), kTexture, kTexture);
    const std::vector<TexturedVertex> mesh = Mesh(leg);
    // The mesh length is a multiple of three by construction, so nothing is lost in the division.
    const int triangles = static_cast<int>(mesh.size() / 3);
    uint32_t* bits = screen.GetBits();
    for (auto _ : state)
    {
        // A strip of three vertices is one triangle, so every triangle pays for a full call with
        // its clipping, set-up and dispatch. SdlMesh hands over the whole list in a single call.
        for (int t = 0; t < triangles; ++t)
            RasterDrawTriangleStrip(&mesh[t * 3], 3, &texture, Color::White, 0, Rect(0, 0, kWidth, kHeight),
                                    bits, kWidth * 4, 0x888, false, true);
        benchmark::DoNotOptimize(bits);
    }
    // Items are triangles here, not pixels, so rates for different legs compare set-up cost more
    // than fill speed.
    state.SetItemsProcessed(state.iterations() * triangles);
}

void SdlMesh(benchmark::State& state)
{
    SdlTarget target;
    const std::vector<TexturedVertex> mesh = Mesh(static_cast<int>(state.range(0)));
    // Converted once before the loop, so SDL's figure does not include it.
    std::vector<SDL_Vertex> vertices;
    for (const TexturedVertex& v : mesh)
        vertices.push_back(ToSdl(v, true));
    for (auto _ : state)
        target.Draw(vertices, true, SDL_BLENDMODE_BLEND);
    // The count is widened to 64 bits before it is multiplied by the iterations.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh.size() / 3));
}

// One frame: a textured background over the whole screen, then 50 rotated 64 x 64 alpha sprites.
void Scene(benchmark::State& state)
{
    RasterInitDrawTable();
    MemoryImage screen;
    screen.Create(kWidth, kHeight);
    screen.ForceAlphaFlags(false, false); // the screen's alpha is not kept
    MemoryImage background;
    std::vector<uint32_t> opaque = Picture(kTexture);
    // Setting alpha to 255 makes the disc's clear surroundings opaque, so the background covers
    // the whole screen and hides the previous frame.
    for (uint32_t& p : opaque)
        p |= 0xFF000000;
    background.SetBits(opaque.data(), kTexture, kTexture);
    MemoryImage sprite;
    const std::vector<uint32_t> spriteTexels = Picture(64);
    sprite.SetBits(spriteTexels.data(), 64, 64);
    // The argument switches filtering for the sprites alone; the background is drawn with it off
    // in both runs.
    const bool bilinear = state.range(0) != 0;
    for (auto _ : state)
    {
        Matrix3x3 stretch;
        // The factors are 800 / 256 = 3.125 and 600 / 256 = 2.34375. The picture is placed by its
        // centre, so at 400, 300 it fills the screen exactly.
        stretch.Scale(static_cast<float>(kWidth) / kTexture, static_cast<float>(kHeight) / kTexture);
        screen.BltMatrix(&background, kWidth / 2.0f, kHeight / 2.0f, stretch, Rect(0, 0, kWidth, kHeight),
                         Color::White, 0, Rect(0, 0, kTexture, kTexture), false);
        // Ten columns by five rows: the last sprite is centred at 40 + 675 = 715, 50 + 440 = 490.
        for (int s = 0; s < 50; ++s)
        {
            Matrix3x3 turn;
            // Each sprite gets its own angle, from 0.3 to 5.2 radians, none of them zero, so they
            // all take the rotated path.
            turn.Rotate(0.1f * s + 0.3f);
            screen.BltMatrix(&sprite, 40.0f + (s % 10) * 75.0f, 50.0f + (s / 10) * 110.0f, turn,
                             Rect(0, 0, kWidth, kHeight), Color::White, 0, Rect(0, 0, 64, 64), bilinear);
        }
        benchmark::DoNotOptimize(screen.GetBits());
    }
}

// The position in this list is the index into RasterDrawTable, so the order must follow the table.
// Each run of 32 is one group, with 5-6-5 starting at 64 and 5-5-5 at 96. An empty name marks an
// entry that gets no benchmark; the loop over the 16-bit groups tests for it.
const char* const kMemberNames[128] = {"Argb8888_Flat",
                                       "Argb8888_Flat(L)",
                                       "Argb8888_Flat(M)",
                                       "Argb8888_Flat(ML)",
                                       "Argb8888_G",
                                       "Argb8888_G(L)",
                                       "Argb8888_GM",
                                       "Argb8888_GM(L)",
                                       "Argb8888_Flat(A)",
                                       "Argb8888_Flat(AL)",
                                       "Argb8888_Flat(AM)",
                                       "Argb8888_Flat(AML)",
                                       "Argb8888_G(A)",
                                       "Argb8888_G(AL)",
                                       "Argb8888_GM(A)",
                                       "Argb8888_GM(AL)",
                                       "Rgb888_T(Argb)",
                                       "Rgb888_TL(Argb)",
                                       "Argb8888_TM",
                                       "Argb8888_TML",
                                       "Argb8888_TG",
                                       "Argb8888_TGL",
                                       "Argb8888_TGM",
                                       "Argb8888_TGML",
                                       "Argb8888_TA",
                                       "Argb8888_TAL",
                                       "Argb8888_TAM",
                                       "Argb8888_TAML",
                                       "Argb8888_TAG",
                                       "Argb8888_TAGL",
                                       "Argb8888_TAGM",
                                       "Argb8888_TAGML",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "Rgb888_G",
                                       "",
                                       "Rgb888_GM",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "Rgb888_T",
                                       "Rgb888_TL",
                                       "Rgb888_TM",
                                       "Rgb888_TML",
                                       "Rgb888_TG",
                                       "Rgb888_TGL",
                                       "Rgb888_TGM",
                                       "Rgb888_TGML",
                                       "Rgb888_TA",
                                       "Rgb888_TAL",
                                       "Rgb888_TAM",
                                       "Rgb888_TAML",
                                       "Rgb888_TAG",
                                       "Rgb888_TAGL",
                                       "Rgb888_TAGM",
                                       "Rgb888_TAGML",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "Rgb565_G",
                                       "",
                                       "Rgb565_GM",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "Rgb565_T",
                                       "Rgb565_TL",
                                       "Rgb565_TM",
                                       "Rgb565_TML",
                                       "Rgb565_TG",
                                       "Rgb565_TGL",
                                       "Rgb565_TGM",
                                       "Rgb565_TGML",
                                       "Rgb565_TA",
                                       "Rgb565_TAL",
                                       "Rgb565_TAM",
                                       "Rgb565_TAML",
                                       "Rgb565_TAG",
                                       "Rgb565_TAGL",
                                       "Rgb565_TAGM",
                                       "Rgb565_TAGML",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "Rgb555_G",
                                       "",
                                       "Rgb555_GM",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "",
                                       "Rgb555_T",
                                       "Rgb555_TL",
                                       "Rgb555_TM",
                                       "Rgb555_TML",
                                       "Rgb555_TG",
                                       "Rgb555_TGL",
                                       "Rgb555_TGM",
                                       "Rgb555_TGML",
                                       "Rgb555_TA",
                                       "Rgb555_TAL",
                                       "Rgb555_TAM",
                                       "Rgb555_TAML",
                                       "Rgb555_TAG",
                                       "Rgb555_TAGL",
                                       "Rgb555_TAGM",
                                       "Rgb555_TAGML"};

// The lambda runs while the program's globals are initialised, before main, so the benchmarks are
// known by the time the library runs them. The names have to be built from the table above, which
// is why they are registered by call and not by macro.
const int kRegistered = []
{
    // Each distinct member once: the untextured rows without colours draw nothing.
    for (int index : {4,  6,  18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 36,
                      38, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63})
        benchmark::RegisterBenchmark((std::string("Quad/") + kMemberNames[index]).c_str(), Member, index);
    // The 16-bit members on the same triangles.
    for (int index = 0x40; index < 0x80; ++index)
        if (kMemberNames[index][0] != '\0')
            benchmark::RegisterBenchmark((std::string("Quad/") + kMemberNames[index]).c_str(), Member, index);
    // Through the entry: textured (SDL_textured_none's peer), textured with vertex colours
    // (SDL_textured_coloured_blend's) and vertex colours alone (SDL_coloured_blend's).
    const struct
    {
        const char* name;
        // This code goes to StripQuad, which derives the pixel size from it, while the name is
        // used for the label alone.
        int format;
    } strips[] = {{"32", 0x888}, {"565", 0x565}};
    for (const auto& strip : strips)
    {
        // Gives names such as Quad/Strip_565_textured, so a filter on Quad/Strip_ picks out all
        // the runs through the full entry.
        const std::string prefix = std::string("Quad/Strip_") + strip.name;
        benchmark::RegisterBenchmark((prefix + "_textured").c_str(), StripQuad, strip.format, true, false);
        benchmark::RegisterBenchmark((prefix + "_textured_coloured").c_str(), StripQuad, strip.format, true,
                                     true);
        benchmark::RegisterBenchmark((prefix + "_coloured").c_str(), StripQuad, strip.format, false, true);
    }
    // These three match the strip runs in order: texture alone, texture with vertex colours,
    // vertex colours alone. The first is unblended, the other two blend.
    benchmark::RegisterBenchmark("Quad/SDL_textured_none", SdlQuad, true, false, SDL_BLENDMODE_NONE);
    benchmark::RegisterBenchmark("Quad/SDL_textured_coloured_blend", SdlQuad, true, true,
                                 SDL_BLENDMODE_BLEND);
    benchmark::RegisterBenchmark("Quad/SDL_coloured_blend", SdlQuad, false, true, SDL_BLENDMODE_BLEND);
    // The legs must be the same as for SDL's mesh below, or the two rows would not draw the same
    // triangles.
    benchmark::RegisterBenchmark("Mesh/Rgb888_TAG", OurMesh)->Arg(2)->Arg(5)->Arg(10)->Arg(20);
    benchmark::RegisterBenchmark("Mesh/SDL_textured_coloured_blend", SdlMesh)
        ->Arg(2)
        ->Arg(5)
        ->Arg(10)
        ->Arg(20);
    // Argument 0 draws the sprites without bilinear filtering and 1 with it.
    benchmark::RegisterBenchmark("Scene/background_and_50_sprites", Scene)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    // The value means nothing; it exists so that a constant can be initialised by the lambda.
    return 0;
}();

} // namespace
