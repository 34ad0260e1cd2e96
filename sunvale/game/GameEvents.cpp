/*
 * Turns each game event into one call of dispatch, which pairs an optional sound with the matching
 * listener slot. The event methods hold no logic of their own: they choose the sound, or nullptr
 * for a silent event, and pass their arguments on unchanged. All of them work on the same listener
 * list and sound player. Delivery is synchronous, so an event raised inside a listener is
 * delivered in full before the outer one goes on to its next listener.
 */
#include "sunvale/game/GameEvents.h"

#include "lumo/sound/SoundFunctions.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

// Kept as raw pointers rather than strings so that dispatch can take nullptr to mean "no sound".
const char* const bug_hit_sound = "data/sounds/bug_hit";
const char* const bug_die_sound = "data/sounds/bug_die";
const char* const product_appear_sound = "data/sounds/product_appear";
const char* const product_harvest_sound = "data/sounds/product_harvest";
const char* const vegetation_die_sound = "data/sounds/vegetation_die";
const char* const hunger_sound = "data/sounds/vegetation_hunger";
const char* const day_end_sound = "data/sounds/day_end";
const char* const no_room_sound = "data/sounds/no_room";
const char* const no_water_sound = "data/sounds/no_water";

} // namespace

GameEvents::GameEvents() : GameEvents([](const std::string& name) { lumo::play_sound(name, false); }) {}

GameEvents::GameEvents(SoundPlayer sounds) : sounds_(std::move(sounds)) {}

void GameEvents::add_listener(GameEventsListener* listener)
{
    // Removing first keeps the list free of duplicates, so one event cannot reach a listener
    // twice. The pointer must not be null, because dispatch calls through it without a check.
    remove_listener(listener);
    listeners_.push_back(listener);
}

void GameEvents::remove_listener(GameEventsListener* listener)
{
    std::erase(listeners_, listener);
}

bool GameEvents::is_registered(const GameEventsListener* listener) const
{
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

// Params come from the slot's signature and Args from the call, deduced separately so that the two
// need only be convertible, not identical. The body can stay in this source file because the
// method is private and used only here.
template <typename... Params, typename... Args>
void GameEvents::dispatch(const char* sound, void (GameEventsListener::*slot)(Params...), Args... args)
{
    // An empty std::function throws when called, so a bus built with an empty player is simply
    // silent.
    if (sound && sounds_)
        sounds_(sound);
    // Handlers may add or remove listeners, which can reallocate listeners_ and invalidate its
    // iterators; the copy keeps the loop valid.
    const std::vector<GameEventsListener*> snapshot = listeners_;
    // The check compares addresses only, so a listener that was removed and destroyed by an
    // earlier handler is skipped without being touched. It searches the list each time: with 20
    // listeners and no changes, that is 1 + 2 + ... + 20 = 210 comparisons per event.
    for (GameEventsListener* listener : snapshot)
        if (is_registered(listener))
            (listener->*slot)(args...);
}

void GameEvents::update(float dt)
{
    dispatch(nullptr, &GameEventsListener::on_update, dt);
}

void GameEvents::bug_hit(Bug* bug, float damage)
{
    dispatch(bug_hit_sound, &GameEventsListener::on_bug_hit, bug, damage);
}

// Raise this while the bug and its field still exist: SkillEvents::on_bug_killed reads the bug's
// name and reaches the game through the field.
void GameEvents::bug_killed(Bug* bug)
{
    dispatch(bug_die_sound, &GameEventsListener::on_bug_killed, bug);
}

void GameEvents::product_appeared(Vegetation* vegetation, Product* product)
{
    dispatch(product_appear_sound, &GameEventsListener::on_product_appeared, vegetation, product);
}

// SkillEvents::on_product_gathered reads the vegetation's name and game, so the vegetation must
// outlive the call; that listener ignores a null one.
void GameEvents::product_gathered(Vegetation* vegetation, Product* product)
{
    dispatch(product_harvest_sound, &GameEventsListener::on_product_gathered, vegetation, product);
}

void GameEvents::quest_item_gathered(QuestItem* item, Game* game)
{
    dispatch(nullptr, &GameEventsListener::on_quest_item_gathered, item, game);
}

void GameEvents::dropped_item_gathered(DroppedItem* item, Game* game)
{
    dispatch(nullptr, &GameEventsListener::on_dropped_item_gathered, item, game);
}

void GameEvents::vegetation_attacked(Vegetation* vegetation, float damage)
{
    dispatch(nullptr, &GameEventsListener::on_vegetation_attacked, vegetation, damage);
}

void GameEvents::vegetation_destroyed(Vegetation* vegetation)
{
    dispatch(vegetation_die_sound, &GameEventsListener::on_vegetation_destroyed, vegetation);
}

// Shares its sound with vegetation_destroyed, so raising both for one plant would play it twice.
void GameEvents::vegetation_died(Vegetation* vegetation)
{
    dispatch(vegetation_die_sound, &GameEventsListener::on_vegetation_died, vegetation);
}

void GameEvents::vegetation_hungry(Vegetation* vegetation)
{
    dispatch(hunger_sound, &GameEventsListener::on_vegetation_hungry, vegetation);
}

void GameEvents::helper_hungry(Helper* helper)
{
    dispatch(hunger_sound, &GameEventsListener::on_helper_hungry, helper);
}

void GameEvents::vegetation_poured(Vegetation* vegetation, bool by_player)
{
    dispatch(nullptr, &GameEventsListener::on_vegetation_poured, vegetation, by_player);
}

void GameEvents::helper_starved(Helper* helper)
{
    dispatch(nullptr, &GameEventsListener::on_helper_starved, helper);
}

void GameEvents::fast_pour()
{
    dispatch(nullptr, &GameEventsListener::on_fast_pour);
}

void GameEvents::fast_gather()
{
    dispatch(nullptr, &GameEventsListener::on_fast_gather);
}

void GameEvents::next_day()
{
    dispatch(nullptr, &GameEventsListener::on_next_day);
}

void GameEvents::day_end()
{
    dispatch(day_end_sound, &GameEventsListener::on_day_end);
}

void GameEvents::init()
{
    dispatch(nullptr, &GameEventsListener::on_init);
}

void GameEvents::combo_hit(Bug* bug, int hits, float multiplier)
{
    dispatch(nullptr, &GameEventsListener::on_combo_hit, bug, hits, multiplier);
}

void GameEvents::no_room(Vegetation* vegetation, Product* product)
{
    dispatch(no_room_sound, &GameEventsListener::on_no_room, vegetation, product);
}

void GameEvents::no_water_for_vegetation(Vegetation* vegetation)
{
    dispatch(no_water_sound, &GameEventsListener::on_no_water_for_vegetation, vegetation);
}

void GameEvents::no_water_for_helper(Helper* helper)
{
    dispatch(no_water_sound, &GameEventsListener::on_no_water_for_helper, helper);
}

void GameEvents::owl_activated(Farm* farm, math::Point2<int>* click)
{
    dispatch(nullptr, &GameEventsListener::on_owl_activated, farm, click);
}

void GameEvents::bouquet_submitted(Bouquet* bouquet)
{
    dispatch(nullptr, &GameEventsListener::on_bouquet_submitted, bouquet);
}

void GameEvents::goods_sold(int income)
{
    dispatch(nullptr, &GameEventsListener::on_goods_sold, income);
}

void GameEvents::well_used(int water_units, math::Point2<int>* well_position)
{
    dispatch(nullptr, &GameEventsListener::on_well_used, water_units, well_position);
}

} // namespace tavok::sunvale
