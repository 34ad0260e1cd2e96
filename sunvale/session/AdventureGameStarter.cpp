/*
 * Opens the adventure's screens: a new game passes through the difficulty screen, whose callback
 * goes on to the map, and a continued one goes there directly. The starter owns both screens while
 * the stack gets plain pointers, so it must outlive their time on the stack.
 */
#include "sunvale/session/AdventureGameStarter.h"

#include "sunvale/game/Game.h"
#include "sunvale/profiles/User.h"
#include "sunvale/scores/ScoreTable.h"
#include "sunvale/scores/ScoreTables.h"
#include "sunvale/session/GameScreens.h"
#include "sunvale/session/GameSession.h"
#include "tavok/screens/Screen.h"
#include "tavok/screens/ScreenSystem.h"

namespace tavok::sunvale
{

// Defaulted here, where Screen is a complete type: the header only declares it, and unique_ptr
// needs the full type to destroy it.
AdventureGameStarter::AdventureGameStarter() = default;
AdventureGameStarter::~AdventureGameStarter() = default;

void AdventureGameStarter::start(GameSession* session, bool is_new)
{
    if (!is_new)
    {
        show_global_map(session);
        return;
    }
    select_difficult_screen_ = session->game_screens().select_difficulty(*session, [this, session]
                                                                         { on_difficulty_chosen(session); });
    if (select_difficult_screen_)
        session->screen_stack().push_modal_screen(select_difficult_screen_.get());
    else
        on_difficulty_chosen(session);
}

void AdventureGameStarter::on_difficulty_chosen(GameSession* session)
{
    // The player's table of the chosen difficulty exists from the first game on.
    if (session->user() && session->game())
        score_table(session->game()->score_key()).save_for_user(session->user()->name());
    // Must come before the save below, which skips the autosave as long as the game has not begun.
    session->begin_game();
    show_global_map(session);
    session->save();
}

void AdventureGameStarter::show_global_map(GameSession* session)
{
    global_map_screen_ = session->game_screens().global_map(*session);
    if (global_map_screen_)
        session->screen_stack().push_screen(global_map_screen_.get());
    if (session->user() && session->game())
        session->user()->add_played_mode(session->game()->name());
}

} // namespace tavok::sunvale
