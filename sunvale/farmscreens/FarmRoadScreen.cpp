/*
 * Keeps a farm day open for as long as the game runs: entering this screen either closes it,
 * reopens a saved day or starts the next one.
 */
#include "sunvale/farmscreens/FarmRoadScreen.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/session/GameSession.h"
#include "tavok/screens/ScreenSystem.h"

namespace tavok::sunvale
{
namespace
{
const char* const farm_road_location = "location_1";
} // namespace

FarmRoadScreen::FarmRoadScreen(GameSession& session) : Screen(session.screen_stack()), session_(session) {}

FarmRoadScreen::~FarmRoadScreen() = default;

void FarmRoadScreen::on_enter()
{
    Game* game = session_.game();
    // A waiting load, any slot but -1, is about to replace the game, so nothing is changed here.
    if (session_.pending_load_slot() != -1)
        return;
    if (session_.quit_to_menu() || !game)
    {
        game_screen_.reset();
        screen_system().pop_screen();
        return;
    }
    if (game->location().empty())
        game->set_location(farm_road_location);
    if (game->location_state().on_farm && !game_screen_)
    {
        // A game saved on the farm goes on with the day it was in.
        game->enter_farm();
        game_screen_ = std::make_unique<GameScreen>(session_);
        screen_system().push_screen(game_screen_.get());
        return;
    }
    go_to_farm();
}

void FarmRoadScreen::go_to_farm()
{
    Game* game = session_.game();
    const std::shared_ptr<Farm> farm = game->enter_farm();
    farm->prepare_day();
    // The old screen's destructor takes its controls and panel off the farm, so it has to finish
    // before the new constructor puts fresh ones there. Assigning straight away would build first
    // and tear down after.
    game_screen_.reset();
    game_screen_ = std::make_unique<GameScreen>(session_);
    screen_system().push_screen(game_screen_.get());
    game->next_day();
}

} // namespace tavok::sunvale
