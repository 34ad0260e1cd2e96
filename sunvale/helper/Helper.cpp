/*
 * Runs the hired creature on a farm. Unless it is at home, a calculate step lets the brain choose
 * or advance a job, walks along that job's path, advances the animation and then uses up hunger.
 * The path belongs to the brain's target and move consumes it from the front, so an empty path
 * means standing still. The cells it takes up are held as one reservation on the farm's way map,
 * given back before a move and taken again after it. That reservation has to be released while
 * farm_ still names the farm that issued it.
 */
#include "sunvale/helper/Helper.h"

#include "lumo/spots/AnimationSpot.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/helper/HelperTarget.h"
#include "sunvale/motion/FieldDirection.h"
#include "sunvale/motion/FieldPoints.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{

namespace
{

constexpr int helper_placement_tries = 20;
// Drawn after the field's objects, which are ordered by their y.
constexpr int helper_draw_order_base = 10000;

math::Vector2<float> cell_point(const WayMap& map, const WayMap::NodeIndex& cell)
{
    return to_vector(map.node_position(cell.column, cell.row));
}

} // namespace

// The brain only stores the pointer it gets here, which matters because the members declared after
// it are not built yet.
Helper::Helper() : brain_(this)
{
    select_timer_.expire_now(0);
    whistle_timer_.expire_now(0);
    boost_timer_.expire_now(0);
    animations_.load(position_);
}

Helper::~Helper()
{
    if (farm_)
        detach();
}

void Helper::attach(Farm* farm)
{
    // Attaching to the same farm again skips the detach; reserve_cells then gives back the old
    // cells once a new place is found.
    if (farm_ != farm)
    {
        if (farm_)
            detach();
        // A reservation made on no farm or another one is not this farm's to give back.
        reservation_ = -1;
    }
    farm_ = farm;
    farm_->set_helper(this);
    pour();
    at_home_ = false;
    // Clears the starved flag, so that the brain weighs jobs again instead of sending the helper
    // home.
    hunger_.reset();
    place_randomly();
}

void Helper::detach()
{
    // Must come before farm_ is cleared: release_cells needs the farm to give the reservation
    // back.
    release_cells();
    brain_.drop_target();
    if (farm_ && farm_->helper() == this)
        farm_->set_helper(nullptr);
    farm_ = nullptr;
}

void Helper::set_farm(Farm* farm)
{
    if (farm_ && farm_ != farm && farm_->helper() == this)
        farm_->set_helper(nullptr);
    farm_ = farm;
    if (farm_)
        farm_->set_helper(this);
}

// Picks random cells until a free one turns up. After 20 misses, or on an empty map, position and
// reservation stay as they were.
void Helper::place_randomly()
{
    const WayMap& map = farm_->way_map();
    for (int i = 0; i < helper_placement_tries && !map.empty(); ++i)
    {
        const WayMap::NodeIndex cell{tavok::rand() % map.columns(), tavok::rand() % map.rows()};
        if (!map.is_free(cell.column, cell.row))
            continue;
        position_ = cell_point(map, cell);
        reserve_cells();
        animations_.advance(is_moving(), direction_, position_, 0.0f);
        return;
    }
}

void Helper::calculate(float dt)
{
    if (at_home_ || !farm_)
        return;
    if (attack_cooldown_ > 0.0f)
        attack_cooldown_ -= dt;
    // The brain goes first because it may replace or finish the job, and is_moving must see the
    // resulting path.
    brain_.update(dt);
    if (is_moving())
        move(dt);
    animations_.advance(is_moving(), direction_, position_, dt);
    Game* game = farm_->game();
    if (hunger_.is_refill_due())
    {
        refill();
        if (game)
            game->events().helper_starved(this);
    }
    // Starvation stops only the hunger count; the brain and the movement above still run, which is
    // how the helper walks home.
    if (hunger_.is_starved())
        return;
    switch (hunger_.pass(dt))
    {
    case HelperHunger::Change::starved:
        brain_.drop_target();
        release_cells();
        break;
    case HelperHunger::Change::became_hungry:
        if (game)
            game->events().helper_hungry(this);
        break;
    case HelperHunger::Change::none:
        break;
    }
}

void Helper::refill()
{
    const float r = static_cast<float>(tavok::rand()) / static_cast<float>(tavok::rand_max);
    const Game* game = farm_ ? farm_->game() : nullptr;
    hunger_.refill(settings_.hunger_min(), settings_.hunger_max(), r, game && game->difficult() == casual);
}

