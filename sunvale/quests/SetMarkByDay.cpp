/*
 * Files story marks under calendar days and applies them to the game. Each list holder reports a
 * list of names from which rebuild makes one day-to-marks map, and each mark's own holder reports
 * its day, on which move_to_day files the mark anew. apply reads both maps and changes neither.
 * The updaters refer to the maps by address, so the object must stay where it is while they can be
 * called.
 */
#include "sunvale/quests/SetMarkByDay.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/xml/NameList.h"
#include "sunvale/game/Game.h"
#include "tavok/properties/PropertyValueUpdater.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

const char* const set_path = "root/set_mark_by_day/set";
const char* const reset_path = "root/set_mark_by_day/reset";

// The map is sorted by day, so the walk can stop at the first later one: for day 5 and marks filed
// under 1, 5 and 8, it visits 1 and 5.
template <class Mark> void for_days_up_to(const SetMarkByDay::Marks& marks, int day, Mark mark)
{
    for (auto it = marks.begin(); it != marks.end() && it->first <= day; ++it)
        for (const auto& entry : it->second)
            mark(entry->name);
}

template <class Mark> void for_day(const SetMarkByDay::Marks& marks, int day, Mark mark)
{
    const auto found = marks.find(day);
    if (found != marks.end())
        for (const auto& entry : found->second)
            mark(entry->name);
}

} // namespace

SetMarkByDay::SetMarkByDay()
    : set_holder_(std::make_unique<lumo::LumoPropertyHolder>(set_path, false)),
      reset_holder_(std::make_unique<lumo::LumoPropertyHolder>(reset_path, false))
{
    set_holder_->get_value("marks", "",
                           properties::make_property_updater<const std::string&>(
                               [this](const std::string& value) { rebuild(set_marks_, set_path, value); }));
    reset_holder_->get_value(
        "marks", "",
        properties::make_property_updater<const std::string&>([this](const std::string& value)
                                                              { rebuild(reset_marks_, reset_path, value); }));
}

// The list holders go first: their updaters point into this object.
SetMarkByDay::~SetMarkByDay()
{
    set_holder_.reset();
    reset_holder_.reset();
}

void SetMarkByDay::rebuild(Marks& marks, const std::string& list_path, const std::string& value)
{
    const std::vector<std::string> names = lumo::xml::split_name_list(value);
    marks.clear();
    for (const std::string& name : names)
    {
        auto mark = std::make_shared<MarkData>();
        mark->name = name;
        mark->holder = std::make_shared<lumo::LumoPropertyHolder>(list_path + "/" + name, true);
        // The mark owns the holder, and the updater belongs to that holder; a shared pointer in
        // the updater would form a cycle that keeps the mark alive for good.
        const std::weak_ptr<MarkData> weak = mark;
        mark->holder->get_int("day", 0,
                              properties::make_property_updater<int>(
                                  [&marks, weak](int day)
                                  {
                                      if (const auto entry = weak.lock())
                                          move_to_day(marks, entry, day);
                                  }));
        // Filing comes after get_int: if the updater has already run by then, move_to_day found
        // nothing filed and just stored the day used here.
        marks[mark->day].push_back(std::move(mark));
    }
}

// The caller must pass its own pointer, not a reference into the list, since the erase below
// shifts the list's elements.
void SetMarkByDay::move_to_day(Marks& marks, const std::shared_ptr<MarkData>& mark, int day)
{
    const auto filed = marks.find(mark->day);
    if (filed != marks.end())
    {
        auto& list = filed->second;
        const auto at = std::find(list.begin(), list.end(), mark);
        if (at != list.end())
        {
            list.erase(at);
            if (list.empty())
                marks.erase(filed);
            marks[day].push_back(mark);
        }
    }
    mark->day = day;
}

void SetMarkByDay::apply(Game& game, int day) const
{
    const auto set = [&game](const std::string& name) { game.set_mark(name); };
    const auto remove = [&game](const std::string& name) { game.remove_mark(name); };
    // The order decides conflicts. A mark set from day 3 and reset from day 5 is present on 4 and
    // gone on 5. With the reset on 2 and the set on 6, the first two passes on day 6 leave it
    // removed, and the exact-day pass sets it again.
    for_days_up_to(set_marks_, day, set);
    for_days_up_to(reset_marks_, day, remove);
    for_day(set_marks_, day, set);
    for_day(reset_marks_, day, remove);
}

} // namespace tavok::sunvale
