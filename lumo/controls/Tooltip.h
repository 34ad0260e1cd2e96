#pragma once

#include "lumo/controls/Control.h"
#include "tavok/math/Vector2.h"

namespace tavok::lumo
{

// A control shown as the widget manager's popup while the cursor rests over its owner. The
// anchor offset moves it from the place the input converter computes.
class Tooltip : public Control
{
public:
    using Control::Control;

    const math::Vector2<int>& anchor_offset() const { return anchor_offset_; }
    void set_anchor_offset(const math::Vector2<int>& offset) { anchor_offset_ = offset; }

private:
    math::Vector2<int> anchor_offset_{0, 0};
};

} // namespace tavok::lumo
