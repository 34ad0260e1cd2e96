/*
 * Keeps property managers by id and reaches them through one process-wide registry pointer. The
 * lookup functions end in find_manager and give null when no registry is installed or the id is
 * unknown. Moving a property works on the managers under the two fixed ids.
 */
#include "lumo/xml/PropertyManagerRegistry.h"

#include "tavok/properties/Properties.h"

namespace tavok::lumo
{
namespace
{

PropertyManagerRegistry* installed_registry = nullptr;

} // namespace

LumoPropertyManager& PropertyManagerRegistry::create_manager(const std::string& id,
                                                             const std::string& file_name)
{
    auto manager = std::make_shared<LumoPropertyManager>();
    manager->open(file_name);
    // Taken before the move empties the pointer. The reference holds until the id is replaced or
    // removed, unless someone else shares the manager.
    LumoPropertyManager& created = *manager;
    managers_[id] = std::move(manager);
    return created;
}

LumoPropertyManager* PropertyManagerRegistry::find_manager(const std::string& id) const
{
    const auto it = managers_.find(id);
    return it == managers_.end() ? nullptr : it->second.get();
}

void PropertyManagerRegistry::remove_manager(const std::string& id)
{
    managers_.erase(id);
}

// The pointers are borrowed; replacing or removing a manager can leave its entry dangling.
std::vector<LumoPropertyManager*> PropertyManagerRegistry::managers() const
{
    std::vector<LumoPropertyManager*> all;
    for (const auto& [id, manager] : managers_)
        all.push_back(manager.get());
    return all;
}

PropertyManagerRegistry* property_manager_registry()
{
    return installed_registry;
}

void set_property_manager_registry(PropertyManagerRegistry* registry)
{
    // The registry is not owned, so its owner must install null or another one before destroying
    // it.
    installed_registry = registry;
}

LumoPropertyManager* property_manager(const std::string& id)
{
    return installed_registry ? installed_registry->find_manager(id) : nullptr;
}

LumoPropertyManager* property_manager(bool common)
{
    return property_manager(std::string(common ? common_property_manager_id : lang_property_manager_id));
}

LumoPropertyManager* common_property_manager()
{
    return property_manager(true);
}

LumoPropertyManager* lang_property_manager()
{
    return property_manager(false);
}

void move_property(const std::string& set_name, const std::string& property_name, bool to_common)
{
    LumoPropertyManager* source = property_manager(!to_common);
    LumoPropertyManager* target = property_manager(to_common);
    if (!source || !target || source == target)
        return;
    properties::Properties* source_set = source->find_properties(set_name);
    const properties::Property* found = source_set ? source_set->find_own(property_name) : nullptr;
    if (!found)
        return;
    // Copied first, because removing the property may destroy the object found points to.
    const std::string value = found->value();
    source_set->remove_property(property_name);
    if (source_set->property_list().empty())
        source->remove_properties(set_name);

    properties::Properties* target_set = target->find_properties(set_name);
    if (!target_set)
        target_set = target->create_properties(set_name);
    // The source has already given up the property, so when the target has one of that name the
    // moved value is dropped.
    if (!target_set->find(property_name))
        target_set->add_property(std::make_shared<properties::Property>(property_name, value));
}

} // namespace tavok::lumo
