#pragma once

#include <string>
#include <vector>

namespace tavok::properties
{
class Properties;
class Property;
class PropertyHolder;
} // namespace tavok::properties

// What the program and the external property window library exchange. The library is optional
// and lives outside the program; only the order of the operations below is relied on.
namespace tavok::prop_wnd
{

// What the window may ask of the program.
class PropertyWndCallback
{
public:
    virtual ~PropertyWndCallback() = default;
    virtual int properties_count() = 0;
    // Throws std::out_of_range outside 0 .. properties_count() - 1.
    virtual properties::Properties* properties_at(int index) = 0;
    virtual bool has_holders(properties::Properties* set) = 0;
    virtual properties::Property* find_property(const std::string& set_name, const std::string& name) = 0;
    virtual void set_value(properties::Property* property, const std::string& value) = 0;
    // Copies every set whose name begins with the source prefix to the target prefix.
    virtual void copy_properties(const std::string& source_prefix, const std::string& target_prefix) = 0;
    virtual void remove_properties(const std::string& name) = 0;
    virtual void save_all() = 0;
};

// The window's side, as the library's entry returns it.
class PropertyWndInterface
{
public:
    // The leading entry of the library's table; the program never destroys the object.
    virtual ~PropertyWndInterface() = default;
    // The callback after loading; null before unloading.
    virtual void set_callback(PropertyWndCallback* callback) = 0;
    virtual void set_properties(const std::vector<properties::Properties*>& sets, int screen_x,
                                int screen_y) = 0;
    // The selected sets; null when none.
    virtual const std::vector<properties::Properties*>* get_selection() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void property_changed(properties::Property& property) = 0;
    virtual void properties_added(properties::Properties& set) = 0;
    virtual void holder_added(properties::PropertyHolder& holder) = 0;
    virtual void holder_removed(properties::PropertyHolder& holder) = 0;
};

// The library's exported entry "property_wnd_interface".
using PropertyWndEntry = PropertyWndInterface* (*)();

inline constexpr const char* library_name = "property_wnd";
inline constexpr const char* entry_name = "property_wnd_interface";

} // namespace tavok::prop_wnd
