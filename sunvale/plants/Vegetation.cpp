/*
 * Runs the life of a plant on a ridge: products, thirst, watering, damage, change of kind, drawing
 * and saving. The kind's name picks the property set that load_properties() binds to the fields.
 * grow() takes the elapsed time and runs the product timer and the hunger down; pour() only sets
 * hunger to zero, and the next grow() refills it and reports the pour. A change of kind is noted
 * as a pending name, which a caller fetches with the take functions and applies with change_to().
 * Farm and game are reached through the ridge, so without one grow() and draw() do nothing.
 */
#include "sunvale/plants/Vegetation.h"

#include "lumo/config/GlobalConfig.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/ControllerList.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/field/Whether.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/SavedNames.h"
#include "sunvale/items/Water.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/PlantField.h"
#include "sunvale/plants/Ridge.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/object/Factory.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

const Factory<Vegetation> vegetation_factory("class tavok::sunvale::Vegetation");

const std::string vegetations_path = "root/vegetations/";
const char* const idol_tree_name = "idol_tree";
// The thirst hint's screen is the first location's, wherever the plant grows.
const char* const first_death_screen = "farm_location_1";
const char* const first_death_hint = "first_vegetation_dead";
// Reach of a pour around the ridge centre, exclusive.
const int pour_reach = 25;
// How far around its node a thrown product may land, and how often it looks for a free cell.
const int throw_reach = 200;
const int throw_tries = 20;

int whole_distance(const math::Point2<int>& a, const math::Point2<int>& b)
{
    return math::Vector2<int>(a.x() - b.x(), a.y() - b.y()).length();
}

// Without a game the factor is 1, which leaves the scaled value unchanged.
float skill(const Game* game, const std::string& name)
{
    return game ? game->skills().value(name) : 1.0f;
}

int scaled_bound(int bound, float factor)
{
    return static_cast<int>(static_cast<float>(bound) * factor + 0.5f);
}

} // namespace

Vegetation::Vegetation() : products_(this) {}

// Takes over the running state and the ridge pointer, and shares the red picture. The products are
// rebuilt for this owner. load_properties() then sets the bound values from the property set
// again, while life left, hunger and timers stay as copied.
Vegetation::Vegetation(const Vegetation& other)
    : InventoryItem(other), VisualObject(other), vegetation_name_(other.vegetation_name_),
      image_offset_(other.image_offset_), pours_to_upgrade_(other.pours_to_upgrade_),
      pours_left_(other.pours_left_), reserved_int_(other.reserved_int_),
      upgrade_to_vegetation_(other.upgrade_to_vegetation_),
      degrade_to_vegetation_(other.degrade_to_vegetation_),
      product_after_upgrate_(other.product_after_upgrate_), min_product_delay_(other.min_product_delay_),
      max_product_delay_(other.max_product_delay_), hunger_min_(other.hunger_min_),
      hunger_max_(other.hunger_max_), life_(other.life_), current_life_(other.current_life_),
      exp_for_pour_(other.exp_for_pour_), price_sell_(other.price_sell_), price_buy_(other.price_buy_),
      reserved_text_(other.reserved_text_), cached_image_(other.cached_image_),
      cached_waterpot_image_(other.cached_waterpot_image_), product_timer_(other.product_timer_),
      hunger_(other.hunger_), max_hunger_(other.max_hunger_), dead_(other.dead_),
      degrading_(other.degrading_), first_product_after_upgrade_(other.first_product_after_upgrade_),
      ridge_(other.ridge_), hungry_(other.hungry_), can_attack_(other.can_attack_),
      last_pour_flag_(other.last_pour_flag_), pending_upgrade_(other.pending_upgrade_),
      pending_degrade_(other.pending_degrade_), products_(other.products_, this), red_image_(other.red_image_)
{
    // Its own holders: the source's updaters write into the source only, and die with it.
    if (other.properties_)
        load_properties();
}

Vegetation::~Vegetation() = default;

std::shared_ptr<lumo::BasicSpot> Vegetation::create_icon() const
{
    auto icon = std::make_shared<lumo::AnimationSpot>();
    lumo::load_animation_spot(icon.get(), "root/shop_items/" + vegetation_name_);
    return icon;
}

