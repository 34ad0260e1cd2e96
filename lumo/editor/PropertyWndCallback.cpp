/*
 * Gives the property window access to the property sets of the registered managers and tells it
 * what changes. The constructor takes stock of the sets and of how many holders use them; the on_
 * methods then keep sets_ and holder_counts_ current, with or without a window. Sets belong to
 * their managers and are held here as plain pointers, so an entry must go before its set does.
 */
#include "lumo/editor/PropertyWndCallback.h"

#include "lumo/properties/PropertyLock.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/PropertyHolder.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace tavok::lumo
{
namespace
{

std::vector<LumoPropertyManager*> registered_managers()
{
    PropertyManagerRegistry* registry = property_manager_registry();
    return registry ? registry->managers() : std::vector<LumoPropertyManager*>{};
}

// Copies the set's own properties into the set of that name in the manager (created when
// missing): values of properties the target has are overwritten, the others added.
void copy_set(const properties::Properties& source, properties::PropertyManager& manager,
              const std::string& name)
{
    const properties::PropertyHolder holder(manager, name);
    properties::Properties& target = *holder.properties();
    const std::vector<properties::Properties::PropertyPtr> list = source.property_list();
    for (const properties::Properties::PropertyPtr& property : list)
    {
        // An existing property is changed in place, so pointers to it stay good; a missing one is
        // made anew, so the two sets share no property object.
        if (properties::Property* existing = target.find_own(property->name()))
            existing->set_value(property->value());
        else
            target.add_property(std::make_shared<properties::Property>(property->name(), property->value()));
    }
    // Added properties announce nothing; the copy must still reach the file.
    manager.set_modified();
}

} // namespace

PropertyWndCallback::PropertyWndCallback()
{
    for (LumoPropertyManager* manager : registered_managers())
    {
        for (const auto& [name, set] : manager->property_sets())
            sets_.push_back(set.get());
        // Three holders on one set count as 3; a holder without a set is left out.
        for (const properties::PropertyHolder* holder : manager->holders())
            if (holder->properties())
                ++holder_counts_[holder->properties()];
        manager->add_listener(*this);
    }
}

PropertyWndCallback::~PropertyWndCallback()
{
    for (LumoPropertyManager* manager : registered_managers())
        manager->remove_listener(*this);
}

int PropertyWndCallback::properties_count()
{
    return static_cast<int>(sets_.size());
}

properties::Properties* PropertyWndCallback::properties_at(int index)
{
    // Checked before the cast, which would turn -1 into a huge index. An index past the end throws
    // the same exception type from at().
    if (index < 0)
        throw std::out_of_range("property set index " + std::to_string(index));
    return sets_.at(static_cast<size_t>(index));
}

bool PropertyWndCallback::has_holders(properties::Properties* set)
{
    // Works because a set's entry is removed when its count falls to zero.
    return holder_counts_.contains(set);
}

properties::Property* PropertyWndCallback::find_property(const std::string&, const std::string&)
{
    return nullptr;
}

void PropertyWndCallback::set_value(properties::Property* property, const std::string& value)
{
    if (property)
        property->set_value(value);
}

void PropertyWndCallback::copy_properties(const std::string& source_prefix, const std::string& target_prefix)
{
    const std::lock_guard guard(property_mutex());
    const properties::PropertyManager* language = lang_property_manager();
    std::vector<properties::Properties*> sources;
    properties::PropertyManager* target_manager = nullptr;
    // Sources are gathered before anything is copied, because copy_set() can create a set, and
    // on_properties_added() would then append to sets_ during the loop.
    for (properties::Properties* set : sets_)
    {
        if (set->name().starts_with(source_prefix))
            sources.push_back(set);
        if (!target_manager && set->name().starts_with(target_prefix) && set->manager() != language)
            target_manager = set->manager();
    }
    // The target manager is taken from the first set outside the language manager whose name has
    // the target prefix. Without one nothing is copied, language sets included.
    if (!target_manager)
        return;
    for (const properties::Properties* source : sources)
    {
        properties::PropertyManager* manager = source->manager();
        if (manager != language)
            manager = target_manager;
        // With the prefixes Menu and Shop, MenuTitle is copied to ShopTitle. Language sets stay in
        // their own manager.
        if (manager)
            copy_set(*source, *manager, target_prefix + source->name().substr(source_prefix.size()));
    }
}

void PropertyWndCallback::remove_properties(const std::string& name)
{
    const std::lock_guard guard(property_mutex());
    // Forgets the sets first, while their names can still be read; the managers remove them
    // afterwards. The name must match in full, and sets of that name in several managers go
    // together.
    std::erase_if(sets_,
                  [&](const properties::Properties* set)
                  {
                      if (set->name() != name)
                          return false;
                      // The managers unbind the set's holders without telling.
                      holder_counts_.erase(set);
                      return true;
                  });
    for (LumoPropertyManager* manager : registered_managers())
        manager->remove_properties(name);
}

void PropertyWndCallback::save_all()
{
    for (LumoPropertyManager* manager : registered_managers())
        manager->save_if_modified();
}

void PropertyWndCallback::on_properties_added(properties::Properties& set)
{
    sets_.push_back(&set);
    if (window_)
        window_->properties_added(set);
}

void PropertyWndCallback::on_property_changed(properties::Property& property)
{
    if (window_)
        window_->property_changed(property);
}

void PropertyWndCallback::on_holder_added(properties::PropertyHolder& holder)
{
    ++holder_counts_[holder.properties()];
    if (window_)
        window_->holder_added(holder);
}

void PropertyWndCallback::on_holder_removed(properties::PropertyHolder& holder)
{
    const auto found = holder_counts_.find(holder.properties());
    // With one holder left the count falls from 1 to 0 and the entry goes. After
    // remove_properties() there may be no entry left to lower.
    if (found != holder_counts_.end() && --found->second <= 0)
        holder_counts_.erase(found);
    if (window_)
        window_->holder_removed(holder);
}

} // namespace tavok::lumo
