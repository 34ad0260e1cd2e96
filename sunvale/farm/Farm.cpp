/*
 * Runs one location's playing field: it builds beds, obstacles, storages and pests from the
 * location's data, steps them through the day and turns clicks into gathered items, hits, pours
 * and power-ups. Each update counts the clock down first and moves plants, pests and flying
 * products only while time is left. close_day settles the stock, the wave and the save, and
 * prepare_day clears the field and starts the clock again. Obstacles, installed beds and lying
 * drops share the cells of way_map_, so whatever leaves the field must give its cells back. The
 * game may be null.
 */
#include "sunvale/farm/Farm.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/xml/Document.h"
#include "lumo/xml/Node.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/farm/BindValue.h"
#include "sunvale/farm/EffectsObject.h"
#include "sunvale/farm/FarmDataError.h"
#include "sunvale/farm/FarmHelper.h"
#include "sunvale/farm/FarmPicture.h"
#include "sunvale/farm/FarmPowerUp.h"
#include "sunvale/farm/FreeCells.h"
#include "sunvale/farmscreens/FieldControl.h"
#include "sunvale/farmscreens/WellControl.h"
#include "sunvale/farmscreens/WhetherTimeControl.h"
#include "sunvale/field/DropBugItemController.h"
#include "sunvale/field/DropBugPrizeController.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/field/LocationValues.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/game/Difficult.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/NameList.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/medals/BouqetMedalManager.h"
#include "sunvale/medals/TargetClicksMedalManager.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugAnimationLibrary.h"
#include "sunvale/pests/BugArriver.h"
#include "sunvale/plants/BonusRegistry.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/powerups/FarmPowerUps.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/towns/QuestManager.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/log/LogChannel.h"
#include "tavok/random/Random.h"
#include "zest/app/ZestAppBase.h"
#include "zest/pak/PakAccess.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{
namespace
{

// A flag in the user's tutorial record. queue_timed_hints sets it once the first prize has its
// hint, and until then gather_dropped_items takes no prize.
const char* const prize_tutorial = "prize_tutorial";
const char* const helper_hint = "helper";
// The moment the town's quest actions of this type run: a quest item was taken into the hand.
const char* const quest_item_taken = "on_gather_quest_item";

math::Point2<int> round_to_point(const math::Vector2<float>& v)
{
    // Adding a half before the cast rounds coordinates from 0 upwards to the nearest whole: 12.4
    // gives 12 and 12.5 gives 13.
    return {static_cast<int>(v.x() + 0.5f), static_cast<int>(v.y() + 0.5f)};
}

// The truncated distance of two field points is below the radius.
bool within(const math::Point2<int>& a, const math::Point2<int>& b, int radius)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    // With a whole radius the truncation changes nothing at the edge: for radius 10 a distance of
    // 9.9 is inside and one of 10.0 is outside.
    return static_cast<int>(std::sqrt(dx * dx + dy * dy)) < radius;
}

bool in_click_box(const FarmPest& pest, const math::Point2<int>& point)
{
    // The box has sides of twice the radius and leaves out its right and bottom edge: centre 100
    // and radius 20 cover 80 to 119 on each axis.
    const math::Point2<int> centre = round_to_point(pest.position());
    const int r = pest.click_radius();
    const int left = centre.x() - r;
    const int top = centre.y() - r;
    return left <= point.x() && point.x() < left + 2 * r && top <= point.y() && point.y() < top + 2 * r;
}

bool in_target(const FarmPest& pest, const math::Point2<int>& point)
{
    // The target is a square of 25 whose offset counts from the click box's top left corner, not
    // from the pest's centre. With centre 100, radius 20 and offset 5 it covers 85 to 109.
    const math::Point2<int> centre = round_to_point(pest.position());
    const int left = centre.x() - pest.click_radius() + pest.target_offset().x();
    const int top = centre.y() - pest.click_radius() + pest.target_offset().y();
    return left <= point.x() && point.x() < left + 25 && top <= point.y() && point.y() < top + 25;
}

// The damage factor of the last combo entry the hits reach; 1 below the first.
float combo_damage(const std::vector<ComboEntry>& combos, int hits)
{
    // The last entry that fits wins, so the list must rise by hits. With entries of 1.5 from 3
    // hits and 2 from 6 hits, five hits give 1.5 and seven give 2.
    float damage = 1.0f;
    for (const ComboEntry& combo : combos)
        if (combo.hits <= hits)
            damage = combo.damage;
    return damage;
}

// Takes every item of the field the test picks, freeing its cells; whether any was taken.
template <class Item, class Picks, class Take>
bool take_items(WayMap& map, std::map<int32_t, std::shared_ptr<Item>>& items, Picks picks, Take take)
{
    bool taken = false;
    for (auto it = items.begin(); it != items.end();)
    {
        if (!picks(*it->second))
        {
            ++it;
            continue;
        }
        // The map key is also the reservation the grid gave for the item's cells. It is copied
        // because it is still needed after the item was handed over, and the cells must be
        // released before the entry that knows them is gone.
        const int32_t key = it->first;
        take(it->second);
        map.release(key);
        it = items.erase(it);
        taken = true;
    }
    return taken;
}

void show_error(const std::string& text)
{
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = "Error";
    request.icon = platform::MessageIcon::information;
    platform::message_box().show(request);
}

} // namespace

Farm::Farm(Game* game, const std::string& location)
    : game_(game), location_(location), inventory_(game), water_storage_(this),
      marks_obstacle_(this, "marks_obstacle"), product_storage_(this), auto_bouquet_level_(this, location),
      bouquet_orders_(*this)
{
    // Must come before load, which reads the waves through the arriver made here.
    join_pests();
    load();
    inventory_.clear_group("product");
    // A new farm counts as having its weather, kind 0, so the first prepare_day does not draw
    // another. close_day clears the flag for the days after.
    weather_chosen_ = true;
    whether_kind_ = 0;
    create_power_ups(*this);
    for (const std::shared_ptr<FarmPowerUp>& power_up : power_ups_)
        power_up->load_level();
    marks_obstacle_.refresh(0.0f);
    bug_speed_factor_ = 1.0f;
    bind_combo_time();
    combo_timer_ = combo_time_;
    if (game_)
        bouquet_medals_ = std::make_shared<BouqetMedalManager>(game_);
}

Farm::Farm(Game* game)
    : game_(game), inventory_(game), water_storage_(this), marks_obstacle_(this, "marks_obstacle"),
      product_storage_(this), auto_bouquet_level_(this, std::string()), bouquet_orders_(*this)
{
    join_pests();
    // Their levels load once the record has named the location.
    create_power_ups(*this);
    // The same grid that load sets up. This constructor reads no location data, so it has to make
    // the grid itself.
    way_map_.init(800, 600, 25, 15);
    weather_chosen_ = false;
    if (game_)
        bouquet_medals_ = std::make_shared<BouqetMedalManager>(game_);
}

void Farm::bind_combo_time()
{
    bugs_holder_ = std::make_unique<lumo::LumoPropertyHolder>("root/bugs", true);
    // The setter writes into this farm, so the holder must not outlive it; being a member, it
    // cannot.
    bind_value<float>(*bugs_holder_, "combo_time", 3.0f,
                      [this](const float& seconds) { combo_time_ = seconds; });
}

void Farm::join_pests()
{
    // Without a game the farm makes a library of its own, so the pointer is set in either case.
    bug_animations_ = game_ ? game_->bug_animations() : std::make_shared<BugAnimationLibrary>();
    bug_arriver_ = std::make_unique<BugArriver>(this);
}

