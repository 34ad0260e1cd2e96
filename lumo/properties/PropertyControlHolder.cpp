/*
 * Links a control to its stored rectangle: the base class first fills in missing values from the
 * control, then the updaters bound here pass stored values and later changes back to it.
 */
#include "lumo/properties/PropertyControlHolder.h"

#include "lumo/controls/Control.h"
#include "tavok/properties/PropertyValueUpdater.h"

namespace tavok::lumo
{

PropertyControlHolder::PropertyControlHolder(Control* control, const std::string& path, bool common)
    : RectanglePropertyHolder(path, control->position(), control->dimensions(), common), control_(control)
{
    // Each updater runs at once, so a value stored earlier places the control now.
    get_point("position", control->position(),
              properties::make_property_updater<const math::Point2<int>&>(
                  [control](const math::Point2<int>& position) { control->set_position(position); }));
    // A control of 0 x 30 without a stored size is itself resized to 50 x 30, because the base has
    // already stored the corrected default.
    get_dimensions("dimensions", control->dimensions(),
                   properties::make_property_updater<const math::Dimensions2<int>&>(
                       [control](const math::Dimensions2<int>& size) { control->set_dimensions(size); }));
}

math::Point2<int> PropertyControlHolder::screen_position()
{
    return control_->absolute_position();
}

bool PropertyControlHolder::is_shown()
{
    return control_->is_visible() && Control::is_on_top_screen(control_);
}

} // namespace tavok::lumo
