/*
 * Draws the cached image of the line turned by the stored angle, cut to the part the spot's width
 * leaves. Setting an equal angle returns early and so keeps the image.
 */
#include "lumo/text/OrientedString.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

namespace tavok::lumo
{

void OrientedString::set_angle(float angle)
{
    if (angle == this->angle())
        return;
    store_angle(angle);
    refresh();
}

void OrientedString::on_draw(Zest::Graphics* graphics)
{
    Zest::MemoryImage* image = graphics ? rendered() : nullptr;
    if (!image)
        return;
    const Zest::Rect source = source_rect(*image);
    if (source.mWidth > 0)
        graphics->DrawImageRotated(image, position().x(), position().y(), angle(), &source);
}

} // namespace tavok::lumo
