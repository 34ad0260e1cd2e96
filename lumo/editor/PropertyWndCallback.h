#pragma once

#include "lumo/editor/PropertyWndInterface.h"
#include "tavok/properties/PropertyManagerEvents.h"

#include <map>
#include <string>
#include <vector>

namespace tavok::lumo
{

// What the program hands to the property window: the application's property sets, the holders
// bound to them, and the edits the window makes. It hears every manager of the registry and
// passes what changes on to the window.
class PropertyWndCallback : public prop_wnd::PropertyWndCallback, public properties::PropertyManagerEvents
{
public:
    // Collects the sets and the holders of every registered manager and listens to each.
    PropertyWndCallback();
    ~PropertyWndCallback() override;
    PropertyWndCallback(const PropertyWndCallback&) = delete;
    PropertyWndCallback& operator=(const PropertyWndCallback&) = delete;

    // The window that hears of changes; null while none is loaded.
    void set_window_interface(prop_wnd::PropertyWndInterface* window) { window_ = window; }
    prop_wnd::PropertyWndInterface* window_interface() const { return window_; }

    int properties_count() override;
    properties::Properties* properties_at(int index) override;
    bool has_holders(properties::Properties* set) override;
    // The program keeps no index of properties: always null.
    properties::Property* find_property(const std::string& set_name, const std::string& name) override;
    void set_value(properties::Property* property, const std::string& value) override;
    void copy_properties(const std::string& source_prefix, const std::string& target_prefix) override;
    void remove_properties(const std::string& name) override;
    void save_all() override;

    void on_properties_added(properties::Properties& set) override;
    void on_property_changed(properties::Property& property) override;
    void on_holder_added(properties::PropertyHolder& holder) override;
    void on_holder_removed(properties::PropertyHolder& holder) override;

private:
    prop_wnd::PropertyWndInterface* window_ = nullptr; // the library's, not owned
    std::vector<properties::Properties*> sets_;        // the managers'
    std::map<const properties::Properties*, int> holder_counts_;
};

} // namespace tavok::lumo
