#pragma once

#include "sunvale/game/GameEventsListener.h"

#include <functional>
#include <string>
#include <vector>

namespace tavok::sunvale
{

// The game's event bus. Listeners are called in registration order; the bus does not own them.
// An event with a sound plays it once before the listeners run, whoever raised it.
class GameEvents
{
public:
    // Plays one sound by name (a path under "data/sounds/" without extension).
    using SoundPlayer = std::function<void(const std::string& name)>;

    // Sounds go to the application's sound functions.
    GameEvents();
    explicit GameEvents(SoundPlayer sounds);
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;

    // A listener is in the list at most once: adding it again moves it to the end.
    void add_listener(GameEventsListener* listener);
    // Removing one that is not registered changes nothing.
    void remove_listener(GameEventsListener* listener);
    const std::vector<GameEventsListener*>& listeners() const { return listeners_; }

    void update(float dt);
    void bug_hit(Bug* bug, float damage);
    void bug_killed(Bug* bug);
    void product_appeared(Vegetation* vegetation, Product* product);
    void product_gathered(Vegetation* vegetation, Product* product);
    void quest_item_gathered(QuestItem* item, Game* game);
    void dropped_item_gathered(DroppedItem* item, Game* game);
    void vegetation_attacked(Vegetation* vegetation, float damage);
    void vegetation_destroyed(Vegetation* vegetation);
    void vegetation_died(Vegetation* vegetation);
    void vegetation_hungry(Vegetation* vegetation);
    void helper_hungry(Helper* helper);
    void vegetation_poured(Vegetation* vegetation, bool by_player);
    void helper_starved(Helper* helper);
    void fast_pour();
    void fast_gather();
    void next_day();
    void day_end();
    void init();
    void combo_hit(Bug* bug, int hits, float multiplier);
    void no_room(Vegetation* vegetation, Product* product);
    void no_water_for_vegetation(Vegetation* vegetation);
    void no_water_for_helper(Helper* helper);
    void owl_activated(Farm* farm, math::Point2<int>* click);
    void bouquet_submitted(Bouquet* bouquet);
    void goods_sold(int income);
    void well_used(int water_units, math::Point2<int>* well_position);

private:
    // Plays the sound (when named), then calls the slot on a snapshot of the list: a listener
    // added meanwhile waits for the next event, one removed meanwhile is not called any more.
    template <typename... Params, typename... Args>
    void dispatch(const char* sound, void (GameEventsListener::*slot)(Params...), Args... args);
    bool is_registered(const GameEventsListener* listener) const;

    SoundPlayer sounds_;
    std::vector<GameEventsListener*> listeners_;
};

} // namespace tavok::sunvale