Farm::~Farm()
{
    // The controls were made with a pointer to this farm and the well control hangs in a parent,
    // so they are taken down while the farm is still whole.
    destroy_controls();
    // Each pest gives its cells back to the grid as it goes.
    bugs_.clear();
}

void Farm::load()
{
    // The obstacles and ridges take their pictures as they are read.
    load_pictures();
    // A new grid forgets all the old cells, so the lists of what stood on them are emptied with
    // it. The steps below then occupy cells again as they add obstacles and beds.
    way_map_.init(800, 600, 25, 15);
    obstacles_.clear();
    ridges_.clear();
    buyable_ridges_.clear();
    water_storage_.clear();
    product_storage_.clear();
    marks_obstacle_.clear_marks();

    const std::string file = location_file_path(location_);
    const lumo::xml::Document* document = location_document(location_);
    if (!document->load_error().empty())
        throw FarmDataError(file, lumo::xml::damaged_file_words);
    // Three outcomes stop the load: a document or file without the element, a file that is known
    // to be missing, and any fault load_field finds. Only what is left over is logged and played
    // with an empty field.
    if (const lumo::xml::Node::Ptr farm = document->find_node("farm"))
        load_field(*farm, file);
    else if (!document->roots().empty() || Zest::PakFileExists(file))
        throw FarmDataError(file, "no \"farm\" element");
    else if (location_file_missing(location_))
        // A farm without its storages and field would be played, and saved, as if whole.
        throw FarmDataError(file, "the file is missing");
    else
        default_warning_log.line_named("farm") << file << ": no farm data; the field stays empty";
    require_farm_picture(location_);

    const std::string ridges = "root/locations/" + location_ + "/farm/ridges";
    // Without a "ridges_count" a location starts with three beds on the field and has none for
    // sale. Only the first set takes cells of the grid.
    load_ridges(ridges + "/at_start", 3, ridges_, true);
    load_ridges(ridges + "/not_installed", 0, buyable_ridges_, false);
    // The orders' places show the products' pictures, which are the location's.
    load_pictures();
    prizes_.load(location_);
    bug_arriver_->load();
    bouquet_orders_.load(location_);
    // Each storage starts with one unit in use, provided its data gave it a place to put one.
    if (water_storage_.can_add_unit())
        water_storage_.add_unit();
    if (product_storage_.can_add_unit())
        product_storage_.add_unit();
}

void Farm::load_pictures()
{
    // The storages' units and the field's pictures belong to the location's resource group,
    // which a new or loaded game needs before any screen of the location has loaded it. A
    // location without a group of its own shares the first location's pictures.
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        return;
    for (const std::string& group : {location_, std::string("location_1")})
    {
        // A group that is not declared is passed over without a word; only one that is declared
        // and fails to load is logged.
        if (!skin->declares_resources(group))
            continue;
        try
        {
            // The first group that loads ends the search. If this throws, the loop goes on to the
            // next group, and when none loads the farm carries on without these pictures.
            skin->load_resources(group);
            return;
        }
        catch (const std::exception& error)
        {
            default_warning_log.line_named("farm")
                << "the pictures of " << group << " are not loaded: " << error.what();
        }
    }
}

void Farm::load_field(const lumo::xml::Node& farm, const std::string& file)
{
    // Every fault is found before the field changes, so a bad file leaves no half-built farm.
    for (const lumo::xml::Node::Ptr& child : farm.children())
    {
        // A missing attribute passes, as only a value that is there but is not a pair of integers
        // is refused. Where an attribute must be present, the branches below test for that
        // themselves.
        const auto require_pair = [&](const char* attribute)
        {
            if (has_value(*child, attribute) && !int_pair(*child, attribute))
                throw FarmDataError(file,
                                    "\"" + child->name() + "\" has no integer pair in \"" + attribute + "\"");
        };
        if (child->name() == "obstacle" || child->name() == "dynamic_obstacle")
        {
            require_pair("position");
            require_pair("dimensions");
        }
        else if (child->name() == "water_storage" || child->name() == "product_storage")
            for (const lumo::xml::Node::Ptr& place : child->children())
            {
                // An incomplete place is skipped, not refused. The reading loop further down uses
                // the same three attributes as its test and takes the pair without checking it, so
                // the two conditions must stay alike.
                if (!has_value(*place, "object") || !has_value(*place, "position") ||
                    !has_value(*place, "progress_height"))
                    continue;
                for (const char* attribute : {"capacity", "price"})
                    if (!has_value(*place, attribute))
                        throw FarmDataError(file, "a place of \"" + child->name() + "\" lacks \"" +
                                                      attribute + "\"");
                if (!int_pair(*place, "position"))
                    throw FarmDataError(file, "a place of \"" + child->name() +
                                                  "\" has no integer pair in \"position\"");
            }
        else if (child->name() == "marks_obstacle")
            for (const lumo::xml::Node::Ptr& mark : child->children())
                if (has_value(*mark, "mark") && has_value(*mark, "position") &&
                    has_value(*mark, "dimensions"))
                {
                    // Asked only of marks that have all three attributes above, because the
                    // reading loop adds only those and reads their image.
                    if (!has_value(*mark, "image"))
                        throw FarmDataError(file, "a mark of \"marks_obstacle\" lacks \"image\"");
                    if (!int_pair(*mark, "position") || !int_pair(*mark, "dimensions"))
                        throw FarmDataError(file, "a mark of \"marks_obstacle\" has no integer pair");
                }
    }
    // The clock checks its own values and may throw as well, so it is read after the checks above
    // and before the first obstacle is added.
    clock_.load(farm, file);

    // Plain obstacles go onto the grid in a pass of their own, ahead of the other elements
    // wherever they stand in the file.
    for (const lumo::xml::Node::Ptr& child : farm.children())
        if (child->name() == "obstacle")
            add_obstacle(Obstacle::from_node(*child));
    for (const lumo::xml::Node::Ptr& child : farm.children())
    {
        const std::string& name = child->name();
        if (name == "dynamic_obstacle")
        {
            // This only stores the obstacle under its name. It takes no cells until
            // show_dynamic_obstacle puts it on the field, unless an equal one under that name was
            // already showing.
            if (has_value(*child, "name"))
                set_dynamic_obstacle(text_value(*child, "name"), Obstacle::from_node(*child));
        }
        else if (name == "water_storage" || name == "product_storage")
        {
            UnitStorage& storage = name == "water_storage" ? static_cast<UnitStorage&>(water_storage_)
                                                           : static_cast<UnitStorage&>(product_storage_);
            for (const lumo::xml::Node::Ptr& place : child->children())
                if (has_value(*place, "object") && has_value(*place, "position") &&
                    has_value(*place, "progress_height"))
                    storage.add_place(text_value(*place, "object"), *int_pair(*place, "position"),
                                      int_value(*place, "progress_height"), int_value(*place, "capacity"),
                                      int_value(*place, "price"));
        }
        else if (name == "buy_vegetation_set")
        {
            for (std::string& vegetation : split_name_list(text_value(*child, "vegetations")))
                buy_vegetations_.push_back(std::move(vegetation));
        }
        else if (name == "well_object")
        {
            // The two names serve twice: remove_well and restore_well use the well's to create the
            // item, and remove_well hides the dynamic obstacles stored under both.
            if (has_value(*child, "well"))
                well_item_name_ = text_value(*child, "well");
            if (has_value(*child, "pail"))
                pail_item_name_ = text_value(*child, "pail");
        }
        else if (name == "marks_obstacle")
        {
            for (const lumo::xml::Node::Ptr& mark : child->children())
                if (has_value(*mark, "mark") && has_value(*mark, "position") &&
                    has_value(*mark, "dimensions"))
                {
                    const math::Point2<int> size = *int_pair(*mark, "dimensions");
                    marks_obstacle_.add_mark(text_value(*mark, "mark"), *int_pair(*mark, "position"),
                                             {size.x(), size.y()}, text_value(*mark, "image"));
                }
        }
    }
}

