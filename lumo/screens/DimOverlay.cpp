/*
 * Fills a kept rectangle with a kept colour; both setters mark the control dirty, so that a change
 * is drawn.
 */
#include "lumo/screens/DimOverlay.h"

#include "lumo/controls/Control_Impl_.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Graphics.h"

namespace tavok::lumo
{

void DimOverlay::set_color(const Zest::Color& color)
{
    color_ = color;
    impl()->MarkAllDirty();
}

void DimOverlay::set_fill_rect(const Zest::Rect& rect)
{
    fill_rect_ = rect;
    // Only the size goes to the control; the rectangle's offset takes effect in the fill that
    // on_draw makes.
    set_dimensions({rect.mWidth, rect.mHeight});
    impl()->MarkAllDirty();
}

void DimOverlay::on_draw(Zest::Graphics* graphics)
{
    Control::on_draw(graphics);
    graphics->SetDrawMode(Zest::DRAWMODE_NORMAL);
    graphics->SetColor(color_);
    graphics->ClearClipRect();
    graphics->FillRect(fill_rect_);
}

} // namespace tavok::lumo
