#pragma once

#include "sunvale/bouquets/OrderedBouquets.h"
#include "sunvale/farm/BouquetOrders.h"
#include "sunvale/farm/DayClock.h"
#include "sunvale/farm/FarmPest.h"
#include "sunvale/farm/PrizeTable.h"
#include "sunvale/farmscreens/WellFarm.h"
#include "sunvale/field/ControllerList.h"
#include "sunvale/field/MarksObstacleObject.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/field/Whether.h"
#include "sunvale/game/AutoBouquetLevel.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/pests/PestField.h"
#include "sunvale/towns/QuestFarm.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class Control;
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class DroppedItem;
class FarmHelper;
class FieldControl;
class ItemStatControl;
class WellControl;
class WhetherTimeControl;
class FarmPowerUp;
class Obstacle;
class BouqetMedalManager;
class BugArriver;
class BugAnimationLibrary;
class EffectsObject;
class QuestItem;
class Ridge;
class Vegetation;

// The farm field of one location through its days: the grid, the ridges with their plants,
// still and switchable obstacles, the storages, products and items lying on the field, the
// pests, the power-up objects, the day's clock and weather. The game keeps one per location.
class Farm final : public PestField, public QuestFarm, public OrderedBouquets, public WellFarm
{
public:
    // The power-up objects in the order the farm asks them.
    enum PowerUpSlot
    {
        owl_slot,
        altar_slot,
        neptun_slot,
        horn_slot,
        clock_slot,
        power_up_slots
    };

    // A new farm of the location, loaded from its data; throws a FarmDataError on bad data.
    Farm(Game* game, const std::string& location);
    // An empty farm for a saved record to fill (FarmRecord::read).
    explicit Farm(Game* game);
    ~Farm() override;
    Farm(const Farm&) = delete;
    Farm& operator=(const Farm&) = delete;

    // Switchable obstacles by name: storing one keeps the shown state of the name; showing puts
    // it on the field once; hiding takes it off and tells whether it was on.
    void set_dynamic_obstacle(const std::string& name, const std::shared_ptr<Obstacle>& obstacle);
    void show_dynamic_obstacle(const std::string& name) override;
    bool hide_dynamic_obstacle(const std::string& name) override;
    // The name must be stored.
    Obstacle* dynamic_obstacle(const std::string& name) const;

    // One fixed step while the day runs; the objects stand still once its time is out.
    void update(float dt);
    void update_objects(float dt);
    // Clears the field and readies the coming day.
    void prepare_day();
    // The turn to the next day: power-ups rest, the bus and the waves hear of it, the game saves.
    void close_day();
    bool is_day_over() const { return clock_.is_over(); }
    void finish_day_time() { clock_.finish(); }

    // The left click; true when something used it.
    bool on_click(const math::Point2<int>& point);
    // The right click whistles to the helper.
    void on_context_click(const math::Point2<int>& point);
    // The cursor kind for the mouse position (0 none, 2 gather, 4 helper, 5 pour, 6 attack,
    // 10 water the helper).
    int cursor_kind_at(const math::Point2<int>& point);
    float weapon_damage(const FarmPest& pest) const;

    // A pest of the kind on the field, or none (the player is told) when it cannot be made.
    std::shared_ptr<Bug> create_bug(const std::string& name, const math::Point2<int>& position) override;
    // Puts a pest that is made and set up on the field.
    void add_bug(std::shared_ptr<FarmPest> pest);
    void remove_bug(Bug* bug) override;
    void remove_bug(const FarmPest* pest);
    // What a killed pest leaves near the point: the quest items still wanted, a prize.
    void drop_bug_items(const std::vector<std::string>& names, const math::Point2<int>& point) override;
    void drop_bug_prizes(float prize_k, const math::Point2<int>& point, bool all) override;
    // The altar's gift, an item of the given name lying at the point.
    void drop_altar_item(const std::string& name, const math::Point2<int>& point);

    bool has_bugs() const { return !bugs_.empty(); }
    bool has_products_to_gather() const;
    bool has_vegetation_to_pour() const;
    int vegetation_count() const;
    bool has_product_named(const std::string& name) const;

    // Plants on an empty installed ridge, one of the plant's own kind first; false without one.
    bool plant_on_free_ridge(const std::shared_ptr<Vegetation>& vegetation) override;
    // An installed ridge has no plant or a removed one.
    bool has_free_ridge() const;
    // Moves a ridge for sale onto the field, its cells taken in the grid; false (nothing done)
    // for a ridge that is not for sale.
    bool install_ridge(Ridge& ridge);

