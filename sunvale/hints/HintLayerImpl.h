#pragma once

#include "sunvale/game/GameEventsListener.h"
#include "sunvale/hints/HintLayer.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Timer.h"
#include "zest/graphics/Color.h"

#include <list>
#include <map>
#include <memory>
#include <string>

namespace Zest
{
class Font;
class Graphics;
} // namespace Zest

namespace tavok::lumo
{
class StringSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class HeartProgress;
class HelperGauge;
class HintWorld;
class PlantField;

// The hint layer's state and its answers to the game's events.
class HintLayer::Impl : public GameEventsListener
{
public:
    template <class T, class Record>
    using WeakMap = std::map<std::weak_ptr<T>, Record, std::owner_less<std::weak_ptr<T>>>;

    // What every bar over the field shows: a heart row at a point, fading by its alpha.
    struct Gauge
    {
        math::Point2<int> position{0, 0};
        float value = 0.0f;
        float maximum = 0.0f;
        float alpha = 1.0f;
        std::shared_ptr<HeartProgress> progress;
    };
    // A life bar over a pest or a plant under attack.
    struct Bar : Gauge
    {
        bool dead = false;
        float delay = 1.0f;
    };
    // A hunger bar over a plant or the helper.
    struct Hunger : Gauge
    {
        bool fading = false;
    };
    struct FloatingText
    {
        std::shared_ptr<lumo::StringSpot> spot;
        float seconds_left = 1.0f;
        float rise = 0.0f;
    };

    explicit Impl(HintWorld& world);
    ~Impl() override;

    void show_vegetation_hunger(Vegetation* vegetation);
    void show_helper_hunger(Helper* helper);
    void draw(Zest::Graphics* graphics);

    void on_update(float seconds) override;
    void on_bug_hit(Bug* bug, float damage) override;
    void on_bug_killed(Bug* bug) override;
    void on_product_appeared(Vegetation* vegetation, Product* product) override;
    void on_product_gathered(Vegetation* vegetation, Product* product) override;
    void on_quest_item_gathered(QuestItem* item, Game* game) override;
    void on_dropped_item_gathered(DroppedItem* item, Game* game) override;
    void on_vegetation_attacked(Vegetation* vegetation, float damage) override;
    void on_vegetation_hungry(Vegetation* vegetation) override;
    void on_helper_hungry(Helper* helper) override;
    void on_vegetation_poured(Vegetation* vegetation, bool by_player) override;
    void on_helper_starved(Helper* helper) override;
    void on_day_end() override;
    void on_combo_hit(Bug* bug, int hits, float multiplier) override;
    void on_no_room(Vegetation* vegetation, Product* product) override;
    void on_no_water_for_vegetation(Vegetation* vegetation) override;
    void on_no_water_for_helper(Helper* helper) override;
    void on_owl_activated(Farm* farm, math::Point2<int>* click) override;
    void on_well_used(int water_units, math::Point2<int>* well_position) override;

    const WeakMap<Bug, Bar>& bug_bars() const { return bug_bars_; }
    const WeakMap<Vegetation, Bar>& attack_bars() const { return attack_bars_; }
    const WeakMap<Vegetation, Hunger>& hunger_bars() const { return hunger_bars_; }
    const WeakMap<const HelperGauge, Hunger>& helper_bars() const { return helper_bars_; }
    const std::list<FloatingText>& floating_texts() const { return floating_texts_; }
    int gather_streak() const { return gather_streak_; }
    int pour_streak() const { return pour_streak_; }
    int refill_left() const { return refill_left_; }

private:
    struct Tier
    {
        int multiplier;
        const char* key;
        Zest::Color color;
    };

    static std::shared_ptr<lumo::StringSpot> make_text(const std::string& font, const Zest::Color& color,
                                                       const std::wstring& text);
    // Shows the text with its top-left corner at the point, or below the texts already there.
    void launch(const std::shared_ptr<lumo::StringSpot>& spot, const math::Point2<int>& at, bool clamped);
    void stack_below_shown(lumo::StringSpot& spot) const;
    // Makes a floating text with its top-left corner at the point.
    void add_text(const std::string& font, const Zest::Color& color, const std::wstring& text,
                  const math::Point2<int>& at, bool clamped = true);
    // Makes a floating text centred on the point, or the given pixels above it.
    void add_centred_text(const std::string& font, const Zest::Color& color, const std::wstring& text,
                          const math::Point2<int>& centre, int lift = 0);
    void show_pour_bonus(Vegetation& vegetation, const std::wstring& text, const Zest::Color& color,
                         int points);
    // Shows the gauge again at full alpha with the new figures.
    static void show_gauge(Gauge& gauge, const math::Point2<int>& position, float value, float maximum,
                           const std::string& path);
    void show_bar(Bar& bar, const math::Point2<int>& position, float value, float maximum,
                  const std::string& path);
    void show_hunger(Hunger& bar, const math::Point2<int>& position, float value, float maximum,
                     const std::string& path);
    // A first-time hint of the first farm; true when it was newly queued while hints show.
    bool queue_first_hint(const std::string& hint);
    bool warning_due(Timer& timer);
    void give_experience(int points);
    void refill_barrel(float seconds);
    static Tier tier(float seconds_left, const char* best, const char* good, const char* normal);

    HintWorld& world_;
    WeakMap<Bug, Bar> bug_bars_;
    WeakMap<Vegetation, Bar> attack_bars_;
    WeakMap<Vegetation, Hunger> hunger_bars_;
    WeakMap<const HelperGauge, Hunger> helper_bars_;
    std::list<FloatingText> floating_texts_;
    WeakMap<Product, float> gather_windows_;
    WeakMap<Vegetation, float> pour_windows_;
    Timer no_water_timer_;
    Timer no_room_timer_;
    int gather_streak_ = 1;
    int pour_streak_ = 1;
    int refill_left_ = 0;
    float refill_progress_ = 0.0f;
    float refill_rate_ = 1.0f;
    PlantField* refill_farm_ = nullptr; // the farm under the layer, which outlives it
    float last_combo_multiplier_ = 1.0f;
    Zest::Color exp_color_{190, 190, 190, 255};
    Zest::Color gold_color_{200, 200, 0, 255};
    Zest::Color water_color_{100, 100, 255, 255};
};

} // namespace tavok::sunvale
