/*
 * Implements property sets that form a ring-free graph of links. Lookups run down the links from a
 * set to those it shows, while changes run up the back links to the sets that show it. Each link
 * is stored three times, in the linker's list and name map and in the linked set's back links, and
 * these must change together. Changing a link property's value swaps the link and then announces
 * the newly linked set's properties.
 */
#include "tavok/properties/Properties.h"

#include "tavok/properties/PropertyManager.h"
#include "tavok/properties/PropertyValueUpdaterBase.h"

#include <algorithm>
#include <utility>

namespace tavok::properties
{
namespace
{

void erase_one(std::vector<Properties*>& sets, const Properties* set)
{
    const auto it = std::find(sets.begin(), sets.end(), set);
    if (it != sets.end())
        sets.erase(it);
}

} // namespace

Properties::Properties(std::string name) : name_(std::move(name)) {}

Properties::~Properties()
{
    // A set that goes while others still share its neighbours leaves no dangling links.
    unlink_all();
    // Properties are shared and may outlive the set, so their pointer back to it is cleared.
    for (const PropertyPtr& property : list_)
        property->owner_ = nullptr;
}

Property* Properties::find_own(const std::string& name) const
{
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

Property* Properties::find(const std::string& name) const
{
    if (Property* own = find_own(name))
        return own;
    for (const Properties* linked : linked_)
    {
        if (Property* found = linked->find(name))
            return found;
    }
    return nullptr;
}

void Properties::add_property(PropertyPtr property)
{
    property->owner_ = this;
    // The map takes its copy first, because the next line moves the pointer away.
    by_name_[property->name()] = property;
    list_.push_back(std::move(property));
    mark_modified();
}

void Properties::remove_property(const std::string& name)
{
    const auto it = by_name_.find(name);
    if (it == by_name_.end())
        return;
    // This copy keeps the property alive once the map and the list have dropped it, so that its
    // owner can still be cleared.
    const PropertyPtr property = it->second;
    by_name_.erase(it);
    list_.erase(std::find(list_.begin(), list_.end(), property));
    property->owner_ = nullptr;
    listeners_.erase(name);
    mark_modified();
}

// Tells whether target is this set or lies anywhere below it. If A links B and B asks to link A, A
// reaches B and the link is refused; a set linking itself is refused the same way.
bool Properties::reaches(const Properties* target) const
{
    if (this == target)
        return true;
    return std::any_of(linked_.begin(), linked_.end(),
                       [target](const Properties* linked) { return linked->reaches(target); });
}

Properties* Properties::link_properties(const std::string& set_name)
{
    if (const auto it = links_by_name_.find(set_name); it != links_by_name_.end())
        return it->second;
    Properties* other = manager_ ? manager_->find_properties(set_name) : nullptr;
    // Links stay free of rings so that lookups and changes always end.
    if (!other || other->reaches(this))
        return nullptr;
    linked_.push_back(other);
    links_by_name_[set_name] = other;
    other->back_links_.push_back(this);
    return other;
}

Properties* Properties::unlink_properties(const std::string& set_name)
{
    const auto it = links_by_name_.find(set_name);
    if (it == links_by_name_.end())
        return nullptr;
    // Read before the erase, which may also destroy set_name: unlink_all passes the map's own key,
    // so the name must not be used afterwards.
    Properties* other = it->second;
    links_by_name_.erase(it);
    erase_one(linked_, other);
    erase_one(other->back_links_, this);
    return other;
}

void Properties::unlink_all()
{
    while (!back_links_.empty())
    {
        Properties* linker = back_links_.front();
        // The link is filed under a name in the linker's map, so it has to be removed from that
        // side. Each pass takes one entry off back_links_, which ends the loop.
        const auto named = std::find_if(linker->links_by_name_.begin(), linker->links_by_name_.end(),
                                        [this](const auto& entry) { return entry.second == this; });
        linker->unlink_properties(named->first);
    }
    while (!links_by_name_.empty())
        unlink_properties(links_by_name_.begin()->first);
}

void Properties::on_property_changed(Property& property, const std::string& old_value)
{
    // Copies, because an updater may register or drop listeners and links while it runs.
    if (const auto entry = listeners_.find(property.name()); entry != listeners_.end())
    {
        const HolderUpdaters holders = entry->second;
        for (const auto& [holder, updaters] : holders)
        {
            for (const UpdaterPtr& updater : updaters)
                updater->update(property.value());
        }
    }

    // Only the owner relinks; the sets above hear of the new set through their links.
    if (property.is_link() && property.owner() == this)
    {
        // For a link property the values are set names, so the old value identifies the link to
        // drop.
        unlink_properties(old_value);
        if (Properties* linked = link_properties(property.value()))
        {
            // The link already exists here, so announcing on the linked set reaches this set's
            // updaters through its back links. The values themselves did not change, hence the
            // current value is passed as the old one.
            const std::vector<PropertyPtr> announced = linked->list_;
            for (const PropertyPtr& each : announced)
                linked->on_property_changed(*each, each->value());
        }
    }

    const std::vector<Properties*> linkers = back_links_;
    for (Properties* linker : linkers)
        linker->on_property_changed(property, old_value);

    // Linkers run this same method, so with one linker under the same manager the manager is told
    // twice of one change.
    if (manager_)
        manager_->on_property_changed(property);
}

// The name need not belong to an own property, since changes in linked sets arrive here under
// their names too.
void Properties::add_updater(const std::string& name, const PropertyHolder* holder, UpdaterPtr updater)
{
    listeners_[name][holder].push_back(std::move(updater));
}

void Properties::remove_updaters(const PropertyHolder* holder)
{
    for (auto it = listeners_.begin(); it != listeners_.end();)
    {
        it->second.erase(holder);
        // Names left without holders are dropped, and erase supplies the next valid iterator.
        it = it->second.empty() ? listeners_.erase(it) : std::next(it);
    }
}

size_t Properties::updater_count(const std::string& name) const
{
    const auto entry = listeners_.find(name);
    if (entry == listeners_.end())
        return 0;
    size_t count = 0;
    for (const auto& [holder, updaters] : entry->second)
        count += updaters.size();
    return count;
}

void Properties::mark_modified()
{
    if (manager_)
        manager_->set_modified();
}

} // namespace tavok::properties