    // PlantField
    WayMap& way_map() override { return way_map_; }
    InventoryManager* inventory() override { return &inventory_; }
    const std::string& location_name() const override { return location_; }
    bool has_mark(const std::string& name) const override;
    Game* game() override { return game_; }
    const Whether& whether() const override { return whether_; }
    int whether_kind() const override { return whether_kind_; }
    int product_capacity() const override { return product_storage_.capacity(); }
    ProductStorage& product_storage() override { return product_storage_; }
    WaterStorage& water_storage() override { return water_storage_; }
    ControllerList& controllers() override { return controllers_; }
    void add_flying_product(const std::shared_ptr<FlyingProduct>& product) override;
    const std::vector<std::shared_ptr<Ridge>>& ridges() const override { return ridges_; }
    void keep_item(const std::shared_ptr<InventoryItem>& item) override;
    void play_sound(const std::string& name) override;
    bool hints_enabled() const override;
    bool queue_hint(const std::string& screen, const std::string& hint, const math::Point2<int>& at) override;
    bool tutorial_shown(const std::string& flag) const override;
    void mark_tutorial_shown(const std::string& flag) override;

    // PestField
    float bug_speed_factor() const override { return bug_speed_factor_; }
    BugAnimationLibrary& bug_animations() override { return *bug_animations_; }
    int play_looped_sound(const std::string& name) override;
    void stop_sound(int handle) override;

    // The neighbours that join the farm from their own areas: the helper (not owned; the game
    // keeps it) and the power-up objects.
    void set_helper(FarmHelper* helper) { helper_ = helper; }
    // The attached helper, which the field view draws with the field's objects; none when absent.
    FarmHelper* helper() const { return helper_; }
    void set_power_up(PowerUpSlot slot, std::shared_ptr<FarmPowerUp> power_up);
    FarmPowerUp* power_up(PowerUpSlot slot) const { return power_ups_[slot].get(); }
    // The field view draws them among the field's objects, bought or not.
    const std::array<std::shared_ptr<FarmPowerUp>, power_up_slots>& power_ups() const { return power_ups_; }
    // Loads the resource group of the location's pictures (a saved farm's too, before its
    // storages are read).
    void load_pictures();

    const Game* game() const { return game_; }
    const std::vector<std::shared_ptr<Obstacle>>& obstacles() const { return obstacles_; }
    const std::vector<std::shared_ptr<Ridge>>& buyable_ridges() const { return buyable_ridges_; }
    const std::list<std::shared_ptr<FarmPest>>& bugs() const { return bugs_; }
    BugArriver& bug_arriver() { return *bug_arriver_; }
    const BugArriver& bug_arriver() const { return *bug_arriver_; }
    const std::vector<std::shared_ptr<FlyingProduct>>& flying_products() const { return flying_products_; }
    const std::map<int32_t, std::shared_ptr<QuestItem>>& quest_items() const { return quest_items_; }
    const std::map<int32_t, std::shared_ptr<DroppedItem>>& dropped_items() const { return dropped_items_; }
    const MarksObstacleObject& marks_obstacle() const { return marks_obstacle_; }
    AutoBouquetLevel& auto_bouquet_level() { return auto_bouquet_level_; }
    BouquetOrders& bouquet_orders() { return bouquet_orders_; }
    const PrizeTable& prizes() const { return prizes_; }
    const DayClock& clock() const { return clock_; }
    float day_length() const { return clock_.day_length(); }
    float time_left() const { return clock_.time_left(); }
    int day_count() const { return day_count_; }
    const std::string& well_item_name() const { return well_item_name_; }
    const std::string& pail_item_name() const { return pail_item_name_; }
    const std::vector<std::string>& buy_vegetations() const { return buy_vegetations_; }
    void set_bug_speed_factor(float factor) { bug_speed_factor_ = factor; }
    int combo_count() const { return combo_count_; }
    float combo_time() const { return combo_time_; }
    bool prize_dropped() const { return prize_dropped_; }

