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
    // Bound to the set of the path in the language manager, or in the named one.
    ControlPropertyHolder(Control& control, const std::string& path);
    ControlPropertyHolder(Control& control, const std::string& path, const std::string& manager_id);
    ~ControlPropertyHolder() override;

    // The stored "position"; the control's own while the set has none.
    math::Point2<int> position() override;
    // The control's real size, whatever "dimensions" holds.
    math::Dimensions2<int> dimensions() override;
    // Writing the property moves or sizes the control through its binding.
    void set_position(const math::Point2<int>& position) override;
    void set_dimensions(const math::Dimensions2<int>& dimensions) override;
    math::Point2<int> screen_position() override;
    // Only image-based controls, visible on the top screen, can be picked.
    bool is_shown() override;

private:
    Control& control_;
};

} // namespace tavok::lumo
