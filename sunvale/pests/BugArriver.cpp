/*
 * Sends pests onto the field from a plan of waves, each a row of groups read from the location's
 * settings. next_wave copies a wave's groups into a queue, and update empties that queue, one
 * entry per call, waiting out a group's delay once its entries are used up. Beside the waves, a
 * product that appears on a plant can start a timer that ends with a thief coming for it. Entries
 * are short texts with markers, which the free functions take apart and check. Records store the
 * progress only, while the plan itself is loaded again from the settings.
 */
#include "sunvale/pests/BugArriver.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/spots/ZeroPadded.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/field/Whether.h"
#include "sunvale/game/Difficult.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/NameList.h"
#include "sunvale/items/Product.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugNames.h"
#include "sunvale/pests/BugParams.h"
#include "sunvale/pests/PestField.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"
#include "tavok/properties/PropertyManager.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"
#include "tavok/random/Random.h"

#include <algorithm>

namespace tavok::sunvale
{

namespace
{

// read refuses records numbered above these two, so a change to what write puts out needs a higher
// number here and a matching branch in read.
constexpr int32_t arriver_record_version = 3;
constexpr int32_t playing_version = 2;
constexpr int arrival_points = 4;
// Plans are hand-written: a count beyond this is a typo, not a plan.
constexpr int max_count = 256;
// Bytes of the smallest queued group in a record: version, an empty name list, the delay.
constexpr uint64_t min_group_bytes = 12;

using properties::make_property_updater;
using properties::make_value_updater;

// A count out of range becomes 0 and is not cut to the nearest bound: 300 groups give none, not
// 256.
int bounded_count(int count, const std::string& path, const char* key)
{
    if (count >= 0 && count <= max_count)
        return count;
    default_error_log.line_named("pests") << "\"" << path << "/" << key << "\" = " << count
                                          << " is no count of 0 to " << max_count << ": none taken";
    return 0;
}

// Logs the faulty entries of a list with the file and the place they come from.
void report_faults(const std::vector<std::string>& entries, const std::string& place)
{
    for (const std::string& entry : entries)
        if (const std::string fault = bug_entry_fault(entry); !fault.empty())
        {
            const properties::PropertyManager* manager = lumo::common_property_manager();
            const std::string file =
                manager && !manager->file_name().empty() ? manager->file_name() : "the properties";
            default_error_log.line_named("pests")
                << file << ": \"" << place << "\" entry \"" << entry << "\": " << fault;
        }
}

} // namespace

// Leaves the bare name: everything up to the first dash goes, then the text is cut at each marker
// in turn. The order of the markers does not matter, because the result ends before the earliest
// of them. "x-ant@3!" becomes "ant".
void strip_bug_entry(std::string& entry)
{
    if (const std::size_t dash = entry.find('-'); dash != std::string::npos)
        entry.erase(0, dash + 1);
    for (const char marker : {'@', '#', '!', '*', '$'})
        if (const std::size_t at = entry.find(marker); at != std::string::npos)
            entry.resize(at);
}

// An entry is barred only when it starts with the name of a harder difficulty. With three levels
// and the game at level 1, only the prefix of level 2 is tested. At the hardest level, or without
// a dash, an entry passes at once.
bool entry_allowed(const std::string& entry, int difficulty)
{
    if (difficulty >= DifficultParams::count - 1 || entry.find('-') == std::string::npos)
        return true;
    for (int harder = difficulty + 1; harder < DifficultParams::count; ++harder)
        if (entry.rfind(std::string(difficult_name(harder)) + "-", 0) == 0)
            return false;
    return true;
}

// Takes what follows the last star, so "a*b*c" gives "c" and a text without a star is returned
// whole.
std::string creation_name(const std::string& entry)
{
    const std::size_t star = entry.rfind('*');
    return star == std::string::npos ? entry : entry.substr(star + 1);
}

// Cuts from the first '!' to the end, so whatever was written behind it is lost. The callers run
// BugParams::parse first for that reason.
bool take_keeps_moving_marker(std::string& entry)
{
    const std::size_t mark = entry.find('!');
    if (mark == std::string::npos)
        return false;
    entry.resize(mark);
    return true;
}

// The kind of pest a wave's entry makes; empty when it names none.
std::string entry_kind(const std::string& entry)
{
    std::string text = entry;
    BugParams params;
    params.parse(text);
    take_keeps_moving_marker(text);
    return clean_bug_name(creation_name(text));
}

// Returns the first fault found, or an empty text for a good entry. Whatever stands before the
// first dash must be a difficulty, so a pest name with a dash of its own is reported as well.
std::string bug_entry_fault(const std::string& entry)
{
    if (const std::size_t dash = entry.find('-'); dash != std::string::npos)
    {
        const std::string prefix = entry.substr(0, dash);
        bool known = false;
        for (int d = 0; d < DifficultParams::count; ++d)
            known = known || prefix == difficult_name(d);
        if (!known)
            return "\"" + prefix + "\" is no difficulty";
    }
    std::string text = entry;
    BugParams params;
    const bool parsed = params.parse(text);
    take_keeps_moving_marker(text);
    if (!parsed && entry.find('@') != std::string::npos)
        return "its level is no number above 0";
    // The marker has been cut by now, so signs written behind a '!' do not count as parameters.
    if (!parsed && text.find_first_of("#$+") != std::string::npos)
        return "it has parameters but no level, so they are not used";
    if (entry_kind(entry).empty())
        return "it names no pest";
    return {};
}

// The game may be null, in which case no events are heard. The pointer is kept so that the
// destructor leaves the same bus it joined; staying on it would have the bus call a destroyed
// arriver.
BugArriver::BugArriver(PestField* field) : field_(field), game_(field->game())
{
    if (game_)
        game_->events().add_listener(this);
}

BugArriver::~BugArriver()
{
    if (game_)
        game_->events().remove_listener(this);
}

std::string BugArriver::plan_path() const
{
    const std::string base = "root/locations/" + field_->location_name();
    return variant_.empty() ? base + "/bug_arriver" : base + "/bug_arriver_" + variant_;
}

// Starts from nothing: plan, queue, thief kinds and arrival points are all built again. The count
// updaters run at once, so thief_kinds_ and waves_ are filled when their get_int calls return. The
// arrival points are read without an updater and change only with the next load.
void BugArriver::load()
{
    const std::string path = plan_path();
    positions_holder_ = std::make_shared<lumo::LumoPropertyHolder>(path + "/arrive_positions", true);
    thieves_holder_ = std::make_shared<lumo::LumoPropertyHolder>(path + "/stole_products", true);
    waves_.clear();
    queue_.clear();
    positions_.clear();
    groups_done_ = 0;
    current_ = 0;
    thieves_holder_->get_int("count", 0, make_property_updater<int>([this](int n) { build_thief_kinds(n); }));
    bind_plan();
    for (int i = 1; i <= arrival_points; ++i)
        positions_.push_back(positions_holder_->get_point("pos_" + std::to_string(i), {0, 0}));
}

void BugArriver::reload()
{
    bind_plan();
}

void BugArriver::set_variant(const std::string& name)
{
    variant_ = name;
    reload();
}

// Replaces the waves and the loop point only. The queue holds copies of its groups and index_ is
// left alone, so a wave being played goes on after a reload.
void BugArriver::bind_plan()
{
    plan_holder_ = std::make_shared<lumo::LumoPropertyHolder>(plan_path(), true);
    plan_holder_->get_int("waves_count", 1, make_property_updater<int>([this](int n) { build_waves(n); }));
    wave_loop_ = plan_holder_->get_int("wave_loop", 1, make_value_updater(&wave_loop_));
}

// Runs on binding and again whenever the count changes, building every wave anew each time.
void BugArriver::build_waves(int count)
{
    const std::string path = plan_path();
    waves_count_ = bounded_count(count, path, "waves_count");
    waves_.clear();
    for (int i = 1; i <= waves_count_; ++i)
    {
        // The updaters write straight into the wave's fields, so the wave needs a fixed address.
        // As a separate heap object it stays in place when waves_ grows; the groups and thief
        // kinds are held the same way.
        auto wave = std::make_shared<Wave>();
        const std::string wave_path = path + "/waves/wave." + lumo::format_zero_padded_5(i);
        wave->holder = std::make_shared<lumo::LumoPropertyHolder>(wave_path, true);
        wave->key = wave->holder->get_value("key", "", make_value_updater(&wave->key));
        Wave* raw = wave.get();
        const auto build_groups = [raw, wave_path](int n)
        {
            raw->groups.clear();
            const int groups = bounded_count(n, wave_path, "groups_count");
            for (int j = 1; j <= groups; ++j)
            {
                auto group = std::make_shared<Group>();
                group->holder = std::make_shared<lumo::LumoPropertyHolder>(
                    wave_path + "/group." + lumo::format_zero_padded_5(j), true);
                Group* g = group.get();
                // The place is stored as text in the updater, so a list edited later is still
                // reported under the right name.
                const std::string place = group->holder->properties_name() + "/bugs";
                const auto set_bugs = [g, place](const std::string& text)
                {
                    g->bugs = split_name_list(text);
                    report_faults(g->bugs, place);
                };
                // The updater takes the text at once and after every change.
                group->holder->get_value("bugs", "", make_property_updater<const std::string&>(set_bugs));
                group->delay = group->holder->get_float("delay", 1.0f, make_value_updater(&group->delay));
                raw->groups.push_back(std::move(group));
            }
        };
        wave->holder->get_int("groups_count", 1, make_property_updater<int>(build_groups));
        waves_.push_back(std::move(wave));
    }
}

void BugArriver::build_thief_kinds(int count)
{
    const std::string path = plan_path() + "/stole_products";
    thief_kinds_.clear();
    const int kinds = bounded_count(count, path, "count");
    for (int i = 1; i <= kinds; ++i)
    {
        auto kind = std::make_shared<ThiefKind>();
        kind->holder =
            std::make_shared<lumo::LumoPropertyHolder>(path + "/bug." + lumo::format_zero_padded_5(i), true);
        lumo::LumoPropertyHolder& p = *kind->holder;
        kind->bug_name = p.get_value("bug_name", "", make_value_updater(&kind->bug_name));
        report_faults({kind->bug_name}, p.properties_name() + "/bug_name");
        kind->product_name = p.get_value("product_name", "", make_value_updater(&kind->product_name));
        kind->min_arrive_time = p.get_int("min_arrive_time", 5, make_value_updater(&kind->min_arrive_time));
        kind->max_arrive_time = p.get_int("max_arrive_time", 10, make_value_updater(&kind->max_arrive_time));
        thief_kinds_.push_back(std::move(kind));
    }
}

bool BugArriver::carries_key(const std::string& key) const
{
    return std::any_of(waves_.begin(), waves_.end(), [&](const auto& wave) { return wave->key == key; });
}

// waves_ must not be empty: the upper bound would be -1, below the lower one, which std::clamp
// does not allow. next_wave checks this before it calls. With 5 waves a loop point of 9 gives
// index 4.
int BugArriver::loop_start() const
{
    // A loop point outside the plan starts the loop at its nearest wave.
    return std::clamp(wave_loop_, 0, static_cast<int>(waves_.size()) - 1);
}

// Searches forward from index_ for a wave whose key equals the filter wave_key_, then queues its
// groups. An empty filter matches the waves without a key.
void BugArriver::next_wave()
{
    if (waves_.empty())
        return;
    const int last = static_cast<int>(waves_.size()) - 1;
    // index_ can point past the end after the last wave, or lie outside a plan that has become
    // shorter, and it is used as a subscript below.
    if (index_ > last || index_ < 0)
        index_ = index_ < 0 ? 0 : loop_start();
    // Two passes over the plan find any wave that can be reached; none found, no wave starts
    // (every wave keyed with an empty filter, or the unkeyed ones all before the loop).
    const int tries = 2 * static_cast<int>(waves_.size()) + 2;
    int tried = 0;
    while (waves_[static_cast<std::size_t>(index_)]->key != wave_key_)
    {
        if (++tried > tries)
        {
            playing_key_ = wave_key_;
            queue_.clear();
            return;
        }
        ++index_;
        // A filter that no wave carries is dropped, and the search goes on among the waves without
        // a key.
        if (!carries_key(wave_key_))
            wave_key_.clear();
        // With a filter the search wraps to the very first wave, since a match may lie before the
        // loop. Without one it goes back no further than one place before the loop start.
        if (index_ > last)
            index_ = wave_key_.empty() ? std::max(loop_start() - 1, 0) : 0;
    }
    // From here current_ is the wave being played and index_ the place where the next search
    // begins. It may equal the number of waves, which the next call puts right.
    current_ = index_;
    ++index_;
    const Wave& wave = *waves_[static_cast<std::size_t>(current_)];
    playing_key_ = wave.key;
    queue_.clear();
    // The groups are copied because update erases their entries and counts down their delays. The
    // plan has to stay whole for the next time the wave comes round.
    for (const std::shared_ptr<Group>& group : wave.groups)
        queue_.push_back(Group{group->bugs, group->delay, nullptr});
    groups_done_ = 0;
}

// index_ is already one past the wave being played, so two steps back reach the one before it:
// while wave 3 plays, index_ is 4 and becomes 2. The search from there still runs forward and
// obeys the filter.
void BugArriver::previous_wave()
{
    if (index_ > 1)
        index_ -= 2;
    next_wave();
}

// Only the wait of the front group is dropped. Its remaining entries still arrive one by one, and
// a delay of 0 stays 0 when the weather factor is applied.
void BugArriver::on_prepare_day()
{
    if (!queue_.empty())
        queue_.front().delay = 0.0f;
}

int BugArriver::difficulty() const
{
    const Game* game = field_->game();
    return game ? game->difficult() : casual;
}

// The thieves are stepped even when no wave is playing. For the wave, a call either sends one
// entry of the front group or, once the group is empty, counts down its delay.
void BugArriver::update(float dt)
{
    update_stealers(dt);
    // When the filter has changed since the wave began, the rest of that wave is dropped.
    if (playing_key_ != wave_key_)
        queue_.clear();
    if (queue_.empty())
        return;
    Group& group = queue_.front();
    if (group.bugs.empty())
    {
        group.delay -= dt;
        if (group.delay <= 0.0f)
        {
            queue_.pop_front();
            ++groups_done_;
        }
        return;
    }
    math::Point2<int> position;
    // With every arrival point occupied the entry stays in the group and is tried again on the
    // next call.
    if (find_arrival_point(position))
    {
        const std::size_t pick = static_cast<std::size_t>(tavok::rand()) % group.bugs.size();
        // A copy, since the erase below would destroy the text that a reference points to. The
        // entry is used up even if spawn_bug then makes no pest of it.
        const std::string entry = group.bugs[pick];
        group.bugs.erase(group.bugs.begin() + static_cast<std::ptrdiff_t>(pick));
        spawn_bug(entry, position);
    }
    // Reached only in the call that sends the last entry, so the factor is applied once: a delay
    // of 10 with a factor of 1.5 becomes 15. A group saved while waiting already holds the scaled
    // delay and is not scaled again.
    if (group.bugs.empty())
        group.delay *= field_->whether().bug_arrive_k(field_->whether_kind());
}

// Draws points at random and removes the blocked ones, so each is tried at most once. It returns
// false, leaving point unchanged, when none is free or the list is empty.
bool BugArriver::find_arrival_point(math::Point2<int>& point) const
{
    const WayMap& map = field_->way_map();
    std::vector<math::Point2<int>> left = positions_;
    while (!left.empty())
    {
        const std::size_t k = static_cast<std::size_t>(tavok::rand()) % left.size();
        const WayMap::NodeIndex node = map.node_at(left[k].x(), left[k].y());
        if (map.is_free(node.column, node.row))
        {
            point = left[k];
            return true;
        }
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return false;
}

// Does not look whether the point is free; update_stealers tests that itself.
math::Point2<int> BugArriver::random_arrival_point() const
{
    if (positions_.empty())
        return {0, 0};
    return positions_[static_cast<std::size_t>(tavok::rand()) % positions_.size()];
}

// Null means either that no arrival point is free or that spawn_bug made no pest.
std::shared_ptr<Bug> BugArriver::call_bug(const std::string& name)
{
    math::Point2<int> position;
    if (!find_arrival_point(position))
        return nullptr;
    return spawn_bug(name, position);
}

// Parameters and marker are taken off the text before the difficulty test and the creation.
// Returns null when the difficulty bars the entry, the field creates no pest, or a "krot" finds no
// place.
std::shared_ptr<Bug> BugArriver::spawn_bug(const std::string& entry, const math::Point2<int>& position)
{
    BugParams params;
    std::string text = entry;
    const bool parsed = params.parse(text);
    const bool keeps_moving = take_keeps_moving_marker(text);
    if (!entry_allowed(text, difficulty()))
        return nullptr;
    std::shared_ptr<Bug> bug = field_->create_bug(creation_name(text), position);
    if (!bug)
        return nullptr;
    if (parsed)
        bug->apply_params(params);
    bug->set_keeps_moving(keeps_moving);
    if (bug->name() != "krot")
        return bug;
    // This kind is set down at its target instead of walking in from the arrival point, so it
    // needs a ridge with a plant. Its walker exists only once the pest does, which is why the pest
    // is created first and taken off the field again if no place is found.
    const auto& ridges = field_->ridges();
    const bool planted =
        std::any_of(ridges.begin(), ridges.end(), [](const auto& r) { return r->vegetation(); });
    if (planted && bug->walker().place_at_target())
    {
        bug->walker().enable_finish_at_path_end();
        bug->walker().disable_retarget();
        bug->walker().disable_wander();
        bug->walker().set_passive(true);
        return bug;
    }
    field_->remove_bug(bug.get());
    return nullptr;
}

// Compares addresses and never reads through ridge, so it can be asked about a ridge that may no
// longer exist.
bool BugArriver::field_has_ridge(const PlantField& field, const Ridge* ridge)
{
    const auto& ridges = field.ridges();
    return std::any_of(ridges.begin(), ridges.end(), [ridge](const auto& r) { return r.get() == ridge; });
}

void BugArriver::on_product_appeared(Vegetation* vegetation, Product* product)
{
    Ridge* ridge = vegetation->ridge();
    // Every farm's arriver hears the bus and sends its thief for a product of any farm.
    if (!ridge || !ridge->farm())
        return;
    // The first kind that names the product wins; kinds with an empty pest or product name are
    // passed over.
    const auto kind = std::find_if(thief_kinds_.begin(), thief_kinds_.end(),
                                   [product](const auto& k) {
                                       return !k->bug_name.empty() && !k->product_name.empty() &&
                                              k->product_name == product->name();
                                   });
    if (kind == thief_kinds_.end())
        return;
    const float span = static_cast<float>((*kind)->max_arrive_time - (*kind)->min_arrive_time);
    // A random time between the two bounds: with 5 and 10, a draw in the middle gives 7.5.
    const float timer = static_cast<float>((*kind)->min_arrive_time) +
                        static_cast<float>(tavok::rand() / static_cast<double>(rand_max)) * span;
    thieves_.push_back(Thief{ridge->farm(), ridge, (*kind)->bug_name, (*kind)->product_name, timer});
}

// A thief leaves the list when its pest has been created or when its product is gone, whichever
// comes first.
void BugArriver::update_stealers(float dt)
{
    for (auto thief = thieves_.begin(); thief != thieves_.end();)
    {
        // The ridge is looked up among the field's ridges before its vegetation is read, because
        // it may have been removed while the thief was waiting.
        const Vegetation* plant =
            field_has_ridge(*thief->field, thief->ridge) ? thief->ridge->vegetation() : nullptr;
        if (!plant || !plant->products().has_product_named(thief->product_name))
        {
            thief = thieves_.erase(thief);
            continue;
        }
        thief->timer -= dt;
        if (thief->timer <= 0.0f)
        {
            const math::Point2<int> position = random_arrival_point();
            const WayMap::NodeIndex node = field_->way_map().node_at(position.x(), position.y());
            if (field_->way_map().is_free(node.column, node.row))
            {
                BugParams params;
                std::string text = thief->bug_name;
                const bool parsed = params.parse(text);
                std::shared_ptr<Bug> bug;
                if (entry_allowed(text, difficulty()))
                    bug = field_->create_bug(creation_name(text), position);
                if (bug)
                {
                    if (parsed)
                        bug->apply_params(params);
                    bug->set_stolen_product(thief->product_name);
                    thief = thieves_.erase(thief);
                    continue;
                }
            }
            else
                thief->timer = 0.0f;
        }
        ++thief;
    }
}

// Reads the plan and not the queue, so entries already sent are included. Difficulty prefixes are
// stripped without being tested, so pests of harder levels are listed too, each name once.
std::set<std::string> BugArriver::bug_names_of_key() const
{
    std::set<std::string> names;
    for (const std::shared_ptr<Wave>& wave : waves_)
        if (wave->key == wave_key_)
            for (const std::shared_ptr<Group>& group : wave->groups)
                for (std::string entry : group->bugs)
                {
                    strip_bug_entry(entry);
                    names.insert(entry);
                }
    return names;
}

// Gives 0 for the last group, as nothing follows it. The fraction is cut off, so 7.9 gives 7.
int BugArriver::next_group_delay() const
{
    return queue_.size() > 1 ? static_cast<int>(queue_.front().delay) : 0;
}

void BugArriver::write(io::OStream& out, const BugArriver& arriver)
{
    out << arriver_record_version << playing_version << static_cast<int32_t>(arriver.queue_.size());
    // The leading 0 is the group's own version, which read takes off before the list and the
    // delay.
    for (const Group& group : arriver.queue_)
        out << int32_t{0} << group.bugs << group.delay;
    out << arriver.playing_key_ << int32_t{arriver.index_} << arriver.wave_key_
        << int32_t{arriver.groups_done_} << int32_t{arriver.current_} << arriver.variant_;
}

// Loads the plan first and then reads the record into local values. They are stored only after the
// whole record has been read and its pest kinds checked, so a record that breaks off leaves the
// freshly loaded plan with an empty queue.
void BugArriver::read(io::IStream& in, BugArriver& arriver)
{
    arriver.load();
    int32_t version = 0;
    int32_t playing = 0;
    int32_t count = 0;
    in >> version >> playing >> count;
    // A count of -2 is a mark in front of the real count.
    if (in.ok() && count == -2)
        in >> count;
    if (!in.ok())
        return;
    if (version < 0 || version > arriver_record_version || playing < 0 || playing > playing_version)
    {
        in.fail_format("Unknown pest wave record version.");
        return;
    }
    // Tested before any group is read, so a false count cannot start a long loop: 1000 groups need
    // at least 12000 bytes. The negative test comes first because the cast would turn such a count
    // into a huge one.
    if (count < 0 || !in.can_hold(static_cast<uint64_t>(count) * min_group_bytes))
    {
        in.fail_format("A pest wave record counts more groups than it holds.");
        return;
    }
    std::list<Group> queue;
    for (int32_t i = 0; i < count && in.ok(); ++i)
    {
        int32_t group_version = 0;
        Group group;
        in >> group_version >> group.bugs >> group.delay;
        queue.push_back(std::move(group));
    }
    // Records of these versions hold one more number here, which is read only to reach the fields
    // behind it.
    if (playing < 2)
    {
        int32_t dropped = 0;
        in >> dropped;
    }
    std::string key;
    if (playing > 0)
        in >> key;
    int32_t index = 0;
    int32_t groups_done = 0;
    int32_t current = 0;
    std::string wave_key;
    std::string variant;
    in >> index;
    if (version > 1)
        in >> wave_key >> groups_done >> current;
    if (version > 2)
        in >> variant;
    if (!in.ok())
        return;
    for (const Group& group : queue)
        for (const std::string& entry : group.bugs)
            if (const std::string kind = entry_kind(entry); !kind.empty())
                require_saved_pest_kind(kind);
    arriver.queue_ = std::move(queue);
    arriver.playing_key_ = key;
    arriver.index_ = index;
    arriver.groups_done_ = groups_done;
    arriver.current_ = current;
    // Version 2 also stores a filter, but it is read just to keep the place in the stream.
    arriver.wave_key_ = version > 2 ? wave_key : std::string();
    // Binding the variant's waves does not touch the queue or index_, so the progress restored
    // above stays.
    if (version > 2)
        arriver.set_variant(variant);
}

} // namespace tavok::sunvale