    // ---- what the quests, the shop and the bouquets change (QuestFarm, OrderedBouquets) ----
    int installed_ridge_count() const override { return static_cast<int>(ridges_.size()); }
    int ridge_count() const override { return static_cast<int>(ridges_.size() + buyable_ridges_.size()); }
    int water_capacity() const override { return water_storage_.capacity(); }
    // A ridge on offer goes onto the field; any other, nothing.
    void install_ridge(Ridge* ridge);
    void arrange_ridges(int installed, int buyable) override;
    bool has_empty_ridge() override;
    void add_buy_vegetation(const std::string& name) override;
    void remove_buy_vegetation(const std::string& name) override;
    // The well stands while the farm has its control.
    bool has_well() const override { return well_control_ != nullptr; }
    void remove_well() override;
    void restore_well() override;
    bool well_enabled() const override { return well_enabled_; }
    void set_well_enabled(bool enabled) override;
    int well_control_count() const override { return well_count_; }
    void set_well_control_count(int count) override { well_count_ = count; }
    bool buy_water_enabled() const override { return buy_water_enabled_; }
    void set_buy_water_enabled(bool enabled) override { buy_water_enabled_ = enabled; }
    bool farm_enabled() const override { return farm_enabled_; }
    void set_farm_enabled(bool enabled) override { farm_enabled_ = enabled; }
    int altar_level() const override { return power_up_level(altar_slot); }
    int horn_level() const override { return power_up_level(horn_slot); }
    int neptun_level() const override { return power_up_level(neptun_slot); }
    int owl_level() const override { return power_up_level(owl_slot); }
    int clock_level() const override { return power_up_level(clock_slot); }
    void upgrade_altar() override { upgrade_power_up(altar_slot, 3); }
    void upgrade_horn() override { upgrade_power_up(horn_slot, 3); }
    void upgrade_neptun() override { upgrade_power_up(neptun_slot, 3); }
    void upgrade_owl() override { upgrade_power_up(owl_slot, 3); }
    void upgrade_clock() override { upgrade_power_up(clock_slot, 2); }
    void reset_altar() override { reset_power_up(altar_slot); }
    void reset_horn() override { reset_power_up(horn_slot); }
    void reset_neptun() override { reset_power_up(neptun_slot); }
    void reset_owl() override { reset_power_up(owl_slot); }
    void reset_clock() override { reset_power_up(clock_slot); }
    std::string wave_key() const override;
    void set_wave_key(const std::string& key) override;
    void set_wave_variant(const std::string& name) override;
    void clear_bouquets() override { bouquet_orders_.reset(); }
    void return_bouquet_flowers() override { bouquet_orders_.return_flowers(); }
    int bouquet_count() const override { return bouquet_orders_.count(); }
    Bouquet& bouquet(int index) override { return bouquet_orders_.bouquet(index); }
    // Hands in a bouquet: an order is paid and replaced in place. The income.
    int submit_bouquet(const Bouquet* bouquet) { return bouquet_orders_.submit(bouquet); }
    const std::shared_ptr<BouqetMedalManager>& bouquet_medals() const { return bouquet_medals_; }

    // ---- effects flying over the field (only on the 3D road) ----
    void spawn_product_effect(const math::Vector2<float>& from, const std::string& product);
    void spawn_pour_effect(const math::Vector2<float>& to);
    void spawn_water_effect(const math::Vector2<float>& from);
    // The item's picture flying to the statistics panel's money counter, or to its girl picture;
    // nothing while no panel stands.
    void spawn_prize_effect(const math::Vector2<float>& from, const std::string& item);
    void spawn_prize_effect_centre(const math::Vector2<float>& from, const std::string& item);
    // The game screen's panel, for as long as it stands (not owned).
    void set_stat_panel(ItemStatControl* panel) { stat_panel_ = panel; }
    ItemStatControl* stat_panel() const { return stat_panel_; }
    const std::vector<std::shared_ptr<EffectsObject>>& effects() const { return effects_; }

    // ---- the well and the day's controls on the game screen ----
    // WellFarm
    int water_held() const override;
    void add_water() override;
    void spawn_water_effect(const math::Point2<int>& from) override;
    void update_water_fill() override { water_storage_.update_fill(); }
    void well_used(int units, const math::Point2<int>& where) override;

    // The usable well of the pail, replacing one that stood; it joins the screen's controls when
    // they exist. Counts the wells made.
    void create_well_control(const std::string& pail, int delay, int fill_time, int capacity,
                             int pail_height);
    WellControl* well_control() const { return well_control_.get(); }
    int well_level() const { return well_count_; }
    // The field view, the dial and the well on the game screen's control; the farm drives them
    // from its update until destroy_controls.
    void create_controls(lumo::Control* parent);
    void destroy_controls();
    FieldControl* field_control() const { return field_control_.get(); }
    MarksObstacleObject& marks_obstacle() { return marks_obstacle_; }
    WhetherTimeControl* whether_time_control() const { return whether_time_control_.get(); }

private:
    friend class FarmRecord;

