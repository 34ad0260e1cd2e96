#pragma once

#include "lumo/editor/PropertyWindow.h"
#include "lumo/editor/PropertyWndInterface.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/system/FakeModules.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/PropertyHolder.h"

#include <string>
#include <vector>

namespace tavok::lumo::test
{

// The external property window as a test plays it: it records what the program tells it and
// reports the selection the test sets.
class FakePropertyWindow : public prop_wnd::PropertyWndInterface
{
public:
    struct Opened
    {
        std::vector<properties::Properties*> sets;
        int x;
        int y;
    };

    void set_callback(prop_wnd::PropertyWndCallback* given) override { callback = given; }
    void set_properties(const std::vector<properties::Properties*>& sets, int x, int y) override
    {
        opened.push_back({sets, x, y});
    }
    const std::vector<properties::Properties*>* get_selection() override { return &selection; }
    void show() override { events.push_back("show"); }
    void hide() override { events.push_back("hide"); }
    void property_changed(properties::Property& property) override
    {
        events.push_back("changed " + property.name() + " = " + property.value());
    }
    void properties_added(properties::Properties& set) override { events.push_back("added " + set.name()); }
    void holder_added(properties::PropertyHolder& holder) override
    {
        events.push_back("holder+ " + holder.properties_name());
    }
    void holder_removed(properties::PropertyHolder& holder) override
    {
        events.push_back("holder- " + holder.properties_name());
    }

    prop_wnd::PropertyWndCallback* callback = nullptr;
    std::vector<properties::Properties*> selection;
    std::vector<Opened> opened;
    std::vector<std::string> events;
};

// Installs a module loader whose "property_wnd" library hands out the window (or, with none
// given, a loader without the library); the bridge is released before and after.
class PropertyWindowLibrary
{
public:
    explicit PropertyWindowLibrary(FakePropertyWindow* window)
    {
        installed = window;
        if (window)
            modules.libraries[prop_wnd::library_name][prop_wnd::entry_name] =
                reinterpret_cast<platform::ModuleEntry>(&entry);
        PropertyWindow::release();
        platform::set_modules(&modules);
    }
    ~PropertyWindowLibrary()
    {
        PropertyWindow::release();
        platform::set_modules(nullptr);
        installed = nullptr;
    }
    PropertyWindowLibrary(const PropertyWindowLibrary&) = delete;
    PropertyWindowLibrary& operator=(const PropertyWindowLibrary&) = delete;

    platform::FakeModuleLoader modules;

private:
    static prop_wnd::PropertyWndInterface* entry() { return installed; }
    static inline FakePropertyWindow* installed = nullptr;
};

} // namespace tavok::lumo::test
