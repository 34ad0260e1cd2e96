/*
 * Connects the program to a property window library loaded at run time. The operations first call
 * load_library(), then ask window() for the interface and fall back when it is null. The callback
 * object is made with the bridge and works the other way, giving the library access to the
 * property sets. Both sides are joined after loading and parted before the library is unloaded.
 */
#include "lumo/editor/PropertyWindow.h"

#include "lumo/editor/PropertyWndCallback.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/system/Modules.h"
#include "tavok/log/LogChannel.h"
#include "tavok/properties/Properties.h"

#include <ostream>

namespace tavok::lumo
{
namespace
{
std::unique_ptr<PropertyWindow>& bridge()
{
    // Held by pointer so that release() can destroy the bridge before the program ends and
    // instance() can build another.
    static std::unique_ptr<PropertyWindow> window;
    return window;
}
} // namespace

PropertyWindow& PropertyWindow::instance()
{
    if (!bridge())
        bridge() = std::make_unique<PropertyWindow>();
    return *bridge();
}

void PropertyWindow::release()
{
    bridge().reset();
}

PropertyWindow::PropertyWindow() : callback_(std::make_unique<PropertyWndCallback>()) {}

PropertyWindow::~PropertyWindow()
{
    unload_library();
}

void PropertyWindow::load_library()
{
    if (load_attempted_)
        return;
    // Set before the attempt, so that a missing library is not looked for again.
    load_attempted_ = true;
    platform::ModuleLoader& modules = platform::modules();
    library_ = modules.load(prop_wnd::library_name);
    if (!library_)
        return;
    entry_ = reinterpret_cast<prop_wnd::PropertyWndEntry>(modules.entry(library_, prop_wnd::entry_name));
    if (prop_wnd::PropertyWndInterface* interface = window())
    {
        interface->set_callback(callback_.get());
        callback_->set_window_interface(interface);
    }
}

void PropertyWindow::unload_library()
{
    if (!library_)
        return;
    // The links go before the code does: the callback stops forwarding, the window drops the
    // callback, and entry_ must not outlive the library it points into.
    callback_->set_window_interface(nullptr);
    if (prop_wnd::PropertyWndInterface* interface = window())
        interface->set_callback(nullptr);
    platform::modules().unload(library_);
    library_ = nullptr;
    entry_ = nullptr;
}

prop_wnd::PropertyWndInterface* PropertyWindow::window()
{
    return entry_ ? entry_() : nullptr;
}

bool PropertyWindow::is_available()
{
    load_library();
    return window() != nullptr;
}

bool PropertyWindow::get_selection(std::vector<properties::Properties*>& selection)
{
    load_library();
    prop_wnd::PropertyWndInterface* interface = window();
    const std::vector<properties::Properties*>* selected = interface ? interface->get_selection() : nullptr;
    if (!selected || selected->empty())
        return false;
    selection.insert(selection.end(), selected->begin(), selected->end());
    return true;
}

void PropertyWindow::show()
{
    load_library();
    prop_wnd::PropertyWndInterface* interface = window();
    if (!interface)
    {
        default_warning_log.line_named("PropertyWindow")
            << "The property window is not available on this platform" << std::endl;
        return;
    }
    shown_ = true;
    interface->show();
}

void PropertyWindow::hide()
{
    load_library();
    if (prop_wnd::PropertyWndInterface* interface = window())
    {
        shown_ = false;
        interface->hide();
    }
}

void PropertyWindow::set_properties(properties::Properties* set, const math::Point2<int>& screen_point)
{
    load_library();
    prop_wnd::PropertyWndInterface* interface = window();
    if (!interface || !set)
        return;
    std::vector<properties::Properties*> sets{set};
    const properties::PropertyManager* common = common_property_manager();
    // A set of the common manager is paired with its namesake in the language manager, any other
    // set with the one in the common manager. The window gets the chosen set first and the twin
    // second.
    const properties::PropertyManager* other =
        set->manager() == common ? lang_property_manager() : common_property_manager();
    if (other)
        if (properties::Properties* twin = other->find_properties(set->name()); twin && twin != set)
            sets.push_back(twin);
    interface->set_properties(sets, screen_point.x(), screen_point.y());
}

} // namespace tavok::lumo
