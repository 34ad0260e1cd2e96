/*
 * Fills one rectangle with one colour; both setters mark the control dirty so that the new look
 * gets drawn.
 */
#include "lumo/statics/StaticFillRect.h"

#include "lumo/controls/Control_Impl_.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Graphics.h"

namespace tavok::lumo
{

StaticFillRect::StaticFillRect(const std::string& properties_path) : BasicStatic(properties_path) {}

StaticFillRect::StaticFillRect(Control* parent) : BasicStatic(parent, "") {}

StaticFillRect::StaticFillRect(Control* parent, const std::string& properties_path)
    : BasicStatic(parent, properties_path)
{
}

void StaticFillRect::set_color(const Zest::Color& color)
{
    color_ = color;
    // A see-through fill is drawn over what lies under it: that is drawn again with it.
    impl()->mHasAlpha = color.GetAlpha() < 255;
    impl()->MarkAllDirty();
}

void StaticFillRect::set_fill_rect(const Zest::Rect& rect)
{
    rect_ = rect;
    // Passes on the size alone: the rectangle's x and y affect just where on_draw() fills.
    set_dimensions({rect.mWidth, rect.mHeight});
    impl()->MarkAllDirty();
}

void StaticFillRect::on_draw(Zest::Graphics* graphics)
{
    BasicStatic::on_draw(graphics);
    graphics->SetDrawMode(Zest::DRAWMODE_NORMAL);
    graphics->SetColor(color_);
    // Without this the fill would be cut to the current clip, and the rectangle may reach beyond
    // the control.
    graphics->ClearClipRect();
    graphics->FillRect(rect_);
}

} // namespace tavok::lumo