// A fresh plant of the same kind with full life and no ridge, unlike the copy constructor, which
// keeps the running state.
std::shared_ptr<InventoryItem> Vegetation::clone() const
{
    auto copy = std::make_shared<Vegetation>();
    copy->change_to(vegetation_name_);
    return copy;
}

bool Vegetation::is_limit_reached(Game* game) const
{
    // Without a current farm nothing can be planted.
    const std::shared_ptr<Farm> farm = game ? game->current_farm() : nullptr;
    // The limit is room rather than a number of plants: it is reached when the current farm has no
    // free ridge.
    return !farm || !farm->has_free_ridge();
}

int Vegetation::draw_order() const
{
    return ridge_ ? ridge_->position().y() : 0;
}

// Turns the plant into another kind on the same ridge. The name must not be a reference to this
// plant's own vegetation_name_ or upgrade_to_vegetation_, because reset() clears both before the
// name is copied.
void Vegetation::change_to(const std::string& name)
{
    reset();
    vegetation_name_ = name;
    red_image_.reset();
    pours_left_ = -1;
    load_properties();
    // Only now is life_ known, since load_properties() has just read it. The products come last
    // because their nodes are bound by the new kind's name.
    current_life_ = life_;
    products_.reload();
}

// Clears the kind and its running state but leaves the ridge and the pending names.
// degrade_to_vegetation_ also stays until load_properties() overwrites it.
void Vegetation::reset()
{
    vegetation_name_.clear();
    upgrade_to_vegetation_.clear();
    product_after_upgrate_.clear();
    image_offset_ = {0, 0};
    pours_left_ = -1;
    min_product_delay_ = max_product_delay_ = hunger_min_ = hunger_max_ = 0;
    life_ = current_life_ = 0.0f;
    exp_for_pour_ = 1;
    price_sell_ = price_buy_ = 0;
    reserved_text_.clear();
    cached_image_ = nullptr;
    cached_waterpot_image_ = nullptr;
    // Zero hunger makes the next grow() draw a new span, and zero max_hunger_ keeps the red tint
    // off until then.
    product_timer_ = hunger_ = max_hunger_ = 0.0f;
    hungry_ = dead_ = false;
    can_attack_ = true;
    first_product_after_upgrade_ = true;
    products_.reset();
}

// Scales the kind's count by the difficulty and rounds it. At factor 1 a set value of 4 stays 4,
// while the default -1 becomes -0.5 and is cut to 0, which pour() treats as no upgrade.
void Vegetation::set_pours_to_upgrade(int upgrade)
{
    const DifficultParams* params = DifficultParams::instance();
    const float factor = params ? params->pour_count_k() : 1.0f;
    pours_to_upgrade_ = static_cast<int>(factor * static_cast<float>(upgrade) + 0.5f);
}

