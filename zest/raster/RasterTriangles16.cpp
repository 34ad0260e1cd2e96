/*
 * Draws triangles into 16-bit destinations, with one function for each pairing of format and
 * feature set. Apart from the empty Flat function, a body only passes its arguments to
 * DrawTriangle with Rgb565Stage or Rgb555Stage and a constant mask; WalkTriangle then finds the
 * rows and spans, and RgbStage shades them and packs the result through its format. The 565 and
 * 555 halves run in the same order and differ only in the stage. The letters in a name and the
 * mask in its body must agree, since nothing checks one against the other.
 */
#include "zest/raster/RasterStages16.h"
#include "zest/raster/RasterTriangles.h"

namespace Zest
{

void RasterTriangle16_Flat(const RasterVertex*, void*, int, const RasterTexture*, const RasterColor*) {}

void RasterTriangleRgb565_G(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color)
{
    // FeatureSet::Mask holds only the four colour attributes here, so the u and v of the vertices
    // take no part in the walk and their slots in Attributes stay zero.
    raster::DrawTriangle<raster::Rgb565Stage, RasterVertexColors>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_GM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    // The constant colour is multiplied into local copies of the three vertices, so the caller's
    // array is unchanged and the pixel loop does no more work than for G. A vertex alpha of 255.0
    // with a constant alpha of 128 becomes 127.5, which ShadeGouraud blends with weight 127.
    raster::DrawTriangle<raster::Rgb565Stage, RasterVertexColors | RasterModulate>(vertices, dest, pitch,
                                                                                   texture, color);
}

void RasterTriangleRgb565_T(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color)
{
    // When CopySpan takes a span, each texel still passes through Format::Store to be packed, so
    // it cannot be replaced by a plain memory copy. A span that would run past column 65536 or the
    // last texel is walked pixel by pixel instead.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TL(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    // Filtering rules out CopySpan. The filtered colour is stored as it comes and sample.alpha is
    // not looked at, so the old pixel never shows through.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterBilinear>(vertices, dest, pitch, texture,
                                                                               color);
}

void RasterTriangleRgb565_TM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    // Without RasterAlpha the weight starts at 255 and not at the texel's alpha. An alpha factor
    // of 241 gives 255 * 241 >> 8 = 240, which overwrites the pixel; a factor of 240 gives 239,
    // which blends.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterModulate>(vertices, dest, pitch, texture,
                                                                               color);
}

void RasterTriangleRgb565_TML(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    // Filtered scales the colour by the colour factors and then by the alpha factor, which keeps
    // it premultiplied, so Mix gets it directly. Sending it through Weigh, as Nearest does, would
    // apply the alpha twice.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterModulate | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TG(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    // The alpha factor comes from the interpolated attributes, so this member can blend even
    // without RasterAlpha. The constant colour does not affect the result.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterVertexColors>(vertices, dest, pitch,
                                                                                   texture, color);
}

void RasterTriangleRgb565_TGL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterVertexColors | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TGM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterVertexColors | RasterModulate>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TGML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterVertexColors | RasterModulate |
                                                  RasterBilinear>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TA(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    // The old pixel's weight is cut to five bits: texel alpha 100 gives k = (255 - 100) >> 3 = 19,
    // so a full green of 63 keeps 63 * 19 >> 5 = 37 and a full red of 31 keeps 18. The texel is
    // weighted in 8-bit channels before it is packed.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterAlpha>(vertices, dest, pitch, texture,
                                                                            color);
}

void RasterTriangleRgb565_TAL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterAlpha | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TAM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    // The texel's own alpha is tested against 8 before the constant factor is applied, and the
    // product is not tested again. Texel alpha 200 with a factor of 128 gives weight 100 and a
    // blend; texel alpha 8 is skipped whatever the factor.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterAlpha | RasterModulate>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TAML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterAlpha | RasterModulate | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TAG(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    // Texel and vertex alpha multiply, so an opaque texel still fades with the vertices: 255 with
    // a factor of 128 gives weight 127, and the old pixel keeps 16 / 32 of its value.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterAlpha | RasterVertexColors>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TAGL(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterBilinear>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TAGM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterModulate>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb565_TAGML(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    // The sample's alpha and its colour must both be scaled by the alpha factor. Scaling only one
    // would break the premultiplied form that Mix adds to the old pixel.
    raster::DrawTriangle<raster::Rgb565Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterModulate | RasterBilinear>(vertices, dest, pitch,
                                                                                   texture, color);
}

void RasterTriangleRgb555_G(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color)
{
    // Anything other code keeps in bit 15 of the destination is lost wherever this stage writes,
    // on the blended path as well as the stored one.
    raster::DrawTriangle<raster::Rgb555Stage, RasterVertexColors>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_GM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    // The corners may come in any order, as WalkTriangle sorts them by y after multiplying their
    // colours. A triangle that crosses no pixel row, or whose middle corner lies on the long edge,
    // returns before a pixel is touched.
    raster::DrawTriangle<raster::Rgb555Stage, RasterVertexColors | RasterModulate>(vertices, dest, pitch,
                                                                                   texture, color);
}

void RasterTriangleRgb555_T(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color)
{
    // WalkTriangle takes pitch in bytes, divides it by the two bytes of a pixel and drops the
    // remainder, so 1281 steps the rows by 640 pixels just as 1280 does. Rows line up only if
    // pitch is even.
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TL(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterBilinear>(vertices, dest, pitch, texture,
                                                                               color);
}

void RasterTriangleRgb555_TM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterModulate>(vertices, dest, pitch, texture,
                                                                               color);
}

void RasterTriangleRgb555_TML(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterModulate | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TG(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    // All six attributes are interpolated here, each with one constant gradient for the whole
    // triangle, so texture coordinates run linearly across the screen without perspective
    // correction.
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterVertexColors>(vertices, dest, pitch,
                                                                                   texture, color);
}

void RasterTriangleRgb555_TGL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterVertexColors | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TGM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterVertexColors | RasterModulate>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TGML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterVertexColors | RasterModulate |
                                                  RasterBilinear>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TA(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color)
{
    // Green is a five-bit field in this format: at texel alpha 100 a full green of 31 keeps 31 *
    // 19 >> 5 = 18, the same share as red and blue.
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterAlpha>(vertices, dest, pitch, texture,
                                                                            color);
}

void RasterTriangleRgb555_TAL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterAlpha | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TAM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    // A nearly opaque texel does not ensure an overwrite once a factor is applied: alpha 250 with
    // a factor of 200 gives 250 * 200 >> 8 = 195, which is below 240 and so is mixed.
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterAlpha | RasterModulate>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TAML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterAlpha | RasterModulate | RasterBilinear>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TAG(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterAlpha | RasterVertexColors>(
        vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TAGL(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterBilinear>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TAGM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color)
{
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterModulate>(vertices, dest, pitch, texture, color);
}

void RasterTriangleRgb555_TAGML(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color)
{
    // Both 16-bit stages write uint16_t, so naming Rgb565Stage in one of these bodies would still
    // compile and show up only as wrong colours.
    raster::DrawTriangle<raster::Rgb555Stage, RasterTextured | RasterAlpha | RasterVertexColors |
                                                  RasterModulate | RasterBilinear>(vertices, dest, pitch,
                                                                                   texture, color);
}

} // namespace Zest