void Farm::load_ridges(const std::string& set, int default_count, std::vector<std::shared_ptr<Ridge>>& into,
                       bool on_grid)
{
    lumo::LumoPropertyHolder holder(set, true);
    const int count = holder.get_int("ridges_count", default_count);
    // The beds' settings are looked up below the name the holder reports when it is bound, and
    // below the given set otherwise. With a count of 3 they are read from ridge_1 to ridge_3, so
    // numbering starts at 1.
    const std::string name = holder.is_bound() ? holder.properties_name() : set;
    for (int i = 1; i <= count; ++i)
    {
        auto obstacle = std::make_shared<Obstacle>(math::Point2<int>{0, 0}, math::Dimensions2<int>{50, 50},
                                                   std::string(), math::Point2<int>{0, 0});
        // Beds lie under everything else on the field.
        obstacle->set_draw_priority_offset(-10000);
        auto ridge = std::make_shared<Ridge>(math::Point2<int>{0, 0}, math::Dimensions2<int>{50, 50},
                                             obstacle, name + "/ridge_" + std::to_string(i));
        // Comes before the cells are taken, so that a place or size the bed reads here, not the
        // (0, 0) and 50 by 50 it was made with, is what the grid gets.
        ridge->load(this);
        into.push_back(ridge);
        if (on_grid)
        {
            // Beds that are for sale skip this and hold no cells; install_ridge takes them when
            // the bed is bought.
            way_map_.occupy_rect(ridge->obstacle()->position(), ridge->obstacle()->dimensions());
            ridge->set_installed(true);
        }
    }
}

bool Farm::install_ridge(Ridge& ridge)
{
    const auto found =
        std::find_if(buyable_ridges_.begin(), buyable_ridges_.end(),
                     [&ridge](const std::shared_ptr<Ridge>& offered) { return offered.get() == &ridge; });
    if (found == buyable_ridges_.end())
        return false;
    // A counted copy, since erasing the list's entry could otherwise destroy the very bed the
    // argument refers to.
    const std::shared_ptr<Ridge> bought = *found;
    buyable_ridges_.erase(found);
    ridges_.push_back(bought);
    way_map_.occupy_rect(bought->obstacle()->position(), bought->obstacle()->dimensions());
    bought->set_installed(true);
    play_sound("data/sounds/ridge_install");
    return true;
}

void Farm::add_obstacle(const std::shared_ptr<Obstacle>& obstacle)
{
    obstacles_.push_back(obstacle);
    way_map_.occupy_rect(obstacle->position(), obstacle->dimensions());
}

void Farm::set_dynamic_obstacle(const std::string& name, const std::shared_ptr<Obstacle>& obstacle)
{
    // Must run before the entry is replaced, because hiding finds the obstacle on the field
    // through the old entry. Its result tells whether the new one has to take the old one's place
    // at once.
    const bool shown = hide_dynamic_obstacle(name);
    dynamic_obstacles_[name] = obstacle;
    if (shown)
        show_dynamic_obstacle(name);
}

void Farm::show_dynamic_obstacle(const std::string& name)
{
    // Hiding first makes a repeated call harmless to the lists: the obstacle stands on the field
    // once, however often it is shown.
    hide_dynamic_obstacle(name);
    const auto found = dynamic_obstacles_.find(name);
    if (found != dynamic_obstacles_.end())
        add_obstacle(found->second);
}

bool Farm::hide_dynamic_obstacle(const std::string& name)
{
    const auto found = dynamic_obstacles_.find(name);
    if (found == dynamic_obstacles_.end())
        return false;
    // Compared by value, not by address, so an equal obstacle on the field counts as the shown one
    // even when it is a different object.
    const auto shown = std::find_if(obstacles_.begin(), obstacles_.end(),
                                    [&](const auto& obstacle) { return *obstacle == *found->second; });
    if (shown == obstacles_.end())
        return false;
    // The cells are freed first, while the entry that knows their position and size still exists.
    way_map_.free_rect((*shown)->position(), (*shown)->dimensions());
    obstacles_.erase(shown);
    return true;
}

Obstacle* Farm::dynamic_obstacle(const std::string& name) const
{
    // An unknown name throws std::out_of_range. A known one is returned whether or not it is on
    // the field at the moment.
    return dynamic_obstacles_.at(name).get();
}

void Farm::set_power_up(PowerUpSlot slot, std::shared_ptr<FarmPowerUp> power_up)
{
    power_ups_[slot] = std::move(power_up);
}

// ---- the day ----

void Farm::update(float dt)
{
    // The field moves before the controls are refreshed, so the clock display below gets the time
    // left after this step.
    update_objects(dt);
    combo_timer_ -= dt;
    if (game_)
        game_->events().update(dt);
    controllers_.update(dt);
    if (helper_)
        helper_->calculate(dt);
    if (whether_time_control_)
    {
        whether_time_control_->set_seconds_left(clock_.time_left());
        whether_time_control_->mark_dirty();
    }
    if (field_control_)
    {
        field_control_->update(dt);
        field_control_->mark_dirty();
    }
    if (well_control_)
        well_control_->update(dt);
    // close_day raises this flag, and the sound is played at the first update that follows, once
    // only.
    if (day_start_sound_pending_)
    {
        play_sound("data/sounds/day_start");
        day_start_sound_pending_ = false;
    }
    queue_timed_hints(dt);
    marks_obstacle_.refresh(dt);
}

void Farm::queue_timed_hints(float dt)
{
    // Under the key of the farm screen that shows them, this location's: a key fixed to
    // location_1 would keep these hints queued unseen on every later location's farm.
    const std::string screen = "farm_" + location_;
    if (helper_)
    {
        // Once the delay has run out this is tried at every update. For a user whose record
        // already has the helper's flag the sight test is left out and the hint goes straight to
        // the queue.
        if (helper_hint_delay_ > 0.0f)
            helper_hint_delay_ -= dt;
        else if (tutorial_shown(helper_hint) || helper_in_sight_of_hint())
            queue_hint(screen, helper_hint, round_to_point(helper_->position()));
    }
    if (tutorial_shown(prize_tutorial) || !prize_dropped_)
        return;
    if (prize_hint_delay_ > 0.0f)
    {
        // Counts only from the first dropped prize on, because the test above returns while none
        // has fallen.
        prize_hint_delay_ -= dt;
        return;
    }
    if (!game_ || !game_->hints().queue(screen, "prize") || dropped_items_.empty())
        return;
    // The hint is placed at the item with the highest reservation key, the last one in the map's
    // order.
    game_->hints().set_position(screen, "prize", dropped_items_.rbegin()->second->position());
    // Set only after the hint was queued and placed. While the queue refuses it, the flag stays
    // unset and the next update tries again.
    mark_tutorial_shown(prize_tutorial);
}

// Near the field's top or left the balloon turns to the other side of the helper, over it
// whatever its data offset: a hint that hid the helper it introduces. It waits for a spot the
// balloon leaves in sight, which the walking helper soon reaches.
bool Farm::helper_in_sight_of_hint() const
{
    const math::Rect<int> balloon = hint_screen_balloon_box(helper_hint, round_to_point(helper_->position()));
    return balloon.intersection(helper_->sight_box()).is_empty();
}

