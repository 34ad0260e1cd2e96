/*
 * Draws images straight onto the destination image of a graphics context, held within its clip,
 * the 800 by 600 screen area and the image's own bounds. An unscaled part is cut to the visible
 * area before drawing, while a stretched image is passed on whole with the clip beside it.
 */
#include "sunvale/hints/ClippedBlits.h"

#include "zest/graphics/Color.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{
// The destination may be smaller than the screen area, so its own size limits the result too.
Zest::Rect clipped_blit_area(const Zest::Graphics& graphics, const Zest::Image& destination)
{
    return graphics.mClipRect.Intersection(Zest::Rect(0, 0, 800, 600))
        .Intersection(Zest::Rect(0, 0, destination.GetWidth(), destination.GetHeight()));
}
} // namespace

void blt_part_clipped(Zest::Graphics& graphics, Zest::Image* source, int x, int y, const Zest::Rect& part,
                      const Zest::Color& color)
{
    Zest::Image* destination = graphics.mDestImage;
    if (!destination || !source || part.mWidth <= 0 || part.mHeight <= 0)
        return;
    const Zest::Rect area =
        Zest::Rect(x, y, part.mWidth, part.mHeight).Intersection(clipped_blit_area(graphics, *destination));
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return;
    // The source moves by as much as was cut off at the left and top. With x = -10, part.mX = 5
    // and a width of 40, an area starting at 0 is 30 wide and reads from 5 + 0 + 10 = 15.
    destination->Blt(source, area.mX, area.mY,
                     Zest::Rect(part.mX + area.mX - x, part.mY + area.mY - y, area.mWidth, area.mHeight),
                     color, Zest::DRAWMODE_NORMAL);
}

void stretch_blt_clipped(Zest::Graphics& graphics, Zest::Image* source, const Zest::Rect& target,
                         const Zest::Color& color)
{
    Zest::Image* destination = graphics.mDestImage;
    if (!destination || !source || target.mWidth <= 0 || target.mHeight <= 0)
        return;
    const Zest::Rect clip = clipped_blit_area(graphics, *destination);
    // Only decides whether anything shows. The target itself is not cut, as squeezing the whole
    // source into a smaller rectangle would change its scale.
    if (clip.Intersection(target).mWidth <= 0 || clip.Intersection(target).mHeight <= 0)
        return;
    destination->StretchBlt(source, target, Zest::Rect(0, 0, source->GetWidth(), source->GetHeight()), clip,
                            color, Zest::DRAWMODE_NORMAL, false);
}

} // namespace tavok::sunvale
