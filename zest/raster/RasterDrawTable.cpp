/*
 * Picks the triangle function for a drawing request by table lookup instead of testing flags per
 * pixel. RasterInitDrawTable spreads the compact Groups list over RasterDrawTable, and
 * RasterDrawIndex packs a request's format and flags into the matching index. RasterDrawTriangle
 * joins the two and calls the function found. Filling and lookup must agree on the bit layout, so
 * a change to one needs the same change in the other.
 */
#include "zest/raster/RasterDrawTable.h"

#include "zest/raster/RasterTriangles.h"

namespace Zest
{

// Four format groups of 32 feature combinations each. Static storage starts out null, which
// RasterDrawTriangle relies on if it is called before the table is filled.
RasterTriangleFunc RasterDrawTable[128] = {};

namespace
{

// The members of one format group: the two untextured ones with vertex colours, the flat one and
// one per textured feature set (index 16 to 31).
struct GroupMembers
{
    // A multiple of 0x20, leaving the low five bits free for the features.
    int group;
    RasterTriangleFunc flat;
    RasterTriangleFunc gouraud;
    RasterTriangleFunc gouraudModulated;
    // Indexed by the low four feature bits, A 8, G 4, M 2 and L 1, so the order of the
    // initialisers matters: position 6 is TGM and position 9 is TAL.
    RasterTriangleFunc textured[16];
};

// Groups may share functions: 0x00 and 0x20 have the same flat, T and TL members, and 0x40 and
// 0x60 the same flat one.
const GroupMembers Groups[] = {
    {0x00,
     RasterTriangleArgb8888_Flat,
     RasterTriangleArgb8888_G,
     RasterTriangleArgb8888_GM,
     {RasterTriangleRgb888_T, RasterTriangleRgb888_TL, RasterTriangleArgb8888_TM, RasterTriangleArgb8888_TML,
      RasterTriangleArgb8888_TG, RasterTriangleArgb8888_TGL, RasterTriangleArgb8888_TGM,
      RasterTriangleArgb8888_TGML, RasterTriangleArgb8888_TA, RasterTriangleArgb8888_TAL,
      RasterTriangleArgb8888_TAM, RasterTriangleArgb8888_TAML, RasterTriangleArgb8888_TAG,
      RasterTriangleArgb8888_TAGL, RasterTriangleArgb8888_TAGM, RasterTriangleArgb8888_TAGML}},
    {0x20,
     RasterTriangleArgb8888_Flat,
     RasterTriangleRgb888_G,
     RasterTriangleRgb888_GM,
     {RasterTriangleRgb888_T, RasterTriangleRgb888_TL, RasterTriangleRgb888_TM, RasterTriangleRgb888_TML,
      RasterTriangleRgb888_TG, RasterTriangleRgb888_TGL, RasterTriangleRgb888_TGM, RasterTriangleRgb888_TGML,
      RasterTriangleRgb888_TA, RasterTriangleRgb888_TAL, RasterTriangleRgb888_TAM, RasterTriangleRgb888_TAML,
      RasterTriangleRgb888_TAG, RasterTriangleRgb888_TAGL, RasterTriangleRgb888_TAGM,
      RasterTriangleRgb888_TAGML}},
    {0x40,
     RasterTriangle16_Flat,
     RasterTriangleRgb565_G,
     RasterTriangleRgb565_GM,
     {RasterTriangleRgb565_T, RasterTriangleRgb565_TL, RasterTriangleRgb565_TM, RasterTriangleRgb565_TML,
      RasterTriangleRgb565_TG, RasterTriangleRgb565_TGL, RasterTriangleRgb565_TGM, RasterTriangleRgb565_TGML,
      RasterTriangleRgb565_TA, RasterTriangleRgb565_TAL, RasterTriangleRgb565_TAM, RasterTriangleRgb565_TAML,
      RasterTriangleRgb565_TAG, RasterTriangleRgb565_TAGL, RasterTriangleRgb565_TAGM,
      RasterTriangleRgb565_TAGML}},
    {0x60,
     RasterTriangle16_Flat,
     RasterTriangleRgb555_G,
     RasterTriangleRgb555_GM,
     {RasterTriangleRgb555_T, RasterTriangleRgb555_TL, RasterTriangleRgb555_TM, RasterTriangleRgb555_TML,
      RasterTriangleRgb555_TG, RasterTriangleRgb555_TGL, RasterTriangleRgb555_TGM, RasterTriangleRgb555_TGML,
      RasterTriangleRgb555_TA, RasterTriangleRgb555_TAL, RasterTriangleRgb555_TAM, RasterTriangleRgb555_TAML,
      RasterTriangleRgb555_TAG, RasterTriangleRgb555_TAGL, RasterTriangleRgb555_TAGM,
      RasterTriangleRgb555_TAGML}},
};

} // namespace

// Visits each group with all 32 feature values, so combinations without a function of their own
// still get an entry and no slot stays unset.
void RasterInitDrawTable()
{
    for (const GroupMembers& members : Groups)
        for (unsigned features = 0; features < 32; ++features)
        {
            RasterTriangleFunc& entry = RasterDrawTable[members.group | features];
            // The texture bit is tested first because the 16 textured members cover every mix of
            // the other bits. Without it only G and M count: 0x0A (A and M) gives the flat member,
            // 0x05 (G and L) the plain gouraud one and 0x06 (G and M) the modulated one.
            if (features & RasterTextured)
                entry = members.textured[features & 15];
            else if (!(features & RasterVertexColors))
                entry = members.flat; // A and L mean nothing without a texture, nor M without colours
            else
                entry = (features & RasterModulate) ? members.gouraudModulated : members.gouraud;
        }
}

// The group and the feature bits don't overlap, so they can simply be combined with OR. A
// textured, alpha, modulated request for Rgb565 gives 0x40 + 16 + 8 + 2 = 0x5A; the highest result
// is 0x60 + 31 = 127, the last slot of the table.
int RasterDrawIndex(bool textured, bool alpha, bool vertexColors, bool modulate, int formatCode,
                    bool bilinear)
{
    int group = 0x00;
    if (formatCode == RasterFormatRgb888)
        group = 0x20;
    else if (formatCode == RasterFormatRgb565)
        group = 0x40;
    else if (formatCode == RasterFormatRgb555)
        group = 0x60;
    return group | (textured ? RasterTextured : 0) | (alpha ? RasterAlpha : 0) |
           (vertexColors ? RasterVertexColors : 0) | (modulate ? RasterModulate : 0) |
           (bilinear ? RasterBilinear : 0);
}

// Neither clips nor checks dest; RasterDrawTriangleStrip does both beforehand and calls this once
// per triangle of the clipped fan.
void RasterDrawTriangle(bool textured, bool alpha, bool vertexColors, bool modulate,
                        const RasterVertex* vertices, void* dest, int pitch, const RasterTexture& texture,
                        const RasterColor& color, int formatCode, bool bilinear)
{
    const RasterTriangleFunc entry =
        RasterDrawTable[RasterDrawIndex(textured, alpha, vertexColors, modulate, formatCode, bilinear)];
    // The texture and colour pointers are passed even when the request doesn't use them, so a
    // member can't tell from a null pointer that it is untextured; the choice of entry has settled
    // that.
    if (entry)
        entry(vertices, dest, pitch, &texture, &color);
}

} // namespace Zest