    void join_pests();
    void place_well_control();
    void load();
    void bind_combo_time();
    void load_field(const lumo::xml::Node& farm, const std::string& file);
    void load_ridges(const std::string& set, int default_count, std::vector<std::shared_ptr<Ridge>>& into,
                     bool on_grid);
    void add_obstacle(const std::shared_ptr<Obstacle>& obstacle);
    void take_off_field(Ridge& ridge);
    void grow_plants(float dt);
    void release(const FlyingProduct& product);
    void pick_weather();
    void advance_story_marks();
    void queue_timed_hints(float dt);
    // Whether the helper's hint, queued where the helper stands, leaves it in sight.
    bool helper_in_sight_of_hint() const;
    bool use_click(const math::Point2<int>& point);
    bool gather_flying_products(const math::Point2<int>& point);
    bool gather_quest_items(const math::Point2<int>& point);
    bool gather_dropped_items(const math::Point2<int>& point);
    bool hit_bugs(const math::Point2<int>& point);
    bool click_helper(const math::Point2<int>& point);
    bool activate_power_ups(const math::Point2<int>& point);
    bool reaches_helper(const math::Point2<int>& point) const;
    InventoryManager* inventory_for(const InventoryItem& item) const;
    int power_up_level(PowerUpSlot slot) const;
    void upgrade_power_up(PowerUpSlot slot, int cap);
    void reset_power_up(PowerUpSlot slot);
    void spawn_barrel_effect(const math::Vector2<float>& point, bool into_barrel);
    void spawn_effect(const std::string& kind, const std::string& image, const math::Vector2<float>& from,
                      const math::Vector2<float>& to);

    Game* game_; // the owner
    std::string location_;
    DayClock clock_;
    int32_t day_count_ = 0;
    WayMap way_map_;
    std::vector<std::shared_ptr<Obstacle>> obstacles_;
    std::vector<std::shared_ptr<Ridge>> ridges_;
    std::vector<std::shared_ptr<Ridge>> buyable_ridges_;
    std::vector<std::shared_ptr<Ridge>> locked_ridges_;
    std::shared_ptr<BugAnimationLibrary> bug_animations_; // the game's
    // Declared after the grid: each pest gives its cells back to it when it goes.
    std::list<std::shared_ptr<FarmPest>> bugs_;
    std::unique_ptr<BugArriver> bug_arriver_;
    InventoryManager inventory_;
    ControllerList controllers_;
    WaterStorage water_storage_;
    std::array<std::shared_ptr<FarmPowerUp>, power_up_slots> power_ups_;
    MarksObstacleObject marks_obstacle_;
    bool prize_dropped_ = false;
    float combo_timer_ = 0.0f;
    float combo_time_ = 3.0f;
    int32_t combo_count_ = 0;
    ProductStorage product_storage_;
    bool day_start_sound_pending_ = false;
    std::vector<std::shared_ptr<FlyingProduct>> flying_products_;
    AutoBouquetLevel auto_bouquet_level_;
    BouquetOrders bouquet_orders_;
    std::string well_item_name_;
    std::string pail_item_name_;
    bool well_enabled_ = true;
    bool buy_water_enabled_ = true;
    bool farm_enabled_ = true;
    int32_t well_count_ = 0;
    bool weather_chosen_ = true;
    int32_t whether_kind_ = 0;
    Whether whether_;
    float bug_speed_factor_ = 1.0f;
    float helper_hint_delay_ = 3.0f;
    float prize_hint_delay_ = 1.5f;
    std::map<std::string, std::shared_ptr<Obstacle>> dynamic_obstacles_;
    std::map<int32_t, std::shared_ptr<QuestItem>> quest_items_;
    std::map<int32_t, std::shared_ptr<DroppedItem>> dropped_items_;
    std::vector<std::string> buy_vegetations_;
    PrizeTable prizes_;
    bool first_bug_hint_queued_ = false;
    FarmHelper* helper_ = nullptr; // the game's
    std::unique_ptr<lumo::LumoPropertyHolder> bugs_holder_;
    std::vector<std::shared_ptr<EffectsObject>> effects_;
    ItemStatControl* stat_panel_ = nullptr; // the game screen's
    // Listens to the game's bus: declared last, so it leaves first.
    std::shared_ptr<BouqetMedalManager> bouquet_medals_;
    // The well and the screen's controls; the controls go before the well they may show.
    std::unique_ptr<WellControl> well_control_;
    lumo::Control* controls_parent_ = nullptr; // the game screen's
    std::unique_ptr<FieldControl> field_control_;
    std::unique_ptr<WhetherTimeControl> whether_time_control_;
};

// The farm's well control, or null without a farm or a well.
WellControl* farm_well_control(const Farm* farm);

} // namespace tavok::sunvale
