#pragma once

#include "lumo/properties/RectanglePropertyHolder.h"

#include <string>

namespace tavok::lumo
{

class Control;

// Ties a control's rectangle to the "position" and "dimensions" properties of a set in the
// common or the language manager: stored values and later edits move and resize the control.
class PropertyControlHolder : public RectanglePropertyHolder
{
public:
    // The control's current rectangle gives the defaults (a size below 1 becomes 50). The control
    // must outlive the holder.
    PropertyControlHolder(Control* control, const std::string& path, bool common);
    // A literal manager id would otherwise choose the common manager.
    PropertyControlHolder(Control* control, const std::string& path, const char* manager_id) = delete;

    math::Point2<int> screen_position() override;
    bool is_shown() override;

private:
    Control* control_;
};

} // namespace tavok::lumo
