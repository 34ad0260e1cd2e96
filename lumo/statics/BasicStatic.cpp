/*
 * Lets a control switch its pointer input on or off through the widget flag changes it holds.
 */
#include "lumo/statics/BasicStatic.h"

#include "lumo/controls/Control_Impl_.h"
#include "zest/widget/WidgetFlags.h"

namespace tavok::lumo
{

BasicStatic::BasicStatic() = default;

BasicStatic::BasicStatic(Control* parent, const std::string& properties_path)
    : Control(parent, properties_path)
{
}

BasicStatic::BasicStatic(const std::string& properties_path) : Control(properties_path) {}

// Writes both halves of the change each time, so a call fully replaces the one before and the flag
// is not added and removed at once.
void BasicStatic::set_mouse_transparent(bool transparent)
{
    Zest::FlagChange& change = impl()->mWidgetFlagsMod;
    if (transparent)
    {
        change.remove = Zest::WidgetFlag_AllowMouse;
        change.add = 0;
    }
    else
    {
        change.add = Zest::WidgetFlag_AllowMouse;
        change.remove = 0;
    }
}

} // namespace tavok::lumo
