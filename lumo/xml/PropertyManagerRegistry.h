#pragma once

#include "lumo/xml/LumoPropertyManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{

// Ids of the two managers of the application.
inline constexpr const char* common_property_manager_id = "common_property_manager_id";
inline constexpr const char* lang_property_manager_id = "lang_property_manager_id";

// The application's property managers by id.
class PropertyManagerRegistry
{
public:
    PropertyManagerRegistry() = default;
    PropertyManagerRegistry(const PropertyManagerRegistry&) = delete;
    PropertyManagerRegistry& operator=(const PropertyManagerRegistry&) = delete;

    // A new manager opened with the file (none for an empty name), replacing (and so saving
    // and destroying) the one under that id.
    LumoPropertyManager& create_manager(const std::string& id, const std::string& file_name);
    LumoPropertyManager* find_manager(const std::string& id) const;
    // Drops the manager, which saves itself when its rule says so.
    void remove_manager(const std::string& id);
    // Every manager, in the order of their ids.
    std::vector<LumoPropertyManager*> managers() const;

private:
    std::map<std::string, std::shared_ptr<LumoPropertyManager>> managers_;
};

// The process-wide registry, installed by the application while it lives; none otherwise.
PropertyManagerRegistry* property_manager_registry();
void set_property_manager_registry(PropertyManagerRegistry* registry);

// The managers of the registry; none without a registry or such a manager.
LumoPropertyManager* common_property_manager();
LumoPropertyManager* lang_property_manager();
LumoPropertyManager* property_manager(bool common);
LumoPropertyManager* property_manager(const std::string& id);
// Keeps a literal id from choosing the bool form.
inline LumoPropertyManager* property_manager(const char* id)
{
    return property_manager(std::string(id));
}

// Moves a property that sits in the other manager's set of that name into this manager's set
// of the same name (to the common manager when to_common). A value the target already has wins;
// a source set left empty is removed.
void move_property(const std::string& set_name, const std::string& property_name, bool to_common);

} // namespace tavok::lumo
