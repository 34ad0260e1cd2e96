/*
 * Binds plain functions to instantiations of one template, raster::DrawTriangle, for the pixel
 * stages Argb8888Stage and Rgb888Stage. The second template argument is a set of feature bits ORed
 * together and fixed at compile time, so a drawing wrapper here chooses nothing at run time: it
 * hands its five arguments on unchanged. The shared signature is that of RasterTriangleFunc, which
 * lets the functions stand in one draw table whose index is built from the same bits. No state is
 * kept here between calls.
 */
#include "zest/raster/RasterStages32.h"
#include "zest/raster/RasterTriangles.h"

namespace Zest
{

void RasterTriangleArgb8888_Flat(const RasterVertex*, void*, int, const RasterTexture*, const RasterColor*) {}

// The letters after the format spell the mask: G is RasterVertexColors, M RasterModulate, T
// RasterTextured, A RasterAlpha and L RasterBilinear. The compiler does not check a name against
// its mask, so both must change together. Here the mask is 4.
void RasterTriangleArgb8888_G(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterVertexColors>(vertices, dest, pitch, texture, color);
}

// Mask 4 | 2 = 6. The texture pointer is passed although RasterTextured is not set, because the
// common signature carries it.
void RasterTriangleArgb8888_GM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterVertexColors | RasterModulate>(vertices, dest, pitch,
                                                                                     texture, color);
}

// Mask 16 | 2 = 18: textured and modulated, without the vertex colour bit.
void RasterTriangleArgb8888_TM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterModulate>(vertices, dest, pitch,
                                                                                 texture, color);
}

// Mask 16 | 2 | 1 = 19. The bilinear bit is the lowest one, so a bilinear entry has the odd index
// right after its plain partner, here 18.
void RasterTriangleArgb8888_TML(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterModulate | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 4 = 20. The constant colour is still handed on, though RasterModulate is not part of
// the mask.
void RasterTriangleArgb8888_TG(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterVertexColors>(vertices, dest, pitch,
                                                                                     texture, color);
}

// Mask 16 | 4 | 1 = 21, the bilinear partner of 20.
void RasterTriangleArgb8888_TGL(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterVertexColors | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 4 | 2 = 22: both colour sources are selected, the one in the vertices and the constant
// one.
void RasterTriangleArgb8888_TGM(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterVertexColors | RasterModulate>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 4 | 2 | 1 = 23, the highest value that leaves RasterAlpha (8) out.
void RasterTriangleArgb8888_TGML(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterVertexColors | RasterModulate |
                                                    RasterBilinear>(vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 = 24, the first of the eight masks from 24 to 31 that hold both RasterTextured and
// RasterAlpha.
void RasterTriangleArgb8888_TA(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterAlpha>(vertices, dest, pitch, texture,
                                                                              color);
}

// Mask 16 | 8 | 1 = 25. Each mask is a separate instantiation, so this shares no compiled choice
// with 24.
void RasterTriangleArgb8888_TAL(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterAlpha | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 2 = 26: the alpha bit together with the constant colour, without vertex colours.
void RasterTriangleArgb8888_TAM(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterAlpha | RasterModulate>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 2 | 1 = 27. The order of the names in the OR has no effect; only the resulting
// value selects the instantiation.
void RasterTriangleArgb8888_TAML(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterAlpha | RasterModulate |
                                                    RasterBilinear>(vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 4 = 28: the alpha bit with vertex colours, and no constant colour bit.
void RasterTriangleArgb8888_TAG(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterAlpha | RasterVertexColors>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 4 | 1 = 29, the bilinear partner of 28.
void RasterTriangleArgb8888_TAGL(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                    RasterBilinear>(vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 4 | 2 = 30, which is everything except RasterBilinear.
void RasterTriangleArgb8888_TAGM(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                    RasterModulate>(vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 4 | 2 | 1 = 31: all five feature bits, and so the largest index these bits can
// form.
void RasterTriangleArgb8888_TAGML(const RasterVertex* vertices, void* dest, int pitch,
                                  const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Argb8888Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                    RasterModulate | RasterBilinear>(vertices, dest, pitch,
                                                                                     texture, color);
}

// From here on the masks are paired with Rgb888Stage. The stage type is the only thing that
// differs from the Argb8888 function of the same letters, so a change to one mask normally belongs
// in its twin as well. Mask 4.
void RasterTriangleRgb888_G(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterVertexColors>(vertices, dest, pitch, texture, color);
}

// Mask 4 | 2 = 6, the untextured pair of colour bits.
void RasterTriangleRgb888_GM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterVertexColors | RasterModulate>(vertices, dest, pitch,
                                                                                   texture, color);
}

// Mask 16 alone: neither colour bit is set, yet the colour pointer is still passed to fit
// RasterTriangleFunc.
void RasterTriangleRgb888_T(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured>(vertices, dest, pitch, texture, color);
}

// Mask 16 | 1 = 17: plain texturing with the bilinear bit added.
void RasterTriangleRgb888_TL(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterBilinear>(vertices, dest, pitch, texture,
                                                                               color);
}

// Mask 16 | 2 = 18, texture and constant colour.
void RasterTriangleRgb888_TM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterModulate>(vertices, dest, pitch, texture,
                                                                               color);
}

// Mask 16 | 2 | 1 = 19, the odd neighbour of 18.
void RasterTriangleRgb888_TML(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterModulate | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 4 = 20, texture and vertex colours.
void RasterTriangleRgb888_TG(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterVertexColors>(vertices, dest, pitch,
                                                                                   texture, color);
}

// Mask 16 | 4 | 1 = 21. Dropping the last term by mistake would still compile and would silently
// give the function for 20.
void RasterTriangleRgb888_TGL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterVertexColors | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 4 | 2 = 22, with both colour bits and no alpha bit.
void RasterTriangleRgb888_TGM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterVertexColors | RasterModulate>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 4 | 2 | 1 = 23, the last one for this stage without RasterAlpha.
void RasterTriangleRgb888_TGML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterVertexColors | RasterModulate |
                                                  RasterBilinear>(vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 = 24. The alpha bit is a request made by the caller's choice of function; nothing
// here looks at the texture to decide it.
void RasterTriangleRgb888_TA(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterAlpha>(vertices, dest, pitch, texture,
                                                                            color);
}

// Mask 16 | 8 | 1 = 25, the bilinear partner of 24.
void RasterTriangleRgb888_TAL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterAlpha | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 2 = 26, alpha bit and constant colour.
void RasterTriangleRgb888_TAM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterAlpha | RasterModulate>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 2 | 1 = 27, the bilinear partner of 26.
void RasterTriangleRgb888_TAML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterAlpha | RasterModulate | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 4 = 28, alpha bit and vertex colours.
void RasterTriangleRgb888_TAG(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterAlpha | RasterVertexColors>(
        vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 4 | 1 = 29, the bilinear partner of 28.
void RasterTriangleRgb888_TAGL(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterBilinear>(vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 4 | 2 = 30, without the bilinear bit only.
void RasterTriangleRgb888_TAGM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterModulate>(vertices, dest, pitch, texture, color);
}

// Mask 16 | 8 | 4 | 2 | 1 = 31, the full set for this stage.
void RasterTriangleRgb888_TAGML(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb888Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterModulate | RasterBilinear>(vertices, dest, pitch,
                                                                                   texture, color);
}

} // namespace Zest
