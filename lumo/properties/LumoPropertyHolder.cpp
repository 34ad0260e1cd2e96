/*
 * Gives typed access to properties stored as text, under the shared property lock. Every typed
 * getter goes through get_value, which first pulls the key over from the other manager's set and
 * then lets the plain holder read it and take the updater. The lock is already held when the plain
 * holder is built, is released in the constructor body, and is taken again in the destructor body.
 */
#include "lumo/properties/LumoPropertyHolder.h"

#include "lumo/properties/PropertyText.h"
#include "lumo/xml/PropertyManagerRegistry.h"

namespace tavok::lumo
{
namespace
{

const char* manager_id_of(bool common)
{
    return common ? common_property_manager_id : lang_property_manager_id;
}

} // namespace

LumoPropertyHolder::LumoPropertyHolder(const std::string& path, bool common)
    : LumoPropertyHolder(path, std::string(manager_id_of(common)))
{
}

LumoPropertyHolder::LumoPropertyHolder(const std::string& path, const std::string& manager_id)
    : PropertyHolder(property_manager(manager_id), path), manager_id_(manager_id)
{
    // The lock was taken by the first base class, before the plain holder was built. If that
    // building throws, the lock object releases it.
    lock_.unlock();
}

LumoPropertyHolder::LumoPropertyHolder(PropertyHolder* parent, properties::Properties* set,
                                       const std::string& manager_id)
    : PropertyHolder(property_manager(manager_id), parent, set), manager_id_(manager_id)
{
    lock_.unlock();
}

LumoPropertyHolder::~LumoPropertyHolder()
{
    // Bases are destroyed in reverse order, so the plain holder goes while this is held and the
    // lock object then releases it.
    lock_.lock();
}

std::string LumoPropertyHolder::get_value(const std::string& key, const std::string& default_text,
                                          const UpdaterPtr& updater)
{
    // Covers both the move and the read, so no other thread holding this lock can change the sets
    // in between.
    const std::lock_guard guard(property_mutex());
    if (is_bound())
    {
        // The flag names the target: true moves the key to the common manager, false to the
        // language one. Holders on other managers move nothing.
        if (manager_id_ == common_property_manager_id)
            move_property(properties_name(), key, true);
        else if (manager_id_ == lang_property_manager_id)
            move_property(properties_name(), key, false);
    }
    // Moving may have emptied and removed a set of the other manager, never this one's.
    return PropertyHolder::get_value(key, default_text, updater);
}

template <class T>
T LumoPropertyHolder::get_pair(const std::string& key, const T& default_value, const UpdaterPtr& updater)
{
    if (!is_bound())
        return default_value;
    // Starting from the default makes a failed parse harmless: "12; -3" gives (12, -3), while "12"
    // alone gives the default.
    T value = default_value;
    parse_two_numbers(get_value(key, point_to_string(default_value), updater), value);
    return value;
}

math::Point2<int> LumoPropertyHolder::get_point(const std::string& key,
                                                const math::Point2<int>& default_value,
                                                const UpdaterPtr& updater)
{
    return get_pair(key, default_value, updater);
}

math::Dimensions2<int> LumoPropertyHolder::get_dimensions(const std::string& key,
                                                          const math::Dimensions2<int>& default_value,
                                                          const UpdaterPtr& updater)
{
    return get_pair(key, default_value, updater);
}

math::Vector2<int> LumoPropertyHolder::get_vector(const std::string& key,
                                                  const math::Vector2<int>& default_value,
                                                  const UpdaterPtr& updater)
{
    return get_pair(key, default_value, updater);
}

Zest::Color LumoPropertyHolder::get_color(const std::string& key, const Zest::Color& default_value,
                                          const UpdaterPtr& updater)
{
    if (!is_bound())
        return default_value;
    Zest::Color value(0, 0, 0, 255);
    parse_color(get_value(key, color_to_string(default_value), updater), value);
    return value;
}

std::shared_ptr<LumoPropertyHolder> LumoPropertyHolder::child_holder(const std::string& key,
                                                                     const std::string& default_text)
{
    // Held until the child exists, so the set cannot be dropped under this lock before the child
    // refers to it. The child's constructor locks again, which the recursive mutex allows.
    const std::lock_guard guard(property_mutex());
    properties::Properties* set = get_or_create_linked_properties(key, default_text);
    if (!set)
        return nullptr;
    return std::make_shared<LumoPropertyHolder>(this, set, manager_id_);
}

} // namespace tavok::lumo