// Each get returns the value for now and registers an updater that carries later edits into the
// field. Replacing the holder drops this plant's share of the old one, so a change of kind binds
// to the new set.
void Vegetation::load_properties()
{
    using properties::make_property_updater;
    using properties::make_value_updater;
    properties_ = std::make_shared<lumo::LumoPropertyHolder>(vegetations_path + vegetation_name_, true);
    lumo::LumoPropertyHolder& p = *properties_;
    image_offset_ = p.get_vector("image_offset", {0, 0}, make_value_updater(&image_offset_));
    set_pours_to_upgrade(p.get_int(
        "upgrade", -1, make_property_updater<int>([this](int value) { set_pours_to_upgrade(value); })));
    // A new kind comes in with -1 and takes the full count. A loaded plant with 2 pours left of 4
    // keeps 2, but if the set now asks for 1, it drops to 1. Later edits of "upgrade" change
    // pours_to_upgrade_ only.
    if (pours_to_upgrade_ < pours_left_ || pours_left_ == -1)
        pours_left_ = pours_to_upgrade_;
    upgrade_to_vegetation_ =
        p.get_value("upgrade_to_vegetation", "", make_value_updater(&upgrade_to_vegetation_));
    min_product_delay_ = p.get_int("min_product_delay", 5, make_value_updater(&min_product_delay_));
    max_product_delay_ = p.get_int("max_product_delay", 25, make_value_updater(&max_product_delay_));
    hunger_min_ = p.get_int("hunger_min", 25, make_value_updater(&hunger_min_));
    hunger_max_ = p.get_int("hunger_max", 70, make_value_updater(&hunger_max_));
    // Life is stored as text here; text that does not start with a number gives 0.
    life_ = static_cast<float>(std::atof(p.get_value("life", "10", make_value_updater(&life_)).c_str()));
    exp_for_pour_ = p.get_int("exp_for_pour", 2, make_value_updater(&exp_for_pour_));
    price_sell_ = p.get_int("price_sell", 5, make_value_updater(&price_sell_));
    price_buy_ = p.get_int("price_buy", 10, make_value_updater(&price_buy_));
    degrade_to_vegetation_ =
        p.get_value("degrade_to_vegetation", "", make_value_updater(&degrade_to_vegetation_));
    can_attack_ = p.get_bool("can_attack", true, make_value_updater(&can_attack_));
    // The present value is the default, so a copied plant keeps its product when the set names
    // none. After reset() that default is empty.
    product_after_upgrate_ = p.get_value("product_after_upgrate", product_after_upgrate_,
                                         make_value_updater(&product_after_upgrate_));
}

// The only way from a plant to its farm, and through it to the game. Both are null off a ridge, so
// callers check.
PlantField* Vegetation::field() const
{
    return ridge_ ? ridge_->farm() : nullptr;
}

Game* Vegetation::game() const
{
    PlantField* farm = field();
    return farm ? farm->game() : nullptr;
}

math::Point2<int> Vegetation::centre() const
{
    return ridge_ ? ridge_->position() : math::Point2<int>{};
}

// Top-left of the picture: with the centre at (130, 70) and an offset of (-30, -50) it is (100,
// 20).
math::Point2<int> Vegetation::origin() const
{
    return centre() + math::Point2<int>(image_offset_.x(), image_offset_.y());
}

float Vegetation::random_unit()
{
    return static_cast<float>(tavok::rand()) / static_cast<float>(rand_max);
}

// Draws a new span of hunger between the kind's bounds, both scaled by skill and weather. With
// bounds 25 and 70, factors of 1 and a draw of 0.5, hunger is 47.5. max_hunger_ keeps that start
// value, from which grow() finds the halfway mark and draw() the tint.
void Vegetation::refill_hunger()
{
    hungry_ = false;
    const PlantField* farm = field();
    const float s = skill(game(), "hungry");
    const float w = farm ? farm->whether().hungry_k(farm->whether_kind()) : 1.0f;
    const int lo = scaled_bound(hunger_min_, s * w);
    const int hi = scaled_bound(hunger_max_, s * w);
    hunger_ = random_unit() * static_cast<float>(hi - lo) + static_cast<float>(lo);
    max_hunger_ = hunger_;
}

// The same draw as for hunger, with a general skill and one named after the kind. Bounds 5 and 25
// at a total factor of 0.5 become 3 and 13, so a draw of 0.5 gives 8.
float Vegetation::next_product_delay() const
{
    const PlantField* farm = field();
    const Game* owner = game();
    const float s = skill(owner, "new_product") * skill(owner, "new_product_specific_" + vegetation_name_);
    const float w = farm ? farm->whether().product_k(farm->whether_kind()) : 1.0f;
    const int lo = scaled_bound(min_product_delay_, s * w);
    const int hi = scaled_bound(max_product_delay_, s * w);
    return random_unit() * static_cast<float>(hi - lo) + static_cast<float>(lo);
}

// The inventory is asked with a sample item, so one is created just for the question. A name the
// creator does not know counts as not owned and never reaches create_item().
bool Vegetation::owns_item(const std::string& name) const
{
    Game* owner = game();
    if (!owner || !owner->item_creator().has(name))
        return false;
    const std::shared_ptr<InventoryItem> sample = owner->item_creator().create_item(name);
    InventoryManager* inventory = sample ? owner->inventory_for(sample.get()) : nullptr;
    return inventory && inventory->count(sample.get()) >= 1;
}

