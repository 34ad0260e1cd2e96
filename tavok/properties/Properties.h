#pragma once

#include "tavok/properties/Property.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::properties
{

class PropertyHolder;
class PropertyManager;
class PropertyValueUpdaterBase;

// A named set of properties ("root/bugs/ant"). A set may link other sets, whose properties
// it then shows where it lacks its own; changes are announced to the updaters registered
// under a property's name, on this set and on every set that links it.
class Properties
{
public:
    using PropertyPtr = std::shared_ptr<Property>;
    using UpdaterPtr = std::shared_ptr<PropertyValueUpdaterBase>;

    explicit Properties(std::string name);
    ~Properties();

    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    const std::string& name() const { return name_; }
    PropertyManager* manager() const { return manager_; }

    // Own properties in insertion order; property files are written from this list.
    const std::vector<PropertyPtr>& property_list() const { return list_; }

    // The own property of that name, else the first found through the linked sets, in
    // link order and depth first; none when absent.
    Property* find(const std::string& name) const;
    // Only the set's own property of that name.
    Property* find_own(const std::string& name) const;

    // Adds a property whose name the set lacks; no notification.
    void add_property(PropertyPtr property);
    // Drops an own property and every updater registered under its name; no notification.
    void remove_property(const std::string& name);

    // Links the manager's set of that name; returns it, or none when the manager has no
    // such set or the link would close a ring of links.
    Properties* link_properties(const std::string& set_name);
    // Removes the link made under that name and returns the set it named, or none.
    Properties* unlink_properties(const std::string& set_name);

    const std::vector<Properties*>& linked_sets() const { return linked_; }
    const std::vector<Properties*>& back_links() const { return back_links_; }

    // Announces a changed property: to this set's updaters of its name, relinking when it is
    // a link property, then to every set that links this one, and to the manager.
    void on_property_changed(Property& property, const std::string& old_value);

    // Listener registry, used by the property holders.
    void add_updater(const std::string& name, const PropertyHolder* holder, UpdaterPtr updater);
    void remove_updaters(const PropertyHolder* holder);
    size_t updater_count(const std::string& name) const;

private:
    friend class PropertyManager;

    bool reaches(const Properties* target) const;
    void mark_modified();
    void unlink_all();

    using HolderUpdaters = std::map<const PropertyHolder*, std::vector<UpdaterPtr>>;

    PropertyManager* manager_ = nullptr; // maintained by the manager
    std::string name_;
    std::map<std::string, PropertyPtr> by_name_;
    std::vector<PropertyPtr> list_;
    std::vector<Properties*> linked_; // link order
    std::map<std::string, Properties*> links_by_name_;
    std::vector<Properties*> back_links_;
    std::map<std::string, HolderUpdaters> listeners_;
};

} // namespace tavok::properties
