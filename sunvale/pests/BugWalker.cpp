/*
 * Moves one pest over the field's way map and lets it bite or steal from ridges. Each update first
 * settles the target, then does one thing: bites, ends or wanders when no path is left, or walks
 * on. Choosing a target fills the path to a free node beside the ridge, walking uses it up node by
 * node, and arriving there starts the bite unless the pest is passive. Meanwhile the walker holds
 * two handles in the field, a reserved place and a looping sound, with -1 for none, and they have
 * to be given back.
 */
#include "sunvale/pests/BugWalker.h"

#include "sunvale/field/WayMap.h"
#include "sunvale/motion/FieldPoints.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/PestField.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/random/Random.h"

#include <vector>

namespace tavok::sunvale
{

namespace
{

const char* const attack_sound_name = "data/sounds/bug_attack";
// The columns at the field's left edge where pests come in; wandering never ends there.
constexpr int entry_columns = 8;
// Goals drawn in one wander call before it gives up until a later update.
constexpr int wander_tries = 20;

bool can_bite(const Ridge& ridge)
{
    const Vegetation* plant = ridge.vegetation();
    return plant && plant->can_attack();
}

bool carries(const Ridge& ridge, const std::string& product)
{
    const Vegetation* plant = ridge.vegetation();
    return plant && plant->products().has_product_named(product);
}

} // namespace

BugWalker::BugWalker(Bug* bug) : bug_(bug) {}

// Reserves at once, so the bug must already be able to answer field() and obst_radius().
BugWalker::BugWalker(Bug* bug, const math::Vector2<float>& position)
    : bug_(bug), position_(position), home_(position)
{
    reserve();
}

// Both handles live in the field: left there, the place would stay taken and the sound would loop
// on.
BugWalker::~BugWalker()
{
    release_reservation();
    stop_attack_sound();
}

PestField* BugWalker::field() const
{
    return bug_->field();
}

WayMap::NodeIndex BugWalker::node_of(const math::Vector2<float>& point) const
{
    return field()->way_map().node_at(truncate_coordinate(point.x()), truncate_coordinate(point.y()));
}

void BugWalker::face(const WayMap::NodeIndex& from, const WayMap::NodeIndex& to)
{
    // The same node gives no direction: the pest keeps facing as it did.
    if (const int direction = direction_between({from.column, from.row}, {to.column, to.row});
        direction != FieldDirection::none)
        direction_ = direction;
}

// On a path the place is reserved around the next node, not where the pest stands; without one it
// is around the position. So path_ and position_ must be up to date before the call.
void BugWalker::reserve()
{
    release_reservation();
    if (!field())
        return;
    WayMap& map = field()->way_map();
    const math::Point2<int> centre = path_.empty()
                                         ? round_to_point(position_)
                                         : map.node_position(path_.front().column, path_.front().row);
    reservation_ = map.reserve_around(centre, bug_->obst_radius());
}

// May be called at any time, also twice: the handle is forgotten even when there is no field to
// return it to.
void BugWalker::release_reservation()
{
    if (reservation_ == -1)
        return;
    if (field())
        field()->way_map().release(reservation_);
    reservation_ = -1;
}

void BugWalker::stop_attack_sound()
{
    if (attack_sound_ == -1)
        return;
    if (field())
        field()->stop_sound(attack_sound_);
    attack_sound_ = -1;
}

// Walking sets attacking_ only on arrival, so a pest already standing at a planted target starts
// its bite here when it stops being passive. A sound still looping is stopped by the next update.
void BugWalker::set_passive(bool passive)
{
    passive_ = passive;
    const Ridge* ridge = target();
    attacking_ = !passive && path_.empty() && ridge && ridge->vegetation();
}

// Searches from the ridge's centre along four straight runs, rows before columns, and takes the
// first free node that a path reaches. With nodes 20 apart and a ridge 60 wide centred on a node,
// half_width is 31: the nodes at 20 and 40 are tried, and 40 ends the run.
bool BugWalker::find_place_beside(const Ridge& ridge, const WayMap::NodeIndex& start)
{
    const WayMap& map = field()->way_map();
    const WayMap::NodeIndex centre = map.node_at(ridge.position().x(), ridge.position().y());
    const int half_width = ridge.dimensions().width() / 2 + 1;
    const int half_height = ridge.dimensions().height() / 2 + 1;
    struct Run
    {
        int column_step;
        int row_step;
    };
    static constexpr Run runs[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const Run& run : runs)
    {
        // Each node is tried before its bound is tested, so the first node of a run always is.
        for (int step = 1;; ++step)
        {
            const int column = centre.column + run.column_step * step;
            const int row = centre.row + run.row_step * step;
            const math::Point2<int> at = map.node_position(column, row);
            if (map.is_free(column, row))
            {
                // Set before the search, so after a failure it names a node the pest cannot reach;
                // it counts only when true is returned.
                target_position_ = at;
                if (find_path(path_, map, start, {column, row}))
                    return true;
            }
            const bool inside = run.row_step > 0      ? at.y() <= ridge.position().y() + half_height
                                : run.row_step < 0    ? at.y() >= ridge.position().y() - half_height
                                : run.column_step > 0 ? at.x() <= ridge.position().x() + half_width
                                                      : at.x() >= ridge.position().x() - half_width;
            if (!inside)
                break;
        }
    }
    return false;
}

// Picks a random ridge, from those that carry the wanted product if there are any, otherwise from
// those that can be bitten. With neither, target and path stay as they were.
void BugWalker::choose_target()
{
    const std::string& product = bug_->stolen_product();
    std::vector<std::shared_ptr<Ridge>> biteable;
    std::vector<std::shared_ptr<Ridge>> loaded;
    for (const std::shared_ptr<Ridge>& ridge : field()->ridges())
    {
        if (can_bite(*ridge))
            biteable.push_back(ridge);
        if (!product.empty() && carries(*ridge, product))
            loaded.push_back(ridge);
    }
    const std::vector<std::shared_ptr<Ridge>>& list = loaded.empty() ? biteable : loaded;
    if (list.empty())
        return;
    const std::shared_ptr<Ridge>& chosen = list[static_cast<std::size_t>(tavok::rand()) % list.size()];
    target_ = chosen;
    const WayMap::NodeIndex start = node_of(position_);
    // The pest's own place must not stand in the way of its search. On success none is held until
    // walk or place_at_target reserves again.
    release_reservation();
    if (find_place_beside(*chosen, start))
        return;
    // The path goes first, so that reserve takes the place where the pest stands.
    path_.clear();
    target_.reset();
    reserve();
}

// True only when a switch would gain something: the target lacks the wanted product and another
// ridge has it. Otherwise a thief stays with its target.
bool BugWalker::should_retarget() const
{
    const std::string& product = bug_->stolen_product();
    if (product.empty())
        return false;
    const Ridge* current = target();
    if (current && carries(*current, product))
        return false;
    for (const std::shared_ptr<Ridge>& ridge : field()->ridges())
        if (carries(*ridge, product))
            return true;
    return false;
}

void BugWalker::wander()
{
    WayMap& map = field()->way_map();
    // A grid with nothing right of the entry columns (a damaged save) leaves the pest standing.
    if (map.columns() <= entry_columns || map.rows() <= 0)
        return;
    release_reservation();
    const WayMap::NodeIndex start = node_of(position_);
    for (int i = 0; i < wander_tries; ++i)
    {
        // With 30 columns the goal falls in columns 8 to 29.
        const int a = tavok::rand();
        const int b = tavok::rand();
        const WayMap::NodeIndex goal{a % (map.columns() - entry_columns) + entry_columns, b % map.rows()};
        if (map.is_free(goal.column, goal.row) && find_path(path_, map, start, goal))
        {
            target_position_ = map.node_position(goal.column, goal.row);
            reserve();
            return;
        }
    }
}

void BugWalker::attack(float dt)
{
    if (attack_sound_ == -1)
    {
        const int handle = field()->play_looped_sound(attack_sound_name);
        // A handle of 0 means no sound started; as -1 it is never stopped, and the next step tries
        // again.
        attack_sound_ = handle == 0 ? -1 : handle;
    }
    Ridge* ridge = target();
    Vegetation* plant = ridge ? ridge->vegetation() : nullptr;
    if (!plant || !plant->can_attack())
    {
        attacking_ = false;
        stop_attack_sound();
        return;
    }
    const std::string& product = bug_->stolen_product();
    if (!product.empty() && plant->products().has_product_named(product))
    {
        // The theft takes all the plant's products, not just the wanted one, and does no damage.
        // From then on loot_taken_ keeps update from seeking targets.
        plant->products().clear();
        loot_taken_ = true;
        stole_ = true;
        target_.reset();
        attacking_ = false;
        // The bite ends with the theft; the sound would otherwise loop for good.
        stop_attack_sound();
        return;
    }
    // Attack is damage per unit of dt: 20 over a step of 0.1 takes 2.
    plant->damage(dt * static_cast<float>(bug_->attack()));
    if (plant->is_dead())
    {
        target_.reset();
        attacking_ = false;
        stop_attack_sound();
    }
}

void BugWalker::walk(float dt)
{
    // The pest's own place must not make the next node look taken; each way out below reserves
    // again.
    release_reservation();
    WayMap& map = field()->way_map();
    float distance = dt * field()->bug_speed_factor() * static_cast<float>(bug_->speed());
    // No pace (or a negative one from damaged settings) keeps the pest where it stands.
    if (!(distance > 0.0f))
    {
        reserve();
        return;
    }
    math::Vector2<float> v = to_vector(map.node_position(path_.front().column, path_.front().row));
    v -= position_;
    // One step may pass several nodes. With 25 to go, a node 10 away and the next 20 further, the
    // pest reaches the first and goes 15 towards the second.
    while (distance > v.length())
    {
        distance -= v.length();
        const WayMap::NodeIndex reached = path_.front();
        position_ = to_vector(map.node_position(reached.column, reached.row));
        path_.pop_front();
        if (path_.empty())
        {
            position_ = to_vector(target_position_);
            reserve();
            const Ridge* ridge = target();
            if (!ridge || passive_)
                return;
            attacking_ = true;
            // The last step may have led past the ridge, so the pest turns from its node towards
            // the ridge's centre.
            face(map.node_at(target_position_.x(), target_position_.y()),
                 map.node_at(ridge->position().x(), ridge->position().y()));
            return;
        }
        face(reached, path_.front());
        // Something has taken the next node since the path was found. Dropping the target as well
        // lets the next update choose afresh.
        if (!map.is_free(path_.front().column, path_.front().row))
        {
            path_.clear();
            target_.reset();
            reserve();
            return;
        }
        v = to_vector(map.node_position(path_.front().column, path_.front().row));
        v -= position_;
    }
    // Standing on the node already: nothing to add (and no length to divide by).
    if (const float length = v.length(); length > 0.0f)
        position_ += v.scaled(distance / length);
    reserve();
}

void BugWalker::update(float dt)
{
    if (finished_ || !field())
        return;
    if (!loot_taken_)
    {
        const Ridge* ridge = target();
        if (!ridge || !ridge->vegetation() || should_retarget())
        {
            attacking_ = false;
            // An emptied ridge is no target: a pest meant to finish then ends its walk.
            if (ridge && !ridge->vegetation())
                target_.reset();
            if (retarget_)
                choose_target();
        }
        // A biting pest does not move; any other state, including a lost target, silences the bite
        // before walking.
        if (attacking_)
        {
            attack(dt);
            return;
        }
        stop_attack_sound();
    }
    if (path_.empty())
    {
        // A pest with a target left stays even when it is meant to finish.
        if (!target() && finish_at_path_end_)
            finished_ = true;
        else if (wander_when_idle_)
            wander();
        return;
    }
    walk(dt);
}

// Puts the pest beside a ridge without walking. The target is checked again because choose_target
// may pick a ridge that only carries the product, or leave an older target.
bool BugWalker::place_at_target()
{
    choose_target();
    const Ridge* ridge = target();
    if (!ridge || !can_bite(*ridge))
        return false;
    release_reservation();
    position_ = to_vector(target_position_);
    path_.clear();
    reserve();
    const WayMap& map = field()->way_map();
    face(map.node_at(target_position_.x(), target_position_.y()),
         map.node_at(ridge->position().x(), ridge->position().y()));
    return true;
}

// Target, path and bite are not saved; after loading, update chooses a target again if retarget_
// is set.
void BugWalker::write(io::OStream& out, const BugWalker& walker)
{
    out << int32_t{4} << walker.position_ << int32_t{walker.reservation_} << walker.passive_ << walker.home_
        << walker.loot_taken_ << walker.stole_ << walker.wander_when_idle_ << walker.retarget_
        << walker.finished_ << walker.finish_at_path_end_;
}

void BugWalker::read(io::IStream& in, BugWalker& walker)
{
    int32_t version = 0;
    int32_t reservation = -1;
    in >> version;
    if (!in.ok())
        return;
    if (version < 0 || version > 4)
    {
        in.fail_format("Unknown bug walker record version " + std::to_string(version) + ".");
        return;
    }
    in >> walker.position_ >> reservation;
    // The handle is taken over, not reserved anew, so it fits only a way map restored with the
    // same reservations.
    walker.reservation_ = reservation;
    // Each version adds fields at the end: a version 2 record stops after stole_, and the later
    // fields keep the values the walker already has.
    if (version > 0)
        in >> walker.passive_;
    if (version > 1)
        in >> walker.home_ >> walker.loot_taken_ >> walker.stole_;
    if (version > 2)
        in >> walker.wander_when_idle_ >> walker.retarget_;
    if (version > 3)
        in >> walker.finished_ >> walker.finish_at_path_end_;
    if (in.ok() && (!is_field_coordinate(walker.position_) || !is_field_coordinate(walker.home_)))
        in.fail_format("A bug walker stands outside any field.");
}

} // namespace tavok::sunvale