// Grows the next product by the kind's rule. It leaves the timer at zero; grow() sets the next
// delay itself right after the call.
void Vegetation::choose_new_product()
{
    product_timer_ = 0.0f;
    if (vegetation_name_ == idol_tree_name)
    {
        // This tree bears only while none of the four branches is owned, the "end_day3" mark is
        // set and "mega_fruit" is not.
        for (const char* branch : {"green_branch_0", "blue_branch_0", "red_branch_0", "yellow_branch_0"})
            if (owns_item(branch))
                return;
        const Game* owner = game();
        if (!owner || owner->has_mark("mega_fruit") || !owner->has_mark("end_day3"))
            return;
        products_.grow_product("");
    }
    else if (first_product_after_upgrade_)
    {
        // Cleared at once, so only the first product of a new kind is the named one. If the kind
        // names none, the empty name means a random choice.
        first_product_after_upgrade_ = false;
        products_.grow_product(product_after_upgrate_);
    }
    else
    {
        products_.grow_product("");
    }
}

void Vegetation::queue_hint(const std::string& hint, const math::Point2<int>& at)
{
    PlantField* farm = field();
    // The screen name is built from the location: "location_1" gives "farm_location_1". The plant
    // becomes the tutorial's subject only if the farm accepts the hint.
    if (farm && farm->queue_hint("farm_" + farm->location_name(), hint, at) && ridge_)
        if (Game* owner = game())
            owner->set_tutorial_vegetation(this);
}

void Vegetation::grow(float dt)
{
    if (dead_ || !ridge_)
        return;
    PlantField* farm = field();
    Game* owner = game();
    // The timer stands still while every node is taken and resumes from the same value when one is
    // free.
    if (products_.has_free_node())
    {
        product_timer_ -= dt;
        if (product_timer_ <= 0.0f)
        {
            choose_new_product();
            // A new delay is drawn even if nothing grew, so a kind with conditions tests them once
            // per delay and not on each step.
            product_timer_ = next_product_delay();
        }
    }
    // Exactly zero is the sign left by pour(), by reset() and by the rescue below. It has to be
    // handled before dt is subtracted, or a plant just watered would count as dried out.
    if (hunger_ == 0.0f)
    {
        refill_hunger();
        if (owner)
            owner->events().vegetation_poured(this, last_pour_flag_);
        degrading_ = false;
    }
    // In the fast upgrade mode hunger does not fall with time.
    if (!lumo::debug_fast_upgrade())
        hunger_ -= dt;
    if (hunger_ <= 0.0f)
    {
        if (degrade_to_vegetation_.empty())
        {
            dead_ = true;
            if (owner)
                owner->events().vegetation_died(this);
        }
        else
        {
            // Hunger stays at or below zero until the kind changes, so the name is set again on
            // each step. change_to() ends this, because its reset() brings hunger back to exactly
            // zero.
            pending_degrade_ = degrade_to_vegetation_;
            degrading_ = true;
        }
    }
    else if (dt >= hunger_)
    {
        // The first plant that would run dry is saved once, while the player learns of thirst.
        if (farm && !farm->tutorial_shown(first_death_hint) && farm->hints_enabled())
        {
            // Looks one step ahead: with 0.4 left and a dt of 0.5 the next step would end at -0.1.
            // Setting hunger to zero makes that step refill it instead.
            farm->queue_hint(first_death_screen, first_death_hint, centre());
            hunger_ = 0.0f;
        }
    }
    else if (!hungry_ && hunger_ < max_hunger_ / 2.0f)
    {
        // Thirst starts below half the span, so 47.5 turns at 23.75. The flag keeps the event and
        // the hint to one per span.
        hungry_ = true;
        if (owner)
            owner->events().vegetation_hungry(this);
        queue_hint("water", centre());
    }
    products_.update(dt);
}

// Starts the same kind over with empty nodes. Life is scaled by skill here, so 10 with a skill of
// 1.5 gives 15. Hunger is refilled directly, so no pour is reported.
void Vegetation::restart()
{
    products_.clear();
    product_timer_ = next_product_delay();
    dead_ = false;
    current_life_ = skill(game(), "vegetation_life") * life_;
    refill_hunger();
}

