/*
 * Copies a picture onto the destination image of a graphics context after cutting it, by rectangle
 * intersection, to the part that may show.
 */
#include "sunvale/images/BltClipped.h"

#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{

void blt_clipped(Zest::Graphics* graphics, Zest::Image* source, int x, int y, const Zest::Color& color)
{
    Zest::Image* destination = graphics ? graphics->mDestImage : nullptr;
    if (!destination || !source)
        return;
    // A source 50 wide at x = -10, with the other two rectangles running from 0 to 800, leaves
    // area.mX = 0 and area.mWidth = 40.
    const Zest::Rect area =
        Zest::Rect(x, y, source->GetWidth(), source->GetHeight())
            .Intersection(graphics->mClipRect)
            .Intersection(Zest::Rect(0, 0, destination->GetWidth(), destination->GetHeight()));
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return;
    // Subtracting x and y turns the area back into source coordinates: in that case the copy
    // starts at source column 10.
    destination->Blt(source, area.mX, area.mY,
                     Zest::Rect(area.mX - x, area.mY - y, area.mWidth, area.mHeight), color,
                     Zest::DRAWMODE_NORMAL);
}

} // namespace tavok::sunvale
