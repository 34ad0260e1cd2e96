/*
 * Draws the cached line plainly or, with an angle set, turned about the image's middle; nothing is
 * drawn when the spot's width leaves no part of it.
 */
#include "lumo/text/StringSpot.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

namespace tavok::lumo
{

void StringSpot::on_draw(Zest::Graphics* graphics)
{
    Zest::MemoryImage* image = graphics ? rendered() : nullptr;
    if (!image)
        return;
    const Zest::Rect source = source_rect(*image);
    if (source.mWidth <= 0)
        return;
    // Centres the visible part: 40 pixels at x 100 start at 80.
    const int x = centered_ ? position().x() - source.mWidth / 2 : position().x();
    if (angle() != 0)
        graphics->DrawImageRotated(image, x, position().y(), angle(), image->GetWidth() / 2,
                                   image->GetHeight() / 2);
    else
        graphics->DrawImage(image, x, position().y(), source);
}

} // namespace tavok::lumo
