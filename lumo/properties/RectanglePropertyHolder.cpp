/*
 * Keeps a rectangle purely as two properties, with no object behind it. Each constructor chooses
 * defaults and passes them to init_rectangle, which registers the holder with the editor, if there
 * is one, and reads both properties once so that missing ones are filled in. Later reads and
 * writes go through the property set each time, and derived holders attach real objects to it.
 */
#include "lumo/properties/RectanglePropertyHolder.h"

#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/PropertyText.h"
#include "tavok/properties/Property.h"

namespace tavok::lumo
{
namespace
{
// Used both for a size that was not given and for a single side that is too small.
constexpr int default_side = 50;
const math::Dimensions2<int> default_dimensions(default_side, default_side);
} // namespace

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& path, bool common)
    : RectanglePropertyHolderBase(path, common)
{
    init_rectangle({0, 0}, default_dimensions);
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& path, const std::string& manager_id)
    : RectanglePropertyHolderBase(path, manager_id)
{
    init_rectangle({0, 0}, default_dimensions);
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& path, const math::Point2<int>& position,
                                                 const math::Dimensions2<int>& dimensions, bool common)
    : RectanglePropertyHolderBase(path, common)
{
    init_rectangle(position, grabbable(dimensions));
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& path, const math::Point2<int>& position,
                                                 const math::Dimensions2<int>& dimensions,
                                                 const std::string& manager_id)
    : RectanglePropertyHolderBase(path, manager_id)
{
    init_rectangle(position, grabbable(dimensions));
}

RectanglePropertyHolder::RectanglePropertyHolder(ExactDefaults, const std::string& path,
                                                 const math::Point2<int>& position,
                                                 const math::Dimensions2<int>& dimensions,
                                                 const std::string& manager_id)
    : RectanglePropertyHolderBase(path, manager_id)
{
    // Skips grabbable, so a side of 0 or less is stored as it stands.
    init_rectangle(position, dimensions);
}

RectanglePropertyHolder::~RectanglePropertyHolder()
{
    // Runs before the property holder underneath is torn down, while its set can still be reached.
    if (LumoVisualHoldersManager* editor = LumoVisualHoldersManager::instance())
        editor->unregister_holder(this);
}

math::Dimensions2<int> RectanglePropertyHolder::grabbable(const math::Dimensions2<int>& dimensions)
{
    // Each side is judged alone: 0 x 30 becomes 50 x 30, and 1 x 1 stays as it is.
    return {dimensions.width() < 1 ? default_side : dimensions.width(),
            dimensions.height() < 1 ? default_side : dimensions.height()};
}

void RectanglePropertyHolder::init_rectangle(const math::Point2<int>& position,
                                             const math::Dimensions2<int>& dimensions)
{
    if (LumoVisualHoldersManager* editor = LumoVisualHoldersManager::instance())
        editor->register_holder(this);
    // The results are dropped; the calls are made for their defaults, and values already stored
    // are kept.
    get_point("position", position);
    get_dimensions("dimensions", dimensions);
}

math::Point2<int> RectanglePropertyHolder::position()
{
    // The fallback is the origin, not the constructor's position; it answers when the holder is
    // unbound or the text holds fewer than two numbers.
    return get_point("position", {0, 0});
}

math::Dimensions2<int> RectanglePropertyHolder::dimensions()
{
    return get_dimensions("dimensions", default_dimensions);
}

void RectanglePropertyHolder::set_position(const math::Point2<int>& position)
{
    // An unbound holder has nowhere to keep the value, so the edit is dropped.
    if (is_bound())
        get_property("position", point_to_string(position)).set_value(point_to_string(position));
}

void RectanglePropertyHolder::set_dimensions(const math::Dimensions2<int>& dimensions)
{
    if (is_bound())
        get_property("dimensions", point_to_string(dimensions)).set_value(point_to_string(dimensions));
}

} // namespace tavok::lumo