void Helper::move(float dt)
{
    // Called only with a non-empty path, so the target and path.back() exist. The last point is
    // read now, as the loop may empty the path.
    HelperTarget& target = *brain_.target();
    NodePath& path = target.path();
    const WayMap& map = farm_->way_map();
    const math::Vector2<float> last = cell_point(map, path.back());
    // The helper's own reservation would otherwise make the next cells look taken in the is_free
    // test below.
    release_cells();
    const float factor = target.speed_factor() + (is_boosted() ? 0.5f : 0.0f);
    float step = static_cast<float>(settings_.speed()) * factor * dt;
    math::Vector2<float> seg = cell_point(map, path.front()) - position_;
    float d = seg.length();
    // Spends the step across as many cells as it covers: with a step of 12 and 5 left to the next
    // cell, 7 carries on into the following segment.
    for (;;)
    {
        if (step <= d)
        {
            if (d > 0.0f)
            {
                seg *= step / d;
                position_ += seg;
            }
            break;
        }
        step -= d;
        position_ = cell_point(map, path.front());
        const WayMap::NodeIndex reached = path.front();
        path.pop_front();
        if (path.empty())
        {
            position_ = last;
            break;
        }
        const WayMap::NodeIndex& next = path.front();
        set_direction(direction_between({reached.column, reached.row}, {next.column, next.row}));
        // A next cell that is not free ends the walk at the cell just reached; the emptied path
        // stops further movement.
        if (!map.is_free(next.column, next.row))
        {
            path.clear();
            break;
        }
        seg = cell_point(map, next) - position_;
        d = seg.length();
    }
    reserve_cells();
}

void Helper::reserve_cells()
{
    release_cells();
    if (!farm_)
        return;
    WayMap& map = farm_->way_map();
    const math::Point2<int> centre =
        brain_.has_path()
            ? map.node_position(brain_.target()->path().front().column, brain_.target()->path().front().row)
            : round_to_point(position_);
    reservation_ = map.reserve_around(centre, settings_.radius());
}

void Helper::release_cells()
{
    if (farm_ && reservation_ != -1)
        farm_->way_map().release(reservation_);
    reservation_ = -1;
}

void Helper::set_direction(int direction)
{
    if (direction >= 0 && direction < FieldDirection::count)
        direction_ = direction;
}

bool Helper::is_selectable() const
{
    // Both flags are tested because one long hunger step can starve the helper without ever
    // marking it hungry.
    return !hunger_.is_hungry() && select_timer_.elapsed_ms() > select_pause_ms && !hunger_.is_starved();
}

void Helper::select()
{
    select_timer_.expire_now(0);
    play_sound("data/sounds/helper_click");
    boost_timer_.expire_now(0);
}

bool Helper::is_boosted() const
{
    return boost_timer_.elapsed_ms() < boost_ms;
}

float Helper::attack_damage() const
{
    return settings_.attack() * (is_boosted() ? 2.0f : 1.0f);
}

void Helper::pour()
{
    play_sound("data/sounds/helper_click");
    hunger_.empty();
}

bool Helper::can_whistle() const
{
    return whistle_timer_.elapsed_ms() > whistle_pause_ms;
}

void Helper::whistle()
{
    whistle_timer_.expire_now(0);
    play_sound("data/sounds/whistle_to_helper");
    // A starved helper makes the sound but keeps walking home, as the brain is not told.
    if (!hunger_.is_starved())
        brain_.whistle();
}

void Helper::play_sound(const char* name)
{
    if (farm_)
        farm_->play_sound(name);
}

math::Rect<int> Helper::sight_box() const
{
    const math::Point2<int> at = round_to_point(position_);
    math::Rect<int> box(at, at);
    // The standing, downward frame serves for every pose: at (100, 50) a 40 by 60 frame gives the
    // corners (80, 20) and (120, 80).
    if (const lumo::AnimationSpot* stand = animations_.spot(false, FieldDirection::down))
    {
        const Zest::Rect frame = stand->frame_rect();
        const math::Point2<int> corner(at.x() - frame.mWidth / 2, at.y() - frame.mHeight / 2);
        box = {corner.x(), corner.y(), corner.x() + frame.mWidth, corner.y() + frame.mHeight};
    }
    // The gathering icon stands for every job's: they share a place and size.
    if (Zest::Image* icon = helper_icon("data/bugs/helper/product_icon"))
    {
        const math::Point2<int> corner(at.x() + settings_.icon_offset().x(),
                                       at.y() + settings_.icon_offset().y());
        box = box.united(
            {corner.x(), corner.y(), corner.x() + icon->GetWidth(), corner.y() + icon->GetHeight()});
    }
    return box;
}

int Helper::draw_order() const
{
    return truncate_coordinate(position_.y()) + helper_draw_order_base;
}

void Helper::draw(Zest::Graphics* graphics)
{
    if (at_home_)
        return;
    animations_.draw(graphics, is_moving(), direction_, position_);
    if (const HelperTarget* target = brain_.target())
        if (Zest::Image* icon = target->icon())
        {
            const math::Point2<int> at = round_to_point(position_);
            graphics->DrawImage(icon, at.x() + settings_.icon_offset().x(),
                                at.y() + settings_.icon_offset().y());
        }
}

} // namespace tavok::sunvale