void Vegetation::damage(float amount)
{
    Game* owner = game();
    current_life_ -= amount;
    if (owner)
        owner->events().vegetation_attacked(this, amount);
    // Exactly zero life already counts as destroyed.
    if (current_life_ > 0.0f)
        return;
    current_life_ = 0.0f;
    if (degrade_to_vegetation_.empty())
    {
        dead_ = true;
    }
    else
    {
        // A kind that can degrade survives with a new span of hunger and waits for the caller to
        // apply the name. The destroyed event is sent in this case too.
        pending_degrade_ = degrade_to_vegetation_;
        hungry_ = false;
        refill_hunger();
    }
    if (owner)
        owner->events().vegetation_destroyed(this);
}

// Only a thirsty plant takes water, so a second pour before the next thirst neither plays the
// sound nor counts toward the upgrade.
void Vegetation::pour(bool by_player)
{
    if (!hungry_)
        return;
    if (PlantField* farm = field())
        farm->play_sound("data/sounds/vegetation_pour");
    hungry_ = false;
    hunger_ = 0.0f;
    // Without a span the tint goes at once, before the next grow() draws a new one.
    max_hunger_ = 0.0f;
    last_pour_flag_ = by_player;
    // Zero or less means that this kind does not upgrade or that its upgrade is already noted, so
    // the count never falls below zero.
    if (pours_left_ <= 0)
        return;
    --pours_left_;
    if (lumo::debug_fast_upgrade())
        pours_left_ = 0;
    if (pours_left_ == 0)
    {
        // The last pour, from 1 to 0, notes the next kind. An empty name leaves nothing for
        // take_pending_upgrade() to hand out.
        pending_upgrade_ = upgrade_to_vegetation_;
        first_product_after_upgrade_ = true;
    }
}

// Hands the name out once; out is untouched when there is none. The clear is needed because a
// moved-from string may still hold text.
bool Vegetation::take_pending_upgrade(std::string& out)
{
    if (pending_upgrade_.empty())
        return false;
    out = std::move(pending_upgrade_);
    pending_upgrade_.clear();
    return true;
}

bool Vegetation::take_pending_degrade(std::string& out)
{
    if (pending_degrade_.empty())
        return false;
    out = std::move(pending_degrade_);
    pending_degrade_.clear();
    return true;
}

// Sends a product flying to a random free cell near start. It returns false, with nothing reserved
// or added, when there is no farm, no product or no room, or when no try finds a free cell.
bool Vegetation::throw_product(const math::Point2<int>& start, const std::shared_ptr<Product>& product)
{
    PlantField* farm = field();
    if (!farm || !product)
        return false;
    WayMap& map = farm->way_map();
    const int first_column = map.node_at(start.x() - throw_reach, start.y()).column;
    const int end_column = map.node_at(start.x() + throw_reach, start.y()).column;
    // Rows begin at the ridge's centre and not at start, so a product does not land in a row
    // before that of its bed.
    const int first_row = map.node_at(start.x(), centre().y()).row;
    const int end_row = map.node_at(start.x(), start.y() + throw_reach).row;
    // A start far below its ridge leaves no rows to land on.
    if (end_column <= first_column || end_row <= first_row)
        return false;
    for (int attempt = 0; attempt < throw_tries; ++attempt)
    {
        // The end is not included: columns 10 to 14 give 10 through 13. The check above keeps the
        // divisor from being zero.
        const int column = tavok::rand() % (end_column - first_column) + first_column;
        const int row = tavok::rand() % (end_row - first_row) + first_row;
        if (!map.is_free(column, row))
            continue;
        const math::Point2<int> target = map.node_position(column, row);
        product->set_drop_point(target);
        // Reserved as soon as the cell is chosen, with the product's own radius, so the place is
        // marked as taken while the product is still in the air.
        const int reservation = map.reserve_around(target, product->node_radius(product->name()));
        // One controller is shared by the farm's list and the flying product.
        auto controller = std::make_shared<DropProductController>(start, target);
        farm->controllers().add(controller);
        farm->add_flying_product(std::make_shared<FlyingProduct>(reservation, controller, product, this));
        return true;
    }
    return false;
}

