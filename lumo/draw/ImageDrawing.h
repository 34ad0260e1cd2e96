#pragma once

#include "tavok/math/Matrix4.h"
#include "tavok/math/Point2.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Rect.h"

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::lumo
{

// Image drawing helpers of the engine. Each does nothing when the image or the graphics is null.

// The source rectangle as two textured triangles, each corner (x, y, 0, 1) taken through the
// matrix as a row vector (no division by w), less half a pixel.
void DrawImageTransform3F(Zest::Graphics* g, Zest::Image* image, const Zest::Rect& source,
                          const math::Matrix4<float>& matrix);

// The whole image unscaled at (x, y) plus the translation, clipped, with an alpha (above 1
// counts as 1, 0 or less draws nothing) and a draw mode. The graphics' colour, colourise flag
// and draw mode take no part.
void blit_image_alpha(Zest::Image* image, Zest::Graphics* g, int x, int y);
void blit_image_alpha(Zest::Image* image, Zest::Graphics* g, int x, int y, float alpha, int draw_mode);
// The whole image stretched into the rectangle; nothing for a zero width or height.
void draw_image_stretched(Zest::Image* image, Zest::Graphics* g, int x, int y, int width, int height);
// Smoothly scaled about the top-left corner; scale 1 is blit_image_alpha.
void blit_image_scaled(Zest::Image* image, Zest::Graphics* g, int x, int y, float alpha, float scale,
                       int draw_mode);
// Turned by minus the angle (radians) about the image's centre.
void blit_image_rotated(Zest::Image* image, Zest::Graphics* g, int x, int y, float alpha, float angle,
                        int draw_mode);
// The whole image onto the quad of its top-left, top-right, bottom-right and bottom-left corners.
void draw_textured_quad(Zest::Image* image, Zest::Graphics* g, const math::Point2<float>& p0,
                        const math::Point2<float>& p1, const math::Point2<float>& p2,
                        const math::Point2<float>& p3, float alpha, int draw_mode);
void draw_textured_quad(Zest::Image* image, Zest::Graphics* g, const math::Point2<float>& p0,
                        const math::Point2<float>& p1, const math::Point2<float>& p2,
                        const math::Point2<float>& p3, const Zest::Color& color, int draw_mode);

} // namespace tavok::lumo
