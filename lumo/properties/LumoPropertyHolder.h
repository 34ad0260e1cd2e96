#pragma once

#include "lumo/properties/PropertyLock.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"
#include "tavok/properties/PropertyHolder.h"
#include "zest/graphics/Color.h"

#include <memory>
#include <mutex>
#include <string>

namespace tavok::lumo
{

namespace detail
{
// Holds the property lock while the plain holder is built and while it is torn down, which
// happen in the base before and after the engine holder's own code.
class PropertyLockSpan
{
protected:
    PropertyLockSpan() : lock_(property_mutex()) {}
    std::unique_lock<std::recursive_mutex> lock_;
};
} // namespace detail

// A property holder on one of the application's managers, chosen by id. A key found only in
// the other manager's set of the same path moves over on first read, so the language and the
// common files can share paths; points, sizes, vectors and colours are kept in the engine's
// text forms. Without the manager (none created yet) the holder is unbound and answers defaults.
class LumoPropertyHolder : private detail::PropertyLockSpan, public properties::PropertyHolder
{
public:
    // The common manager when common, else the language manager.
    LumoPropertyHolder(const std::string& path, bool common);
    LumoPropertyHolder(const std::string& path, const std::string& manager_id);
    // Keeps a literal id from choosing the bool form.
    LumoPropertyHolder(const std::string& path, const char* manager_id)
        : LumoPropertyHolder(path, std::string(manager_id))
    {
    }
    // A holder of a set that the parent's set names (a style).
    LumoPropertyHolder(PropertyHolder* parent, properties::Properties* set, const std::string& manager_id);
    ~LumoPropertyHolder() override;

    std::string get_value(const std::string& key, const std::string& default_text,
                          const UpdaterPtr& updater = {}) override;

    // Unparsable stored texts give the default; a colour below three numbers is opaque black.
    math::Point2<int> get_point(const std::string& key, const math::Point2<int>& default_value,
                                const UpdaterPtr& updater = {});
    math::Dimensions2<int> get_dimensions(const std::string& key, const math::Dimensions2<int>& default_value,
                                          const UpdaterPtr& updater = {});
    math::Vector2<int> get_vector(const std::string& key, const math::Vector2<int>& default_value,
                                  const UpdaterPtr& updater = {});
    Zest::Color get_color(const std::string& key, const Zest::Color& default_value,
                          const UpdaterPtr& updater = {});

    // A holder of the set that the property key names (created when missing), with this one as
    // parent and the same manager; none when this holder is unbound.
    std::shared_ptr<LumoPropertyHolder> child_holder(const std::string& key, const std::string& default_text);

    const std::string& manager_id() const { return manager_id_; }

private:
    template <class T> T get_pair(const std::string& key, const T& default_value, const UpdaterPtr& updater);

    std::string manager_id_;
};

} // namespace tavok::lumo
