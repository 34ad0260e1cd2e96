#pragma once

#include "zest/blit/SurfaceFormat.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/Rect.h"

// The fills and lines a surface image draws straight into its locked surface, in the
// surface's format. Rectangles and end points arrive clipped to the image. Surfaces of
// neither 16 nor 32 bits are left alone.
namespace Zest::SurfaceFill
{

// Every pixel of the rectangle written, blended by the colour's alpha.
void FillRectNormal(const blit::SurfaceView& s, const Rect& rect, const Color& color);
// Every pixel of the rectangle gets the colour added, scaled by its alpha, saturating.
void FillRectAdditive(const blit::SurfaceView& s, const blit::DisplayChannels& display, const Rect& rect,
                      const Color& color);
// Bresenham lines over integer pixels, driven by double end points.
void DrawLineNormal(const blit::SurfaceView& s, double x1, double y1, double x2, double y2,
                    const Color& color);
void DrawLineAdditive(const blit::SurfaceView& s, const blit::DisplayChannels& display, double x1, double y1,
                      double x2, double y2, const Color& color);
// An antialiased line, one or two pixels per step; width and height are the image's.
void DrawLineSmoothNormal(const blit::SurfaceView& s, int width, int height, double x1, double y1, double x2,
                          double y2, const Color& color);
// The colour blended into each span pixel by its coverage byte; width and height are the image's.
void FillSpansWithCoverage(const blit::SurfaceView& s, int width, int height, const Span* spans, int count,
                           const Color& color, const uint8_t* coverage, int coverageX, int coverageY,
                           int coveragePitch);

} // namespace Zest::SurfaceFill
