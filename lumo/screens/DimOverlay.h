#pragma once

#include "lumo/controls/Control.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Rect.h"

namespace tavok::lumo
{

// The full-screen filled rectangle that dims what lies under a modal screen. Its fill is not
// clipped to the control.
class DimOverlay : public Control
{
public:
    DimOverlay() = default;

    void set_color(const Zest::Color& color);
    const Zest::Color& color() const { return color_; }
    // Sizes the control to the rectangle, given in the control's drawing coordinates.
    void set_fill_rect(const Zest::Rect& rect);

    void on_draw(Zest::Graphics* graphics) override;

private:
    Zest::Color color_;
    Zest::Rect fill_rect_;
};

} // namespace tavok::lumo
