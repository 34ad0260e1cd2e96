/*
 * Gives typed access to one property set: the getters turn their default into text, go through
 * get_value and get_property, and parse what comes back. A name the set lacks is created with the
 * default, so reading can change the set. A holder is bound while set_ is not null; the manager
 * clears that pointer when it removes the set, and the getters then return their defaults.
 */
#include "tavok/properties/PropertyHolder.h"

#include "tavok/properties/Properties.h"
#include "tavok/properties/PropertyManager.h"
#include "tavok/properties/PropertyValueUpdaterBase.h"
#include "tavok/properties/TextValue.h"

namespace tavok::properties
{

PropertyHolder::PropertyHolder(PropertyManager& manager, const std::string& set_name)
    : PropertyHolder(&manager, set_name)
{
}

PropertyHolder::PropertyHolder(PropertyManager& manager, PropertyHolder* parent, Properties* set)
    : PropertyHolder(&manager, parent, set)
{
}

PropertyHolder::PropertyHolder(PropertyManager* manager, const std::string& set_name) : manager_(manager)
{
    if (!manager)
        return;
    set_ = manager->find_properties(set_name);
    if (!set_)
        set_ = manager->create_properties(set_name);
    // Registered last, so that listeners told of the holder already see it bound.
    manager->add_holder(*this);
}

PropertyHolder::PropertyHolder(PropertyManager* manager, PropertyHolder* parent, Properties* set)
    : manager_(manager), set_(manager ? set : nullptr), parent_(parent)
{
    if (manager)
        manager->add_holder(*this);
}

PropertyHolder::~PropertyHolder()
{
    // A child's updaters are filed under its parent and go with the parent.
    if (set_ && !parent_)
        set_->remove_updaters(this);
    if (manager_)
        manager_->remove_holder(*this);
}

Property& PropertyHolder::get_property(const std::string& name, const std::string& default_text,
                                       const UpdaterPtr& updater)
{
    Property* property = set_->find(name);
    if (!property)
    {
        auto created = std::make_shared<Property>(name, default_text);
        property = created.get();
        set_->add_property(std::move(created));
    }
    if (parent_ && parent_->set_)
    {
        // The updater is filed under the parent in the parent's set, so that set must know the
        // name too; a property created there gets the default, not the child's text.
        Properties& parent_set = *parent_->set_;
        if (!parent_set.find(name))
            parent_set.add_property(std::make_shared<Property>(name, default_text));
        if (updater)
            parent_set.add_updater(name, parent_, updater);
    }
    else if (updater)
    {
        set_->add_updater(name, this, updater);
    }
    return *property;
}

std::string PropertyHolder::get_value(const std::string& name, const std::string& default_text,
                                      const UpdaterPtr& updater)
{
    if (!set_)
        return default_text;
    // The updater may change the property, so the text is taken before it runs.
    Property& property = get_property(name, default_text, updater);
    std::string value = property.value();
    if (updater)
        updater->update(value);
    return value;
}

int PropertyHolder::get_int(const std::string& name, int default_value, const UpdaterPtr& updater)
{
    if (!set_)
        return default_value;
    // The default takes the same way through text. Text without a number gives 0, not the default:
    // "abc" reads as 0, "12px" as 12.
    return text_to_int(get_value(name, int_to_text(default_value), updater));
}

float PropertyHolder::get_float(const std::string& name, float default_value, const UpdaterPtr& updater)
{
    if (!set_)
        return default_value;
    // Six significant digits survive: a default of 0.1234567 creates "0.123457" and returns that,
    // while an unbound holder returns it unrounded.
    return static_cast<float>(text_to_double(get_value(name, float_to_text(default_value), updater)));
}

bool PropertyHolder::get_bool(const std::string& name, bool default_value, const UpdaterPtr& updater)
{
    if (!set_)
        return default_value;
    // The match is exact: "True" and "1" read as false.
    return get_value(name, default_value ? "true" : "false", updater) == "true";
}

Properties* PropertyHolder::get_linked_properties(const std::string& name, const std::string& default_set)
{
    if (!set_)
        return nullptr;
    const std::string set_name = get_value(name, default_set);
    if (Property* own = set_->find_own(name))
        own->set_link();
    return set_->link_properties(set_name);
}

Properties* PropertyHolder::get_or_create_linked_properties(const std::string& name,
                                                            const std::string& default_set)
{
    if (Properties* linked = get_linked_properties(name, default_set))
        return linked;
    if (!set_)
        return nullptr;
    // The read above went through get_value, which creates a missing property, so find has one to
    // return. manager_ needs no check, as set_ is never set without it.
    const std::string set_name = set_->find(name)->value();
    if (!manager_->find_properties(set_name))
        manager_->create_properties(set_name);
    return get_linked_properties(name, set_name);
}

const std::string& PropertyHolder::properties_name() const
{
    // Static, because the returned reference must outlive the call.
    static const std::string unbound;
    return set_ ? set_->name() : unbound;
}

} // namespace tavok::properties
