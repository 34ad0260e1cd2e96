/*
 * Draws a second picture over a medal while it is hovered. Mouse events only change the hovered
 * flag through set_hovered, and on_draw reads it.
 */
#include "sunvale/medals/MedalStaticImage.h"

#include "zest/graphics/Graphics.h"

namespace tavok::sunvale
{

// The cast picks the base constructor that takes a control.
MedalStaticImage::MedalStaticImage() : StaticImage(static_cast<lumo::Control*>(nullptr)) {}

void MedalStaticImage::on_draw(Zest::Graphics* graphics)
{
    StaticImage::on_draw(graphics);
    if (hovered_ && hover_image_)
        graphics->DrawImage(hover_image_, 0, 0);
}

void MedalStaticImage::on_mouse_enter()
{
    StaticImage::on_mouse_enter();
    set_hovered(true);
}

void MedalStaticImage::on_mouse_leave()
{
    StaticImage::on_mouse_leave();
    set_hovered(false);
}

void MedalStaticImage::on_mouse_move(int x, int y)
{
    StaticImage::on_mouse_move(x, y);
    // The hit mask decides: only the picture's opaque pixels count. The point is the control's own.
    const math::Point2<int> origin = absolute_position();
    // The hit test takes absolute coordinates: with the control at (100, 50), the point (5, 7) is
    // tested as (105, 57).
    set_hovered(hit_test({origin.x() + x, origin.y() + y}));
}

void MedalStaticImage::set_hovered(bool hovered)
{
    // Moves that change nothing cause no redraw.
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    mark_dirty();
}

} // namespace tavok::sunvale