void Farm::update_objects(float dt)
{
    // run keeps returning true after the day has ended, so plants, pests and power-ups stand still
    // from then on, and effects still in flight are dropped.
    if (clock_.run(dt))
    {
        bug_speed_factor_ = 1.0f;
        effects_.clear();
        return;
    }
    for (const std::shared_ptr<FarmPowerUp>& power_up : power_ups_)
        if (power_up)
            power_up->update_state(dt);
    grow_plants(dt);
    for (auto bug = bugs_.begin(); bug != bugs_.end();)
    {
        // Pests that died or left are taken out here, on the next step, and not when it happened.
        // erase returns the following entry, so the loop must not advance a second time.
        if ((*bug)->is_dead() || (*bug)->has_left())
        {
            bug = bugs_.erase(bug);
            continue;
        }
        (*bug)->calculate(dt);
        ++bug;
    }
    // A reserved product has been taken by something other than a click, since
    // gather_flying_products removes its own at once. Its cells and its controller are let go
    // before the list forgets it.
    std::erase_if(flying_products_,
                  [this](const std::shared_ptr<FlyingProduct>& flying)
                  {
                      if (!flying->product()->is_reserved())
                          return false;
                      release(*flying);
                      return true;
                  });
    bug_arriver_->update(dt);
}

void Farm::grow_plants(float dt)
{
    for (const std::shared_ptr<Ridge>& ridge : ridges_)
    {
        Vegetation* vegetation = ridge->vegetation();
        if (!vegetation)
            continue;
        // The upgrade is asked for first, so if both are pending in one step the degrade is
        // applied last. Each one that is found plays its sound and regroups the inventory.
        for (const auto& [take, sound] :
             {std::pair{&Vegetation::take_pending_upgrade, "data/sounds/vegetation_upgrade"},
              std::pair{&Vegetation::take_pending_degrade, "data/sounds/vegetation_degrade"}})
        {
            std::string name;
            if (!(vegetation->*take)(name))
                continue;
            play_sound(sound);
            InventoryManager* inventory = inventory_for(*vegetation);
            vegetation->change_to(name);
            // The item's name changed: it moves to the list of its new name.
            if (InventoryGroup* group = inventory ? inventory->group(vegetation->kind()) : nullptr)
                group->regroup_by_name();
        }
        vegetation->grow(dt);
        // The last thing done with the plant in this step, as the pointer may no longer be valid
        // once the bed has let it go. The bed itself keeps its cells on the grid.
        if (vegetation->is_dead())
            take_off_field(*ridge);
    }
}

void Farm::take_off_field(Ridge& ridge)
{
    // The game remembers the tutorial's plant by pointer, which must be cleared while the plant
    // still exists.
    if (game_ && ridge.vegetation() && game_->tutorial_vegetation() == ridge.vegetation())
        game_->set_tutorial_vegetation(nullptr);
    ridge.remove_vegetation();
}

void Farm::release(const FlyingProduct& product)
{
    // Gives back the cells and ends the flight but leaves flying_products_ alone; whoever calls
    // this has to remove the entry, or it would be released again later.
    way_map_.release(product.reservation());
    if (product.controller())
        product.controller()->finish();
}

void Farm::prepare_day()
{
    combo_count_ = 0;
    // Gives the day its time before anything else is set up; the length stored for the day after
    // grows in the same call.
    clock_.start_next_day();
    bugs_.clear();
    bug_arriver_->on_prepare_day();
    // Emptying the map alone would leave these cells taken for good, so each reservation is
    // released by its key before the list is cleared. The dropped items below are treated alike.
    for (const auto& [key, item] : quest_items_)
        way_map_.release(key);
    quest_items_.clear();
    for (const auto& [key, item] : dropped_items_)
        way_map_.release(key);
    dropped_items_.clear();
    for (const std::shared_ptr<Ridge>& ridge : ridges_)
        if (Vegetation* vegetation = ridge->vegetation())
        {
            // A plant marked as removed may still sit in its bed. It is taken off here, and only
            // the others start the day anew.
            if (vegetation->is_removed())
                take_off_field(*ridge);
            else
                vegetation->restart();
        }
    for (const std::shared_ptr<FlyingProduct>& flying : flying_products_)
        release(*flying);
    flying_products_.clear();
    if (well_control_)
        well_control_->refill();
    // The fill is worked out after the field was cleared, so the storages show the stock the day
    // begins with.
    water_storage_.update_fill();
    product_storage_.update_fill();
    pick_weather();
    if (whether_time_control_)
        whether_time_control_->set_weather(whether_kind_);
}

void Farm::pick_weather()
{
    // The flag allows one choice per day: close_day lowers it, and further calls before the next
    // close_day keep the weather.
    if (weather_chosen_)
        return;
    weather_chosen_ = true;
    // Before day 5, or without a game, the kind is 0. From day 5 on it is a random number's
    // remainder by 3.
    whether_kind_ = game_ && game_->day() >= 5 ? tavok::rand() % 3 : 0;
}

void Farm::close_day()
{
    bug_speed_factor_ = 1.0f;
    // The turn of the day may change the stock, so this comes before the storages work out their
    // fill below.
    inventory_.on_new_day();
    if (helper_)
        helper_->drop_target();
    water_storage_.update_fill();
    product_storage_.update_fill();
    // Only these four slots are reset, and of them only those that are filled and above level 0.
    for (const PowerUpSlot slot : {horn_slot, neptun_slot, clock_slot, altar_slot})
        if (const std::shared_ptr<FarmPowerUp>& power_up = power_ups_[slot];
            power_up && power_up->level() > 0)
            power_up->reset();
    weather_chosen_ = false;
    day_start_sound_pending_ = true;
    if (game_)
        game_->events().next_day();
    // The arriver does not take the bus's turn of the day: every farm's arriver hears that, and
    // a wave would be skipped on each.
    bug_arriver_->next_wave();
    advance_story_marks();
    ++day_count_;
    // Saving comes last so that the record already has the next wave, the story marks and the
    // raised day count.
    if (game_ && game_->session())
        game_->session()->save();
}

void Farm::advance_story_marks()
{
    if (!game_ || game_->has_mark("end_day3") || game_->location() != "location_5")
        return;
    // The marks are tested from the last to the first so that each closed day moves the story one
    // step. After "finish_quest" the first close sets "end_day1", the second "end_day2" and the
    // third "end_day3"; tested the other way round, one call would set all three.
    if (game_->has_mark("end_day2") && !game_->has_mark("end_day3"))
        game_->set_mark("end_day3");
    if (game_->has_mark("end_day1") && !game_->has_mark("end_day2"))
        game_->set_mark("end_day2");
    if (!game_->has_mark("end_day1") && game_->has_mark("finish_quest"))
        game_->set_mark("end_day1");
}

// ---- clicks ----

bool Farm::on_click(const math::Point2<int>& point)
{
    // The target-click medal counts a click that something took as a hit, any other as a miss.
    TargetClicksMedalManager* medal = game_ ? game_->target_clicks_medal_manager() : nullptr;
    if (medal)
        medal->begin_click();
    const bool used = use_click(point);
    if (medal)
    {
        if (used)
            medal->mark_hit();
        medal->end_click();
    }
    return used;
}

bool Farm::use_click(const math::Point2<int>& point)
{
    // Results are gathered with |=, so a click is offered to every taker and can, for example,
    // pick up a quest item and a prize together. With the farm disabled, plants, flying products
    // and pests do not react, while lying items, the helper and power-ups still do.
    bool used = false;
    if (farm_enabled_ && game_)
        for (const std::shared_ptr<Ridge>& ridge : ridges_)
            if (Vegetation* vegetation = ridge->vegetation())
                used |= vegetation->on_click(point, ridge.get(), game_);
    if (farm_enabled_)
        used |= gather_flying_products(point);
    used |= gather_quest_items(point);
    used |= gather_dropped_items(point);
    const bool pest_hit = farm_enabled_ && hit_bugs(point);
    used |= pest_hit;
    // A click that hit a pest is kept from the helper, so fighting next to it does not select or
    // water it by accident.
    if (!pest_hit)
        used |= click_helper(point);
    used |= activate_power_ups(point);
    return used;
}