// Finds the first water not yet marked removed, as used water can stay in the list until a purge.
// A null inventory or a missing group gives an empty result.
std::shared_ptr<Water> Vegetation::find_water(InventoryManager* inventory)
{
    InventoryGroup* group = inventory ? inventory->group("water") : nullptr;
    if (!group)
        return {};
    const auto found = group->items().find("water");
    if (found == group->items().end())
        return {};
    for (const auto& item : found->second)
        if (auto water = std::dynamic_pointer_cast<Water>(item); water && !water->is_removed())
            return water;
    return {};
}

// One click can both gather products and water the plant. Products are gathered only when the farm
// has capacity for them.
bool Vegetation::on_click(const math::Point2<int>& point, Ridge* ridge, Game* game)
{
    if (!ridge)
        return false;
    PlantField* farm = ridge->farm();
    bool used = false;
    if (farm && farm->product_capacity() > 0)
        used = products_.gather(point,
                                ridge->position() + math::Point2<int>(image_offset_.x(), image_offset_.y()));
    // The edge is excluded: a click 15 right of the centre and 20 below it is 25 away and misses.
    if (hungry_ && whole_distance(point, ridge->position()) < pour_reach)
    {
        InventoryManager* inventory = farm ? farm->inventory() : nullptr;
        const std::shared_ptr<Water> water = find_water(inventory);
        if (!water)
        {
            if (game)
                game->events().no_water_for_vegetation(this);
        }
        else
        {
            // Water was found, so farm and inventory are not null here. It is marked before the
            // purges, which drop marked items, and the fill is updated last, when the used water
            // is gone.
            water->mark_removed();
            if (game)
                game->purge_inventories();
            inventory->purge_removed();
            pour(true);
            farm->water_storage().update_fill();
        }
        // Also set when there was no water: the click was meant for this plant and counts as
        // handled.
        used = true;
    }
    return used;
}

// Makes the same tests as on_click(), so the cursor matches what a click would do. A product comes
// before water, and 5 means that water is at hand for a thirsty plant.
int Vegetation::cursor_kind(const math::Point2<int>& point, Ridge* ridge, InventoryManager* inventory)
{
    if (!ridge)
        return 0;
    const PlantField* farm = ridge->farm();
    const int kind = products_.cursor_kind(
        point, ridge->position() + math::Point2<int>(image_offset_.x(), image_offset_.y()));
    if (kind != 0 && farm && farm->product_capacity() > 0)
        return kind;
    if (!hungry_ || whole_distance(point, ridge->position()) >= pour_reach)
        return 0;
    return find_water(inventory) ? 5 : 0;
}

// Looks the picture up in the skin on first use and keeps the pointer until reset() clears it. A
// null result is not remembered, so the next call asks again.
Zest::Image* Vegetation::image()
{
    if (cached_image_ || vegetation_name_.empty())
        return cached_image_;
    const std::string id = vegetations_path + vegetation_name_;
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw std::runtime_error("Image resource not found: " + id);
    cached_image_ = skin->image(id);
    return cached_image_;
}

// Builds a red silhouette of the picture in an image of its own, leaving the skin's untouched. The
// drawing context ends with its block, before the bits are read.
std::unique_ptr<Zest::MemoryImage> Vegetation::make_red_image(Zest::Image* image)
{
    auto red = std::make_unique<Zest::MemoryImage>();
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    red->Create(width, height);
    red->ClearBits();
    {
        Zest::Graphics graphics(red.get());
        graphics.DrawImage(image, 0, 0);
    }
    uint32_t* bits = red->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = (bits[i] & 0xFF000000u) | 0x00FF0000u;
    red->MarkBitsChanged();
    return red;
}

int Vegetation::red_tint_alpha(float hunger, float max_hunger)
{
    if (max_hunger <= 0.0f)
        return 0;
    const float a = std::clamp((1.0f - hunger / max_hunger - 0.75f) * 3.0f, 0.0f, 1.0f);
    return static_cast<int>(a * 255.0f);
}

