#pragma once

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"

namespace tavok::sunvale::game_shots
{

// A fresh player's new game entered on location 1's farm, with the groups its screens draw from
// loaded; the farm is the game's.
inline Farm* start_location_1_farm(GameSession& session)
{
    lumo::skin()->load_resources("Common");
    lumo::skin()->load_resources("location_1");
    session.start(session.users().create_user("Ann"));
    session.saved_games()->new_game("adventure");
    Game* game = session.game();
    game->set_session(&session);
    game->set_location("location_1");
    game->open_location("location_1");
    return game->enter_farm().get();
}

} // namespace tavok::sunvale::game_shots