bool Farm::gather_flying_products(const math::Point2<int>& point)
{
    bool used = false;
    for (auto it = flying_products_.begin(); it != flying_products_.end();)
    {
        // This copy keeps the flying product alive, and with it the product the reference below
        // points into, through the handlers and the erase.
        const std::shared_ptr<FlyingProduct> flying = *it;
        const std::shared_ptr<Product>& product = flying->product();
        // Without a game, out of reach or with the limit for this product reached, the product
        // stays in the air and the click is not used up by it.
        if (!game_ ||
            !within(round_to_point(flying->position()), point, product->node_radius(product->name())) ||
            product->is_limit_reached(game_))
        {
            ++it;
            continue;
        }
        // Set before the event and the inventory are told, so that whoever they reach already sees
        // the product as taken.
        product->set_reserved(true);
        // The hint layer pays the same again, more for a fast gather.
        game_->add_experience(product->exp());
        game_->events().product_gathered(flying->source().get(), product.get());
        game_->add_item(product);
        apply_bonuses(game_->bonuses(), product->bonuses(), game_, this);
        release(*flying);
        it = flying_products_.erase(it);
        used = true;
    }
    return used;
}

bool Farm::gather_quest_items(const math::Point2<int>& point)
{
    const bool taken = take_items(
        way_map_, quest_items_,
        [&point](const QuestItem& item) { return within(item.position(), point, item.drop_radius()); },
        [this](const std::shared_ptr<QuestItem>& item)
        {
            if (!game_)
                return;
            // The event goes out before the item joins the inventory, so its listeners still see
            // the stock without it.
            game_->events().quest_item_gathered(item.get(), game_);
            game_->add_item(item);
        });
    // The story hears of the find while the player looks at it, not at the day's end. Only a
    // town the player came through has a say; none is made here.
    if (taken && game_)
        if (const auto town = game_->towns().find(game_->location()); town != game_->towns().end())
            town->second->quest_manager().run_quest_actions(quest_item_taken);
    return taken;
}

bool Farm::gather_dropped_items(const math::Point2<int>& point)
{
    // Prizes wait on the field until the player has learnt what they are.
    if (!tutorial_shown(prize_tutorial))
        return false;
    // Being near enough or passing the item's own hit test will do. The item is not put into the
    // inventory here: whatever it gives comes from those who listen to the event.
    return take_items(
        way_map_, dropped_items_,
        [&point](const DroppedItem& item)
        { return within(item.position(), point, item.drop_radius()) || item.hit_test(point); },
        [this](const std::shared_ptr<DroppedItem>& item)
        {
            if (game_)
                game_->events().dropped_item_gathered(item.get(), game_);
        });
}

bool Farm::hit_bugs(const math::Point2<int>& point)
{
    // Every pest whose box holds the point is hit, so one click on two overlapping pests can raise
    // the combo by two.
    bool hit = false;
    // A kill may remove pests from the list through the event bus: walk a copy.
    const std::list<std::shared_ptr<FarmPest>> pests = bugs_;
    for (const std::shared_ptr<FarmPest>& pest : pests)
    {
        if (!in_click_box(*pest, point))
            continue;
        float multiplier = 1.0f;
        // While no target is shown, any hit in the box counts for the combo; with one shown, only
        // a hit on it does. A hit beside it ends the combo and hides the target, so the next hit
        // starts again at 1: hit, hit, miss, hit counts 1, 2, 0, 1.
        if (!pest->is_target_shown() || in_target(*pest, point))
        {
            pest->show_new_target();
            ++combo_count_;
            combo_timer_ = combo_time_;
            multiplier = game_ ? combo_damage(game_->combos(), combo_count_) : 1.0f;
            if (game_)
                game_->events().combo_hit(pest->as_bug(), combo_count_, multiplier);
        }
        else
        {
            pest->hide_target();
            combo_count_ = 0;
            combo_timer_ = combo_time_;
        }
        // A hit beside the target still hurts the pest, at the plain factor of 1.
        pest->hit(weapon_damage(*pest), multiplier);
        hit = true;
        // Asked after the hit has been dealt, so the kill is reported and its experience paid in
        // the same click.
        if (pest->is_dead() && game_)
        {
            game_->events().bug_killed(pest->as_bug());
            game_->add_experience(pest->exp());
        }
    }
    return hit;
}

bool Farm::reaches_helper(const math::Point2<int>& point) const
{
    const math::Vector2<float> at = helper_->position();
    const float dx = static_cast<float>(point.x()) - at.x();
    const float dy = static_cast<float>(point.y()) - at.y();
    const int radius = helper_->click_radius();
    // Comparing squares saves the root, and the edge is outside: with radius 30 an offset of (18,
    // 24) gives 900 on both sides and does not reach.
    return static_cast<float>(radius * radius) > dx * dx + dy * dy;
}

bool Farm::click_helper(const math::Point2<int>& point)
{
    if (!helper_)
        return false;
    bool used = false;
    if (helper_->is_selectable() && reaches_helper(point))
    {
        helper_->select();
        used = true;
    }
    // A test of its own, not an else: one click can select the helper and water it too, if it is
    // hungry after being selected.
    if (helper_->is_hungry() && reaches_helper(point))
    {
        // An empty sample that only tells the game which inventory water belongs to.
        const Water sample;
        InventoryManager* inventory = game_ ? game_->inventory_for(&sample) : nullptr;
        const std::shared_ptr<Water> water = Vegetation::find_water(inventory);
        if (!water)
        {
            if (game_)
                game_->events().no_water_for_helper(helper_->as_helper());
        }
        else
        {
            // The unit is marked and then purged, and the barrels are refreshed last, because only
            // after the purge does the count of water lack the unit poured.
            water->mark_removed();
            game_->purge_inventories();
            helper_->pour();
            water_storage_.update_fill();
        }
        // Also without water the click counts as used, as the player aimed at the helper and was
        // told that none is left.
        used = true;
    }
    return used;
}

bool Farm::activate_power_ups(const math::Point2<int>& point)
{
    bool used = false;
    // Slots may be empty, and a power-up at level 0 ignores clicks. The loop does not stop at the
    // first hit, so overlapping power-ups each get their chance; the click is used if one of them
    // accepts it.
    for (const std::shared_ptr<FarmPowerUp>& power_up : power_ups_)
        if (power_up && power_up->level() > 0 && power_up->hit_test(point) && power_up->activate(point))
            used = true;
    return used;
}

void Farm::on_context_click(const math::Point2<int>& /*point*/)
{
    if (helper_ && helper_->can_whistle())
        helper_->whistle();
}

