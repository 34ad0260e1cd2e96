#pragma once

#include "lumo/properties/RectanglePropertyHolderBase.h"

namespace tavok::lumo
{

class Control;

// Shows a control's rectangle to the visual editor: the editor reads the control's geometry and
// writes its edits into the "position" and "dimensions" properties, which the control binds.
class ControlPropertyHolder : public RectanglePropertyHolderBase
{
public:
    ControlPropertyHolder(Control& control, const std::string& path);
    ~ControlPropertyHolder() override;

    math::Point2<int> position() override;
    math::Dimensions2<int> dimensions() override;
    // Writing the property moves or sizes the control through its binding.
    void set_position(const math::Point2<int>& position) override;
    void set_dimensions(const math::Dimensions2<int>& dimensions) override;
    math::Point2<int> screen_position() override;
    bool is_shown() override;

private:
    Control& control_;
};

} // namespace tavok::lumo
