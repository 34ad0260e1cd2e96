/*
 * Lets the visual editor read and change a control's rectangle through a property set. The holder
 * registers itself with the editor's manager while it lives. Position reads prefer the stored
 * text, while size and screen position come straight from the control; edits go to the properties
 * when the holder is bound and directly to the control when it is not.
 */
#include "lumo/properties/ControlPropertyHolder.h"

#include "lumo/controls/Control.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/PropertyText.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"

namespace tavok::lumo
{

ControlPropertyHolder::ControlPropertyHolder(Control& control, const std::string& path)
    : ControlPropertyHolder(control, path, lang_property_manager_id)
{
}

ControlPropertyHolder::ControlPropertyHolder(Control& control, const std::string& path,
                                             const std::string& manager_id)
    : RectanglePropertyHolderBase(path, manager_id), control_(control)
{
    // There may be no editor manager; the holder then works without being registered.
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
    math::Point2<int> stored = control_.position();
    // Text with fewer than two numbers leaves the control's own position in place, as does a
    // missing set or property.
    if (const properties::Properties* set = properties())
        if (const properties::Property* property = set->find("position"))
            parse_point(property->value(), stored);
    return stored;
}

math::Dimensions2<int> ControlPropertyHolder::dimensions()
{
    return control_.dimensions();
}

void ControlPropertyHolder::set_position(const math::Point2<int>& position)
{
    // The same text serves as the default and as the new value, so the result is the same whether
    // or not the property was there before.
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
    // The editor frames only what the player sees: controls of the top screen.
    return control_.is_image_based() && control_.is_visible() && Control::is_on_top_screen(&control_);
}

} // namespace tavok::lumo