int Farm::cursor_kind_at(const math::Point2<int>& point)
{
    // The first match decides, so the order of these tests is the order of priority: plants,
    // flying products, quest items, prizes, pests, the helper and last the power-ups. 0 means that
    // nothing here reacts to the point.
    if (farm_enabled_)
        for (const std::shared_ptr<Ridge>& ridge : ridges_)
            if (Vegetation* vegetation = ridge->vegetation())
                if (const int kind = vegetation->cursor_kind(point, ridge.get(), inventory_for(*vegetation)))
                    return kind;
    if (farm_enabled_)
        for (const std::shared_ptr<FlyingProduct>& flying : flying_products_)
            if (within(round_to_point(flying->position()), point,
                       flying->product()->node_radius(flying->product()->name())))
                return 2;
    for (const auto& [key, item] : quest_items_)
        if (within(item->position(), point, item->drop_radius()))
            return 2;
    for (const auto& [key, item] : dropped_items_)
        if (within(item->position(), point, item->drop_radius()))
            return 2;
    if (farm_enabled_)
        for (const std::shared_ptr<FarmPest>& pest : bugs_)
            if (in_click_box(*pest, point))
            {
                // Pointing at a pest for the first time queues its hint, once in the life of this
                // farm object. For that reason the method cannot be const.
                if (!first_bug_hint_queued_)
                {
                    first_bug_hint_queued_ = true;
                    pest->queue_hint();
                }
                return 6;
            }
    if (helper_ && helper_->is_selectable() && reaches_helper(point))
        return 4;
    if (helper_ && helper_->is_hungry() && reaches_helper(point))
        return 10;
    for (const std::shared_ptr<FarmPowerUp>& power_up : power_ups_)
        if (power_up && power_up->level() > 0 && power_up->hit_test(point))
            return power_up->cursor_kind();
    return 0;
}

float Farm::weapon_damage(const FarmPest& pest) const
{
    if (!game_)
        return 1.0f;
    // General skill, skill against this pest and the weapon multiply: 1.5, 2 and 4 make 12. No
    // weapon counts as 1, and without a game the damage is 1.
    const float skill =
        game_->skills().value("attack") * game_->skills().value("attack_specific_" + pest.name());
    return skill * (game_->weapon() ? game_->weapon()->attack() : 1.0f);
}

// ---- pests and drops ----

std::shared_ptr<Bug> Farm::create_bug(const std::string& name, const math::Point2<int>& position)
{
    try
    {
        auto bug = std::make_shared<Bug>(
            name, math::Vector2<float>{static_cast<float>(position.x()), static_cast<float>(position.y())},
            this);
        // May throw, so the pest joins the list only afterwards and a half-made one never gets
        // there. On failure the player sees a message and the caller gets an empty pointer, which
        // it must check.
        bug->init();
        bugs_.push_back(bug);
        return bug;
    }
    catch (const std::exception& error)
    {
        default_warning_log.line_named("farm") << "Can't init bug: " << name << ": " << error.what();
        show_error("Can't init bug: " + name);
        return {};
    }
}

void Farm::add_bug(std::shared_ptr<FarmPest> pest)
{
    bugs_.push_back(std::move(pest));
}

void Farm::remove_bug(Bug* bug)
{
    // The cast selects the overload for the base class; without it this method would call itself
    // without end.
    remove_bug(static_cast<const FarmPest*>(bug));
}

void Farm::remove_bug(const FarmPest* pest)
{
    const auto found =
        std::find_if(bugs_.begin(), bugs_.end(), [pest](const auto& held) { return held.get() == pest; });
    if (found != bugs_.end())
        bugs_.erase(found);
}

void Farm::drop_bug_items(const std::vector<std::string>& names, const math::Point2<int>& point)
{
    for (const std::string& name : names)
    {
        // One lying on the field for each the game still wants: another would go without a word
        // when clicked.
        const auto lying = std::count_if(quest_items_.begin(), quest_items_.end(),
                                         [&name](const auto& entry) { return entry.second->name() == name; });
        // Counted anew for each name, so repeats in the list are limited too: with two still
        // wanted and none lying, the same name three times drops two. Without a game nothing is
        // dropped.
        if (!game_ || game_->quest_item_left(name) <= lying)
            continue;
        auto item = std::make_shared<QuestItem>();
        item->set_name(name);
        // With no free cell near the point this item is left out, and the loop goes on with the
        // next name.
        const std::optional<WayMap::NodeIndex> cell = free_cell_near(way_map_, point, item->drop_radius());
        if (!cell)
            continue;
        const math::Point2<int> target = way_map_.node_position(cell->column, cell->row);
        controllers_.add(std::make_shared<DropBugItemController>(point, target, item));
        // The cells are reserved at once, though the item is still on its way, so the next item of
        // this loop is given another place. The returned key is what releases them later.
        quest_items_[way_map_.reserve_around(target, item->drop_radius())] = item;
    }
}

void Farm::drop_bug_prizes(float prize_k, const math::Point2<int>& point, bool all)
{
    // An empty result means that the draw gave no prize. Without a game the draw uses the casual
    // difficulty.
    const std::optional<std::string> name =
        prizes_.draw(prize_k, all, difficult_name(game_ ? game_->difficult() : casual));
    if (!name)
        return;
    auto item = std::make_shared<DroppedItem>();
    item->load(*name);
    const std::optional<WayMap::NodeIndex> cell = free_cell_near(way_map_, point, item->drop_radius());
    if (!cell)
        return;
    const math::Point2<int> target = way_map_.node_position(cell->column, cell->row);
    controllers_.add(std::make_shared<DropBugPrizeController>(point, target, item));
    dropped_items_[way_map_.reserve_around(target, item->drop_radius())] = item;
    // Starts the wait for the prize hint in queue_timed_hints, without which the user could not
    // pick the prize up.
    prize_dropped_ = true;
}

void Farm::drop_altar_item(const std::string& name, const math::Point2<int>& point)
{
    if (name.empty())
        return;
    auto item = std::make_shared<DroppedItem>();
    item->load(name);
    item->set_from_altar(true);
    // Start and target are the same point, and no free cell is searched for: the item stays
    // exactly where the altar put it. prize_dropped_ is left as it is, so such an item does not
    // bring up the prize hint.
    controllers_.add(std::make_shared<DropBugPrizeController>(point, point, item));
    dropped_items_[way_map_.reserve_around(point, item->drop_radius())] = item;
}

// ---- questions ----

bool Farm::has_products_to_gather() const
{
    return !flying_products_.empty() ||
           std::any_of(ridges_.begin(), ridges_.end(),
                       [](const auto& ridge)
                       { return ridge->vegetation() && ridge->vegetation()->has_products(); });
}

bool Farm::has_vegetation_to_pour() const
{
    return std::any_of(ridges_.begin(), ridges_.end(),
                       [](const auto& ridge)
                       { return ridge->vegetation() && ridge->vegetation()->is_hungry(); });
}

int Farm::vegetation_count() const
{
    return static_cast<int>(
        std::count_if(ridges_.begin(), ridges_.end(), [](const auto& ridge) { return ridge->vegetation(); }));
}

bool Farm::has_product_named(const std::string& name) const
{
    return std::any_of(ridges_.begin(), ridges_.end(),
                       [&name](const auto& ridge) {
                           return ridge->vegetation() &&
                                  ridge->vegetation()->products().has_product_named(name);
                       });
}

bool Farm::has_free_ridge() const
{
    // A bed whose plant is marked as removed already counts as free. Being const, this leaves the
    // plant where it is; plant_on_free_ridge clears such beds before it chooses.
    return std::any_of(ridges_.begin(), ridges_.end(),
                       [](const auto& ridge)
                       { return !ridge->vegetation() || ridge->vegetation()->is_removed(); });
}

