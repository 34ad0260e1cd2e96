#pragma once

#include "lumo/statics/BasicStatic.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Rect.h"

namespace tavok::lumo
{

// A rectangle filled with one colour, not clipped to the control; screens dim what lies under
// a modal screen with one.
class StaticFillRect : public BasicStatic
{
public:
    explicit StaticFillRect(const std::string& properties_path);
    explicit StaticFillRect(Control* parent);
    StaticFillRect(Control* parent, const std::string& properties_path);

    void set_color(const Zest::Color& color);
    const Zest::Color& color() const { return color_; }
    // In the control's drawing coordinates; the control takes its size.
    void set_fill_rect(const Zest::Rect& rect);
    const Zest::Rect& fill_rect() const { return rect_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    Zest::Color color_{0, 0, 0, 255};
    Zest::Rect rect_{0, 0, 0, 0};
};

} // namespace tavok::lumo
