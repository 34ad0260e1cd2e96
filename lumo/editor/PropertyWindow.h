#pragma once

#include "tavok/math/Point2.h"

#include <memory>
#include <vector>

namespace tavok::properties
{
class Properties;
}

namespace tavok::prop_wnd
{
class PropertyWndInterface;
}

namespace tavok::lumo
{

class PropertyWndCallback;

// The bridge to the optional external property window, a library of its own that the program
// runs without. The library is looked for once, at the first operation; without it every
// operation does nothing and the window stays hidden. This platform has no such library.
class PropertyWindow
{
public:
    // The bridge, made on first use.
    static PropertyWindow& instance();
    // Destroys the bridge, unloading the library; the next instance makes a new one.
    static void release();

    PropertyWindow();
    ~PropertyWindow();
    PropertyWindow(const PropertyWindow&) = delete;
    PropertyWindow& operator=(const PropertyWindow&) = delete;

    // Appends the sets the window reports as selected; true when it appended any.
    bool get_selection(std::vector<properties::Properties*>& selection);
    void show();
    void hide();
    bool is_shown() const { return shown_; }
    // Opens the set in the window at the screen point, with the other main manager's set of
    // the same name beside it when there is one.
    void set_properties(properties::Properties* set, const math::Point2<int>& screen_point);
    bool is_available();

    PropertyWndCallback& callback() { return *callback_; }

private:
    void load_library();
    void unload_library();
    // Asked of the library's entry each time: the library may answer null.
    prop_wnd::PropertyWndInterface* window();

    std::unique_ptr<PropertyWndCallback> callback_;
    void* library_ = nullptr;
    prop_wnd::PropertyWndInterface* (*entry_)() = nullptr;
    bool shown_ = false;
    bool load_attempted_ = false;
};

} // namespace tavok::lumo
