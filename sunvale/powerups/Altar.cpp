/*
 * Drops one present, drawn at random from the names its level lists, onto the farm.
 * load_level_values takes the names and both parts of the drop point from the level's properties,
 * along with updaters that write a new value into the same fields. On a use, act picks a name and
 * hands it to the farm with the point, so the fields must be loaded by then.
 */
#include "sunvale/powerups/Altar.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/NameList.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/random/Random.h"

namespace tavok::sunvale
{

Altar::Altar(Farm* farm) : PowerUpObject(farm, "altar") {}

void Altar::load_level_values()
{
    lumo::LumoPropertyHolder* level = level_properties();
    if (!level || !level->is_bound())
        return;
    items_ = level->get_value("items", "",
                              properties::make_property_updater<const std::string&>(
                                  [this](const std::string& value) { items_ = value; }));
    drop_offset_ = level->get_vector("drop_offset", drop_offset_,
                                     properties::make_property_updater<const math::Vector2<int>&>(
                                         [this](const math::Vector2<int>& value) { drop_offset_ = value; }));
    drop_position_ =
        level->get_point("position", drop_position_,
                         properties::make_property_updater<const math::Point2<int>&>(
                             [this](const math::Point2<int>& value) { drop_position_ = value; }));
}

std::string Altar::pick_item() const
{
    // At level 0 the name is empty whatever the list holds, and act still passes it on to the
    // farm.
    if (level() == 0)
        return {};
    const std::vector<std::string> names = split_name_list(items_);
    if (names.empty())
        return {};
    // The unsigned cast keeps the remainder a valid index: with 3 names, a draw of 7 gives index
    // 1.
    return names[static_cast<std::size_t>(tavok::rand()) % names.size()];
}

math::Point2<int> Altar::drop_point() const
{
    return {drop_position_.x() + drop_offset_.x(), drop_position_.y() + drop_offset_.y()};
}

void Altar::act(const math::Point2<int>& /*point*/)
{
    if (Farm* owner = farm())
        owner->drop_altar_item(pick_item(), drop_point());
}

} // namespace tavok::sunvale