bool Farm::plant_on_free_ridge(const std::shared_ptr<Vegetation>& vegetation)
{
    // Clears the beds of removed plants first, since the draw below takes only beds that hold no
    // plant at all.
    for (const std::shared_ptr<Ridge>& ridge : ridges_)
        if (ridge->vegetation() && ridge->vegetation()->is_removed())
            take_off_field(*ridge);
    const auto draw = [this](const auto& fits) -> Ridge*
    {
        std::vector<Ridge*> candidates;
        for (const std::shared_ptr<Ridge>& ridge : ridges_)
            candidates.push_back(ridge.get());
        while (!candidates.empty())
        {
            // Draws a bed and strikes it off if it does not suit, so no bed is looked at twice and
            // the search ends after at most as many draws as there are beds. The cast to an
            // unsigned type keeps the index from being negative.
            const auto k = static_cast<std::size_t>(tavok::rand()) % candidates.size();
            if (!candidates[k]->vegetation() && fits(*candidates[k]))
                return candidates[k];
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return nullptr;
    };
    // A free bed whose own plant name matches is preferred; only when there is none may it be any
    // free bed.
    Ridge* choice = draw([&](const Ridge& ridge) { return ridge.veg_name() == vegetation->name_string(); });
    if (!choice)
        choice = draw([](const Ridge&) { return true; });
    if (!choice)
        return false;
    // Bed and plant must know each other, so both links are set together. When false was returned
    // above, neither was touched.
    choice->set_vegetation(vegetation);
    vegetation->set_ridge(choice);
    return true;
}

// ---- what the quests, the shop and the bouquets change ----

void Farm::install_ridge(Ridge* ridge)
{
    // A null or unknown pointer matches no bed on offer, so the method returns before it uses the
    // pointer.
    const auto offered = std::find_if(buyable_ridges_.begin(), buyable_ridges_.end(),
                                      [ridge](const auto& held) { return held.get() == ridge; });
    if (offered == buyable_ridges_.end())
        return;
    play_sound("data/sounds/ridge_install");
    // The bed is copied into the installed list before its old entry is erased, so it always has
    // an owner.
    ridges_.push_back(*offered);
    way_map_.occupy_rect(ridge->obstacle()->position(), ridge->obstacle()->dimensions());
    ridge->set_installed(true);
    buyable_ridges_.erase(offered);
}

void Farm::arrange_ridges(int installed, int buyable)
{
    // Nothing changes unless there are enough beds: 4 installed, none locked and 2 for sale cannot
    // give 5 and 2. Negative counts are refused first, because the casts would turn them into huge
    // numbers.
    if (installed < 0 || buyable < 0 ||
        ridges_.size() + locked_ridges_.size() + buyable_ridges_.size() <
            static_cast<std::size_t>(installed) + static_cast<std::size_t>(buyable))
        return;
    for (const std::shared_ptr<Ridge>& ridge : ridges_)
    {
        // All installed beds give up their cells here, and install takes them again for those that
        // stay.
        way_map_.free_rect(ridge->obstacle()->position(), ridge->obstacle()->dimensions());
        ridge->set_installed(false);
    }
    std::vector<std::shared_ptr<Ridge>> all;
    // The order of the lists is the order in which free places are filled: beds that were
    // installed come first, then locked ones, then those for sale.
    for (auto* list : {&ridges_, &locked_ridges_, &buyable_ridges_})
    {
        all.insert(all.end(), list->begin(), list->end());
        list->clear();
    }
    const auto install = [this](const std::shared_ptr<Ridge>& ridge)
    {
        way_map_.occupy_rect(ridge->obstacle()->position(), ridge->obstacle()->dimensions());
        ridge->set_installed(true);
        ridges_.push_back(ridge);
    };
    // Planted beds stay on the field first.
    for (auto it = all.begin(); it != all.end() && installed > 0;)
        if ((*it)->vegetation())
        {
            // With three installed beds, plants in the first and third and room for two, those two
            // stay and the second is left over.
            install(*it);
            it = all.erase(it);
            --installed;
        }
        else
            ++it;
    for (; installed > 0 && !all.empty(); --installed)
    {
        install(all.front());
        all.erase(all.begin());
    }
    // Leftover beds are offered for sale until that number is used up, and the rest are locked: of
    // 6 beds with 3 installed and 2 for sale, 1 is locked.
    for (const std::shared_ptr<Ridge>& ridge : all)
    {
        if (Vegetation* vegetation = ridge->vegetation())
        {
            // The mark is set before the bed lets go of the plant, as the purge at the end goes by
            // it to drop the plant from the inventories.
            vegetation->mark_removed();
            take_off_field(*ridge);
        }
        (buyable-- > 0 ? buyable_ridges_ : locked_ridges_).push_back(ridge);
    }
    if (game_)
        game_->purge_inventories();
}

bool Farm::has_empty_ridge()
{
    for (const std::shared_ptr<Ridge>& ridge : ridges_)
    {
        if (!ridge->vegetation())
            return true;
        // Unlike has_free_ridge this also clears the bed it finds, so the caller gets one that is
        // really empty. Beds further on are not looked at.
        if (ridge->vegetation()->is_removed())
        {
            take_off_field(*ridge);
            return true;
        }
    }
    return false;
}

void Farm::add_buy_vegetation(const std::string& name)
{
    // Removing the name first keeps it from being listed twice and moves one already listed to the
    // end.
    remove_buy_vegetation(name);
    buy_vegetations_.push_back(name);
}

void Farm::remove_buy_vegetation(const std::string& name)
{
    const auto found = std::find(buy_vegetations_.begin(), buy_vegetations_.end(), name);
    if (found != buy_vegetations_.end())
        buy_vegetations_.erase(found);
}

void Farm::remove_well()
{
    // Both names must be known and a well must stand. Otherwise nothing is changed, which also
    // makes a second call do nothing.
    if (well_item_name_.empty() || pail_item_name_.empty() || !has_well() || !game_)
        return;
    // Created only as a pattern that tells remove_item what to take out of the stock.
    const std::shared_ptr<InventoryItem> well = game_->item_creator().create_item(well_item_name_);
    if (!well)
        return;
    game_->remove_item(well.get(), 1);
    hide_dynamic_obstacle(well_item_name_);
    hide_dynamic_obstacle(pail_item_name_);
    // The parent holds a bare pointer to the control, so it must be detached before it is
    // destroyed.
    if (well_control_)
        well_control_->remove_from_parent();
    well_control_.reset();
}

void Farm::restore_well()
{
    if (has_well() || well_item_name_.empty() || !game_)
        return;
    // The well item places the well as it joins the game.
    if (const std::shared_ptr<InventoryItem> well = game_->item_creator().create_item(well_item_name_))
        game_->add_item(well);
}

void Farm::set_well_enabled(bool enabled)
{
    // Turning the well on only sets the flag; bringing a removed well back is left to
    // restore_well.
    well_enabled_ = enabled;
    if (!enabled)
        remove_well();
}

int Farm::power_up_level(PowerUpSlot slot) const
{
    return power_ups_[slot] ? power_ups_[slot]->level() : 0;
}

void Farm::upgrade_power_up(PowerUpSlot slot, int cap)
{
    // One level per call and never past the cap: with a cap of 3, level 2 becomes 3 and level 3
    // stays.
    if (power_ups_[slot] && power_ups_[slot]->level() < cap)
        power_ups_[slot]->raise_level();
}

void Farm::reset_power_up(PowerUpSlot slot)
{
    if (!power_ups_[slot])
        return;
    // The level goes to 0 first, and load_level then runs as it does for a newly made farm.
    power_ups_[slot]->set_level(0);
    power_ups_[slot]->load_level();
}

std::string Farm::wave_key() const
{
    return bug_arriver_->wave_key();
}

void Farm::set_wave_key(const std::string& key)
{
    bug_arriver_->set_wave_key(key);
}

void Farm::set_wave_variant(const std::string& name)
{
    bug_arriver_->set_variant(name);
}

// ---- effects ----

void Farm::spawn_effect(const std::string& kind, const std::string& image, const math::Vector2<float>& from,
                        const math::Vector2<float>& to)
{
    auto effect = std::make_shared<EffectsObject>(kind);
    // The picture comes before the points because it may replace the emitter, and set_points fires
    // the current one and reads its sizes.
    if (!image.empty())
        effect->set_particle_image(image);
    effect->set_points(from, to);
    effects_.push_back(std::move(effect));
}

namespace
{

// Particle effects fly only where the display draws them cheaply.
bool farm_effects_shown()
{
    // Also false while there is no application object, so callers need no test of their own.
    return Zest::gApp && Zest::gApp->Is3DAccelerated();
}

} // namespace

void Farm::spawn_product_effect(const math::Vector2<float>& from, const std::string& product)
{
    if (!farm_effects_shown())
        return;
    const InventoryGroup* group = inventory_.group("product");
    // No group of products counts as 0 held, for which the flight ends at the first unit in use.
    const int held = group ? group->total_count() : 0;
    if (const std::optional<math::Vector2<float>> to = storage_effect_target(product_storage_, held, 0))
        spawn_effect("product", product, from, *to);
}

void Farm::spawn_prize_effect(const math::Vector2<float>& from, const std::string& item)
{
    // The flight ends at the panel's counter, so without a panel there is nowhere to fly and no
    // effect is made.
    if (!farm_effects_shown() || !stat_panel_)
        return;
    const math::Point2<int> to = stat_panel_->counter_position();
    spawn_effect("prizes", item, from, {static_cast<float>(to.x()), static_cast<float>(to.y())});
}

void Farm::spawn_prize_effect_centre(const math::Vector2<float>& from, const std::string& item)
{
    if (!farm_effects_shown() || !stat_panel_)
        return;
    const math::Point2<int> to = stat_panel_->counter_centre();
    spawn_effect("prizes", item, from, {static_cast<float>(to.x()), static_cast<float>(to.y())});
}

void Farm::spawn_pour_effect(const math::Vector2<float>& to)
{
    spawn_barrel_effect(to, false);
}

void Farm::spawn_water_effect(const math::Vector2<float>& from)
{
    spawn_barrel_effect(from, true);
}

void Farm::spawn_barrel_effect(const math::Vector2<float>& point, bool into_barrel)
{
    if (!farm_effects_shown())
        return;
    // Gained water flies into the barrel its newest unit went into; poured water leaves the one its
    // last unit is taken from.
    const Water water;
    const std::optional<math::Vector2<float>> barrel =
        storage_effect_target(water_storage_, inventory_.count(&water), into_barrel ? 0 : 1);
    // A pour and a gain differ only in which end is the barrel. With no barrel in use nothing
    // flies.
    if (barrel)
        spawn_effect("water", "", into_barrel ? point : *barrel, into_barrel ? *barrel : point);
}

// ---- PlantField ----

bool Farm::has_mark(const std::string& name) const
{
    return game_ && game_->has_mark(name);
}

void Farm::add_flying_product(const std::shared_ptr<FlyingProduct>& product)
{
    flying_products_.push_back(product);
}

void Farm::keep_item(const std::shared_ptr<InventoryItem>& item)
{
    if (game_)
        game_->add_item(item);
}

void Farm::play_sound(const std::string& name)
{
    lumo::play_sound(name, false);
}

int Farm::play_looped_sound(const std::string& name)
{
    return lumo::play_sound(name, true);
}

void Farm::stop_sound(int handle)
{
    lumo::stop_sound(handle);
}

bool Farm::hints_enabled() const
{
    return game_ && game_->hints().enabled();
}

bool Farm::queue_hint(const std::string& screen, const std::string& hint, const math::Point2<int>& at)
{
    // The place is set only for a hint the queue has accepted; false tells the caller that nothing
    // was queued.
    if (!game_ || !game_->hints().queue(screen, hint))
        return false;
    game_->hints().set_position(screen, hint, at);
    return true;
}

bool Farm::tutorial_shown(const std::string& flag) const
{
    // Without a session or a user every tutorial counts as not yet shown, so gather_dropped_items
    // then leaves the prizes lying.
    const GameSession* session = game_ ? game_->session() : nullptr;
    return session && session->has_user() && session->user()->tutorial_shown(flag);
}

void Farm::mark_tutorial_shown(const std::string& flag)
{
    GameSession* session = game_ ? game_->session() : nullptr;
    if (session && session->has_user())
        session->user()->mark_tutorial_shown(flag);
}

// ---- the well and the screen's controls ----

int Farm::water_held() const
{
    const Water sample;
    const InventoryManager* inventory = inventory_for(sample);
    return inventory ? inventory->count(&sample) : 0;
}

void Farm::add_water()
{
    if (!game_)
        return;
    if (std::shared_ptr<InventoryItem> water = game_->item_creator().create_item("water"))
        game_->add_item(water);
}

void Farm::spawn_water_effect(const math::Point2<int>& from)
{
    spawn_water_effect(math::Vector2<float>(static_cast<float>(from.x()), static_cast<float>(from.y())));
}

void Farm::well_used(int units, const math::Point2<int>& where)
{
    if (!game_)
        return;
    // The event wants a pointer it may write through, so it gets a local copy that lives only as
    // long as the call.
    math::Point2<int> at = where;
    game_->events().well_used(units, &at);
}

void Farm::create_well_control(const std::string& pail, int delay, int fill_time, int capacity,
                               int pail_height)
{
    // The old control is taken out of its parent before the assignment below destroys it, or the
    // parent would keep a pointer to nothing.
    if (well_control_)
        well_control_->remove_from_parent();
    well_control_ = std::make_unique<WellControl>(this, pail, delay, fill_time, capacity, pail_height);
    ++well_count_;
    place_well_control();
}

void Farm::place_well_control()
{
    // Called when a well control is made and when the screen's controls are. Whichever comes first
    // returns here, and the second, with both present, does the placing.
    if (!well_control_ || !controls_parent_)
        return;
    if (lumo::Skin* skin = lumo::skin())
    {
        const std::string node = "root/game_screen/well_ctrl/" + well_control_->name();
        well_control_->set_position(skin->position(node));
        well_control_->set_dimensions(skin->dimensions(node));
    }
    controls_parent_->add_child(well_control_.get());
    // The pail stands where the control does from the first frame on.
    well_control_->update(0.0f);
}

void Farm::create_controls(lumo::Control* parent)
{
    // Clears what an earlier screen left, so a second call does not stack controls. The well
    // control outlives this and is hung into the new parent below.
    destroy_controls();
    controls_parent_ = parent;
    field_control_ = std::make_unique<FieldControl>(parent, this);
    place_well_control();
    whether_time_control_ =
        std::make_unique<WhetherTimeControl>(parent, "root/game_screen/whether_time_ctrl");
    // The screen opens as its day starts: the length already grew for the day after.
    whether_time_control_->set_day_length(clock_.time_left() > 0.0f ? clock_.time_left()
                                                                    : clock_.day_length());
    whether_time_control_->set_seconds_left(clock_.time_left());
    whether_time_control_->set_weather(whether_kind_);
    // The field control is new and has not heard of plants that became hungry earlier, so their
    // hints are asked for again.
    for (const std::shared_ptr<Ridge>& ridge : ridges_)
        if (Vegetation* vegetation = ridge->vegetation(); vegetation && vegetation->is_hungry())
            field_control_->hint_layer(vegetation);
}

void Farm::destroy_controls()
{
    whether_time_control_.reset();
    // The well control is only detached, not destroyed, because it belongs to the farm's well and
    // not to the screen. With the parent cleared below, place_well_control does nothing until
    // create_controls gives a new one.
    if (well_control_)
        well_control_->remove_from_parent();
    field_control_.reset();
    controls_parent_ = nullptr;
}

WellControl* farm_well_control(const Farm* farm)
{
    return farm ? farm->well_control() : nullptr;
}

InventoryManager* Farm::inventory_for(const InventoryItem& item) const
{
    return game_ ? game_->inventory_for(&item) : nullptr;
}

} // namespace tavok::sunvale
