#pragma once

namespace tavok::properties
{

class Properties;
class Property;
class PropertyHolder;

// What the run-time property editor hears of a manager; every operation is optional.
class PropertyManagerEvents
{
public:
    virtual ~PropertyManagerEvents() = default;
    virtual void on_properties_added(Properties& /*set*/) {}
    virtual void on_property_changed(Property& /*property*/) {}
    virtual void on_holder_added(PropertyHolder& /*holder*/) {}
    virtual void on_holder_removed(PropertyHolder& /*holder*/) {}
};

} // namespace tavok::properties
