#pragma once

#include "zest/raster/RasterTypes.h"

namespace Zest
{

// The members of the draw table, named by destination format and the features they implement
// (T textured, A alpha blend, G vertex colours, M modulation by the constant colour, L bilinear).
// Untextured members without vertex colours draw nothing.

void RasterTriangleArgb8888_Flat(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_G(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_GM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TML(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TG(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TGL(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TGM(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TGML(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TA(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TAL(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TAM(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TAML(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TAG(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TAGL(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TAGM(const RasterVertex* vertices, void* dest, int pitch,
                                 const RasterTexture* texture, const RasterColor* color);
void RasterTriangleArgb8888_TAGML(const RasterVertex* vertices, void* dest, int pitch,
                                  const RasterTexture* texture, const RasterColor* color);

void RasterTriangleRgb888_G(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color);
void RasterTriangleRgb888_GM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_T(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color);
void RasterTriangleRgb888_TL(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TML(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TG(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TGL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TGM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TGML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TA(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TAL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TAM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TAML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TAG(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TAGL(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TAGM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb888_TAGML(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);

void RasterTriangle16_Flat(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                           const RasterColor* color);

void RasterTriangleRgb565_G(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color);
void RasterTriangleRgb565_GM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_T(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color);
void RasterTriangleRgb565_TL(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TML(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TG(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TGL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TGM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TGML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TA(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TAL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TAM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TAML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TAG(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TAGL(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TAGM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb565_TAGML(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);

void RasterTriangleRgb555_G(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color);
void RasterTriangleRgb555_GM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_T(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                            const RasterColor* color);
void RasterTriangleRgb555_TL(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TM(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TML(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TG(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TGL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TGM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TGML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TA(const RasterVertex* vertices, void* dest, int pitch,
                             const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TAL(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TAM(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TAML(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TAG(const RasterVertex* vertices, void* dest, int pitch,
                              const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TAGL(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TAGM(const RasterVertex* vertices, void* dest, int pitch,
                               const RasterTexture* texture, const RasterColor* color);
void RasterTriangleRgb555_TAGML(const RasterVertex* vertices, void* dest, int pitch,
                                const RasterTexture* texture, const RasterColor* color);
} // namespace Zest
