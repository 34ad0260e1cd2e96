/*
 * Draws a picture at partial opacity by trimming its source rectangle on all four sides and
 * blitting the rest with a white colour whose alpha carries the opacity.
 */
#include "sunvale/images/DrawImageFaded.h"

#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{

void draw_image_faded(Zest::Graphics& g, Zest::Image* image, int x, int y, float alpha, int limit_x,
                      int limit_y)
{
    if (!image || alpha <= 0)
        return;
    if (alpha >= 1)
    {
        // Here the limits play no part: position, translation and clipping are left to the
        // context.
        g.DrawImage(image, x, y);
        return;
    }
    Zest::Image* destination = g.mDestImage;
    if (!destination)
        return;
    // Rounded down, not toward zero: a picture 10 pixels left of the edge loses 10 columns, not 9.
    int at_x = static_cast<int>(std::floor(x + g.mTransX + 0.5f));
    int at_y = static_cast<int>(std::floor(y + g.mTransY + 0.5f));
    Zest::Rect source(0, 0, image->GetWidth(), image->GetHeight());
    if (at_x < 0)
    {
        // With at_x = -10 a picture 50 wide starts at source column 10 and keeps 40 columns. at_x
        // is reset last because both lines above still need its negative value.
        source.mX = -at_x;
        source.mWidth += at_x;
        at_x = 0;
    }
    if (at_y < 0)
    {
        source.mY = -at_y;
        source.mHeight += at_y;
        at_y = 0;
    }
    // Never past the destination, whatever limits the caller gives.
    const int right = std::min(limit_x, destination->GetWidth());
    const int bottom = std::min(limit_y, destination->GetHeight());
    // Measured from the corner already moved to 0 or more, so this must follow the left and top
    // cuts: with right = 100 and at_x = 80, at most 20 columns remain.
    source.mWidth = std::min(source.mWidth, right - at_x);
    source.mHeight = std::min(source.mHeight, bottom - at_y);
    // A picture wholly beyond an edge arrives here with a width or height of zero or less.
    if (source.mWidth < 1 || source.mHeight < 1)
        return;
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    const auto alpha_byte = static_cast<int>(alpha * 255 + 0.5f);
    destination->Blt(image, at_x, at_y, source, Zest::Color(255, 255, 255, alpha_byte),
                     Zest::DRAWMODE_NORMAL);
}

} // namespace tavok::sunvale
