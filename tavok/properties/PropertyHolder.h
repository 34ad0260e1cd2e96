#pragma once

#include <memory>
#include <string>

namespace tavok::properties
{

class Properties;
class Property;
class PropertyManager;
class PropertyValueUpdaterBase;

// Reads the values of one property set by name, creating missing ones with their defaults,
// and registers updaters that follow later changes.
class PropertyHolder
{
public:
    using UpdaterPtr = std::shared_ptr<PropertyValueUpdaterBase>;

    // Binds to the manager's set of that name, creating an empty one when it is missing.
    PropertyHolder(PropertyManager& manager, const std::string& set_name);
    // Binds to a given set (one that the parent's set links); updaters go to the parent.
    PropertyHolder(PropertyManager& manager, PropertyHolder* parent, Properties* set);
    // As above, but without a manager (none created yet) the holder stays unbound.
    PropertyHolder(PropertyManager* manager, const std::string& set_name);
    PropertyHolder(PropertyManager* manager, PropertyHolder* parent, Properties* set);
    // Drops this holder's updaters (unless it has a parent) and leaves the manager.
    virtual ~PropertyHolder();

    PropertyHolder(const PropertyHolder&) = delete;
    PropertyHolder& operator=(const PropertyHolder&) = delete;

    // The property's text; the default on an unbound holder. A given updater is called at
    // once with the text and again after every later change.
    virtual std::string get_value(const std::string& name, const std::string& default_text,
                                  const UpdaterPtr& updater = {});

    // Finds or creates the property and registers the updater; the holder must be bound.
    Property& get_property(const std::string& name, const std::string& default_text,
                           const UpdaterPtr& updater = {});

    int get_int(const std::string& name, int default_value, const UpdaterPtr& updater = {});
    float get_float(const std::string& name, float default_value, const UpdaterPtr& updater = {});
    bool get_bool(const std::string& name, bool default_value, const UpdaterPtr& updater = {});

    // The set named by the property's text, linked to the bound set; none when the
    // manager has no such set or the holder is unbound.
    Properties* get_linked_properties(const std::string& name, const std::string& default_set);
    // As above, creating an empty set of that name when the manager lacks it.
    Properties* get_or_create_linked_properties(const std::string& name, const std::string& default_set);

    // The bound set's name; empty when unbound.
    const std::string& properties_name() const;

    PropertyManager* manager() const { return manager_; }
    Properties* properties() const { return set_; }
    PropertyHolder* parent() const { return parent_; }
    bool is_bound() const { return set_ != nullptr; }

private:
    friend class PropertyManager;

    PropertyManager* manager_;  // cleared only when the manager goes first
    Properties* set_ = nullptr; // cleared when the manager removes the set
    PropertyHolder* parent_ = nullptr;
};

} // namespace tavok::properties
