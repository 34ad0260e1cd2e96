#include "lumo/properties/ControlPropertyHolder.h"

#include "lumo/controls/Control.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/PropertyText.h"
#include "tavok/properties/Property.h"

namespace tavok::lumo
{

ControlPropertyHolder::ControlPropertyHolder(Control& control, const std::string& path)
    : RectanglePropertyHolderBase(path, false), control_(control)
{
    if (LumoVisualHoldersManager* editor = LumoVisualHoldersManager::instance())
        editor->register_holder(this);
}

ControlPropertyHolder::~ControlPropertyHolder()
{
    if (LumoVisualHoldersManager* editor = LumoVisualHoldersManager::instance())
        editor->unregister_holder(this);
}

math::Point2<int> ControlPropertyHolder::position()
{
    return control_.position();
}

math::Dimensions2<int> ControlPropertyHolder::dimensions()
{
    return control_.dimensions();
}

void ControlPropertyHolder::set_position(const math::Point2<int>& position)
{
    if (is_bound())
        get_property("position", point_to_string(position)).set_value(point_to_string(position));
    else
        control_.set_position(position);
}

void ControlPropertyHolder::set_dimensions(const math::Dimensions2<int>& dimensions)
{
    if (is_bound())
        get_property("dimensions", point_to_string(dimensions)).set_value(point_to_string(dimensions));
    else
        control_.set_dimensions(dimensions);
}

math::Point2<int> ControlPropertyHolder::screen_position()
{
    return control_.absolute_position();
}

bool ControlPropertyHolder::is_shown()
{
    return control_.is_visible();
}

} // namespace tavok::lumo
