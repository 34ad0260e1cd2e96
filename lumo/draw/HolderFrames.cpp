/*
 * Draws the editor's frames around a holder. The three public functions differ only in the colours
 * they hand to draw_frame, which does all the drawing.
 */
#include "lumo/draw/HolderFrames.h"

#include "lumo/properties/RectanglePropertyHolderBase.h"
#include "zest/graphics/Graphics.h"

namespace tavok::lumo
{
namespace
{

// Does nothing when the graphics or the holder is null, so the callers pass both on unchecked.
void draw_frame(Zest::Graphics* g, RectanglePropertyHolderBase* holder, const Zest::Color& fill,
                const Zest::Color& outline)
{
    if (!g || !holder)
        return;
    const math::Point2<int> at = holder->screen_position();
    const math::Dimensions2<int> size = holder->dimensions();
    // Fill and outline share a rectangle one less than the holder each way: 100x40 gives 99x39.
    const Zest::Rect rect(at.x(), at.y(), size.width() - 1, size.height() - 1);
    const Zest::Color previous = g->GetColor();
    g->SetColor(fill);
    // The fill goes first so that it does not tint the outline.
    g->FillRect(rect);
    g->SetColor(outline);
    g->DrawRect(rect);
    g->SetColor(previous);
}

} // namespace

void draw_hovered_holder_frame(Zest::Graphics* g, RectanglePropertyHolderBase* holder)
{
    draw_frame(g, holder, Zest::Color(255, 255, 255, 25), Zest::Color(255, 0, 0));
}

// Has the same red outline as the hovered frame; only the fill tells them apart.
void draw_grabbed_holder_frame(Zest::Graphics* g, RectanglePropertyHolderBase* holder)
{
    draw_frame(g, holder, Zest::Color(255, 255, 155, 25), Zest::Color(255, 0, 0));
}

void draw_selected_holder_frame(Zest::Graphics* g, RectanglePropertyHolderBase* holder)
{
    draw_frame(g, holder, Zest::Color(155, 155, 255, 25), Zest::Color(0, 0, 255));
}

} // namespace tavok::lumo
