/*
 * Derives a level from a running total of points and a table of increments. Only the total is
 * saved; the level and the points used up by reached levels are worked out again by recompute()
 * whenever the total or the table changes. The table arrives as text through a property callback.
 */
#include "sunvale/game/AutoBouquetLevel.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/game/ParseIntList.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/properties/PropertyValueUpdater.h"

#include <algorithm>

namespace tavok::sunvale
{

AutoBouquetLevel::AutoBouquetLevel(Farm* farm, const std::string& location) : farm_(farm)
{
    bind_location(location);
}

void AutoBouquetLevel::bind_location(const std::string& location)
{
    config_path_ = "root/auto_bouquet_level/" + location;
    levels_.clear();
    holder_ = std::make_unique<lumo::LumoPropertyHolder>(config_path_, true);
    // With the table cleared this sets the level to 0, so no level of the old location remains if
    // the new one supplies no table.
    recompute();
    // The callback captures this, so the holder must not outlive the object.
    holder_->get_value("levels_array", "",
                       properties::make_property_updater<const std::string&>([this](const std::string& text)
                                                                             { set_levels(text); }));
}

AutoBouquetLevel::~AutoBouquetLevel() = default;

void AutoBouquetLevel::set_levels(const std::string& text)
{
    parse_int_list(levels_, text.c_str());
    recompute();
}

void AutoBouquetLevel::add_points(int count)
{
    points_ += static_cast<uint32_t>(count);
    recompute();
}

void AutoBouquetLevel::recompute()
{
    // With increments 10, 20, 30 and 35 points, the first two are paid, giving level 2, 30 reached
    // points and a rest of 5. An increment of 0 is passed at once.
    uint32_t rest = points_;
    level_ = 0;
    reached_points_ = 0;
    // A negative increment compares as a huge unsigned number: the levels stop before it.
    for (const int increment : levels_)
    {
        const auto step = static_cast<uint32_t>(increment);
        if (rest < step)
            break;
        reached_points_ += step;
        ++level_;
        rest -= step;
    }
}

bool AutoBouquetLevel::is_complete() const
{
    // An empty table counts as complete, which also protects the indexing in the two methods
    // below.
    return static_cast<size_t>(level_) >= levels_.size();
}

int AutoBouquetLevel::points_to_next() const
{
    if (is_complete())
        return 0;
    // With increments 10, 20, 30 and 35 points this is 30 + 30 - 35 = 25.
    return static_cast<int>(static_cast<uint32_t>(levels_[static_cast<size_t>(level_)]) + reached_points_ -
                            points_);
}

float AutoBouquetLevel::progress() const
{
    if (is_complete())
        return 0.0f;
    const int next = levels_[static_cast<size_t>(level_)];
    if (next <= 0)
        return 0.0f;
    // In the same example, 35 - 30 = 5 points of 30 give about 0.17.
    const float done = static_cast<float>(points_ - reached_points_) / static_cast<float>(next);
    return std::clamp(done, 0.0f, 1.0f);
}

void AutoBouquetLevel::write(io::OStream& out) const
{
    out << int32_t{0} << points_;
}

void AutoBouquetLevel::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version >> points_;
    recompute();
}

} // namespace tavok::sunvale