void Vegetation::draw_red_tint(Zest::Graphics* graphics, Zest::Image* red, int x, int y, int alpha)
{
    // Through the context, so the tint lies where the translated, clipped plant lies.
    graphics->PushState();
    graphics->SetColorizeImages(true);
    graphics->SetColor(Zest::Color(255, 255, 255, alpha));
    graphics->SetDrawMode(Zest::DRAWMODE_NORMAL);
    graphics->DrawImage(red, x, y);
    // Restores the colour and mode, or the products drawn next would be tinted as well.
    graphics->PopState();
}

// Layers from back to front: plant, tint, products and, for a thirsty plant, the waterpot.
void Vegetation::draw(Zest::Graphics* graphics)
{
    if (!ridge_)
        return;
    const math::Point2<int> at = origin();
    Zest::Image* picture = image();
    if (picture)
        graphics->DrawImage(picture, at.x(), at.y());
    if (picture && max_hunger_ > 0.0f)
    {
        const int alpha = red_tint_alpha(hunger_, max_hunger_);
        if (alpha > 0)
        {
            // Made when the tint first shows and then kept; change_to() drops it because the new
            // kind looks different.
            if (!red_image_)
                red_image_ = make_red_image(picture);
            draw_red_tint(graphics, red_image_.get(), at.x(), at.y(), alpha);
        }
    }
    products_.draw(graphics, at);
    if (!hungry_)
        return;
    if (!cached_waterpot_image_)
    {
        lumo::Skin* skin = lumo::skin();
        if (!skin)
            throw std::runtime_error("Image resource not found: root/waterpot");
        cached_waterpot_image_ = skin->image("root/waterpot");
    }
    const math::Point2<int> middle = centre();
    graphics->DrawImage(cached_waterpot_image_, middle.x() - cached_waterpot_image_->GetWidth() / 2,
                        middle.y() - cached_waterpot_image_->GetHeight() / 2);
}

// The order must match read(). Values such as the degrade kind and the full pour count are not
// written, since load_properties() fetches them again on reading.
void Vegetation::write(io::OStream& out) const
{
    out << int32_t{1};
    InventoryItem::write(out);
    out << vegetation_name_ << image_offset_ << pours_left_ << upgrade_to_vegetation_ << min_product_delay_
        << max_product_delay_ << hunger_min_ << hunger_max_ << current_life_ << life_ << exp_for_pour_
        << price_sell_ << price_buy_ << reserved_text_;
    products_.write(out);
    out << product_timer_ << hunger_ << max_hunger_ << hungry_ << dead_ << reserved_int_;
    out << first_product_after_upgrade_;
}

void Vegetation::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version;
    // Version 0 lacks the last flag; any other unknown number fails before more is read.
    if (version < 0 || version > 1)
    {
        in.fail_format("Unknown vegetation record version.");
        return;
    }
    InventoryItem::read(in);
    in >> vegetation_name_ >> image_offset_ >> pours_left_ >> upgrade_to_vegetation_ >> min_product_delay_ >>
        max_product_delay_ >> hunger_min_ >> hunger_max_ >> current_life_ >> life_ >> exp_for_pour_ >>
        price_sell_ >> price_buy_ >> reserved_text_;
    products_.read(in);
    in >> product_timer_ >> hunger_ >> max_hunger_ >> hungry_ >> dead_ >> reserved_int_;
    if (version >= 1)
        in >> first_product_after_upgrade_;
    // From here on the name is used in a property path, so the stream must be good first.
    if (!in.ok())
        return;
    // The kind names a property set of the data; a save never adds one of its own.
    if (!is_plain_name(vegetation_name_))
    {
        in.fail_format("Unknown vegetation kind \"" + vegetation_name_ + "\".");
        return;
    }
    require_saved_set(vegetations_path + vegetation_name_, "the plant \"" + vegetation_name_ + "\"");
    // Bound values such as prices and full life now come from the property set and not from the
    // record. Hunger, timers and life left stay as read, and pours_left_ can only be lowered,
    // unless it was saved as -1.
    load_properties();
    products_.load();
}

} // namespace tavok::sunvale
