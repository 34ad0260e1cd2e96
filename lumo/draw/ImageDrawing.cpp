/*
 * Draws images moved, scaled, rotated or mapped onto a quad. The blit functions call the
 * destination image directly, so they add the graphics' translation and apply its clip rectangle
 * themselves. The others go through the graphics, as textured triangles or a stretched draw. Alpha
 * becomes the alpha of a white colour, except where the caller gives a colour of its own.
 */
#include "lumo/draw/ImageDrawing.h"

#include "lumo/draw/DrawMath.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/math/Vector4.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/TexturedVertex.h"

#include <algorithm>

namespace tavok::lumo
{
namespace
{

// The drawing position of (x, y) under the graphics' translation, rounded.
int translated(int value, float translation)
{
    // The cast drops the fraction, so 0.5 is added first: 10 with a translation of 2.75 gives
    // 13.25, then 13.
    return static_cast<int>(static_cast<float>(value) + translation + 0.5f);
}

} // namespace

void DrawImageTransform3F(Zest::Graphics* g, Zest::Image* image, const Zest::Rect& s,
                          const math::Matrix4<float>& matrix)
{
    // The size check also keeps the divisions below from dividing by zero.
    if (!g || !image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    ProfileScope scope("DrawImageTransform3F");
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    // Texture coordinates are fractions of the image: a source at x 32, 64 wide, in an image 128
    // wide runs from 0.25 to 0.75.
    const float left = static_cast<float>(s.mX) / w;
    const float right = left + static_cast<float>(s.mWidth) / w;
    const float top = static_cast<float>(s.mY) / h;
    const float bottom = top + static_cast<float>(s.mHeight) / h;
    const float sw = static_cast<float>(s.mWidth);
    const float sh = static_cast<float>(s.mHeight);

    // The corners start at (0, 0) whatever the source's position, which only selects the texture
    // part; placement is up to the matrix. The two triangles share the diagonal from top right to
    // bottom left.
    Zest::TexturedTriangle triangles[2] = {
        {{0, 0, left, top, 0}, {sw, 0, right, top, 0}, {0, sh, left, bottom, 0}},
        {{sw, sh, right, bottom, 0}, {0, sh, left, bottom, 0}, {sw, 0, right, top, 0}}};
    for (Zest::TexturedTriangle& triangle : triangles)
        for (Zest::TexturedVertex& vertex : triangle)
        {
            math::Vector4 p(vertex.x, vertex.y, 0, 1);
            p.transform(matrix);
            // The half pixel comes off after the transform, so the matrix does not scale or turn
            // it.
            vertex.x = p.x() - 0.5f;
            vertex.y = p.y() - 0.5f;
        }
    g->DrawTexturedTriangles(image, triangles, 2);
}

void blit_image_alpha(Zest::Image* image, Zest::Graphics* g, int x, int y)
{
    // Full alpha and draw mode 0.
    blit_image_alpha(image, g, x, y, 1.0f, 0);
}

void blit_image_alpha(Zest::Image* image, Zest::Graphics* g, int x, int y, float alpha, int draw_mode)
{
    // The destination is checked too, because the blit below is called on it and not on the
    // graphics.
    if (!image || !g || !g->mDestImage || alpha <= 0)
        return;
    alpha = std::min(alpha, 1.0f);
    Zest::Image* dest = g->mDestImage;
    const int tx = translated(x, g->mTransX);
    const int ty = translated(y, g->mTransY);
    // The visible part in destination pixels, cut to both the image bounds and the clip rectangle.
    const Zest::Rect part = Zest::Rect(tx, ty, image->GetWidth(), image->GetHeight())
                                .Intersection(Zest::Rect(0, 0, dest->GetWidth(), dest->GetHeight()))
                                .Intersection(g->GetClipRect());
    if (part.mWidth <= 0 || part.mHeight <= 0)
        return;
    // Subtracting the unclipped position turns the visible part into source coordinates: a 50-wide
    // image at -10 shows 40 pixels, starting at source x 10.
    dest->Blt(image, part.mX, part.mY, Zest::Rect(part.mX - tx, part.mY - ty, part.mWidth, part.mHeight),
              white_with_alpha(alpha), draw_mode);
}

void draw_image_stretched(Zest::Image* image, Zest::Graphics* g, int x, int y, int width, int height)
{
    // Only zero sizes are stopped here; negative ones are handed to DrawImage.
    if (image && g && width != 0 && height != 0)
        g->DrawImage(image, x, y, width, height);
}

void blit_image_scaled(Zest::Image* image, Zest::Graphics* g, int x, int y, float alpha, float scale,
                       int draw_mode)
{
    if (!image || !g || !g->mDestImage || alpha <= 0 || scale <= 0)
        return;
    if (scale == 1)
    {
        blit_image_alpha(image, g, x, y, alpha, draw_mode);
        return;
    }
    alpha = std::min(alpha, 1.0f);
    // The scale changes the size but not the position, and sizes are rounded: 25 pixels at scale
    // 0.5 become 13.
    const Zest::Rect dest(translated(x, g->mTransX), translated(y, g->mTransY),
                          static_cast<int>(scale * static_cast<float>(image->GetWidth()) + 0.5f),
                          static_cast<int>(scale * static_cast<float>(image->GetHeight()) + 0.5f));
    // The whole destination goes in with the clip rectangle beside it; cutting it here, with the
    // source left whole, would change the scale.
    g->mDestImage->StretchBlt(image, dest, Zest::Rect(0, 0, image->GetWidth(), image->GetHeight()),
                              g->GetClipRect(), white_with_alpha(alpha), draw_mode, false);
}

void blit_image_rotated(Zest::Image* image, Zest::Graphics* g, int x, int y, float alpha, float angle,
                        int draw_mode)
{
    if (!image || !g || !g->mDestImage || alpha <= 0)
        return;
    alpha = std::min(alpha, 1.0f);
    // The position is that of the unrotated image's top-left corner. The centre is halved as a
    // float, so a 5-pixel side turns about 2.5.
    g->mDestImage->BltRotated(
        image, static_cast<float>(translated(x, g->mTransX)), static_cast<float>(translated(y, g->mTransY)),
        Zest::Rect(0, 0, image->GetWidth(), image->GetHeight()), g->GetClipRect(), white_with_alpha(alpha),
        draw_mode, -angle, static_cast<float>(image->GetWidth()) / 2,
        static_cast<float>(image->GetHeight()) / 2);
}

void draw_textured_quad(Zest::Image* image, Zest::Graphics* g, const math::Point2<float>& p0,
                        const math::Point2<float>& p1, const math::Point2<float>& p2,
                        const math::Point2<float>& p3, float alpha, int draw_mode)
{
    draw_textured_quad(image, g, p0, p1, p2, p3, white_with_alpha(alpha), draw_mode);
}

// Every corner carries the same packed colour. Unlike the blits, this adds no translation itself
// and leaves the points as given for the graphics.
void draw_textured_quad(Zest::Image* image, Zest::Graphics* g, const math::Point2<float>& p0,
                        const math::Point2<float>& p1, const math::Point2<float>& p2,
                        const math::Point2<float>& p3, const Zest::Color& color, int draw_mode)
{
    if (!image || !g)
        return;
    const uint32_t packed = color.ToInt();
    const auto vertex = [packed](const math::Point2<float>& p, float u, float v) {
        return Zest::TexturedVertex{p.x(), p.y(), u, v, packed};
    };
    // Both triangles run along the diagonal p0 to p2, so the corners must come in order around the
    // quad; swapping two neighbours would fold the image.
    const Zest::TexturedTriangle triangles[2] = {{vertex(p0, 0, 0), vertex(p1, 1, 0), vertex(p2, 1, 1)},
                                                 {vertex(p0, 0, 0), vertex(p3, 0, 1), vertex(p2, 1, 1)}};
    // The mode belongs to the graphics, so the caller's is put back after drawing.
    const int previous_mode = g->GetDrawMode();
    g->SetDrawMode(draw_mode);
    g->DrawTexturedTriangles(image, triangles, 2);
    g->SetDrawMode(previous_mode);
}

} // namespace tavok::lumo
