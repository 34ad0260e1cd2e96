#pragma once

#include <functional>
#include <memory>

namespace tavok::screens
{
class Screen;
}

namespace tavok::sunvale
{

class GameSession;

// The answer of the new-or-continue screen.
enum NewOrContinueResult : int
{
    new_game_result = 0,
    continue_result = 1,
    cancel_result = 2,
};

// The screens that starting, continuing and saving a game open, made by the menus and the
// in-game screens. A screen that does not exist yet is null, and the session then goes on as
// its default choice would: the saved game continues, the difficulty stays, no map is shown.
class GameScreens
{
public:
    using NewOrContinueCallback = std::function<void(NewOrContinueResult)>;
    using DoneCallback = std::function<void()>;

    virtual ~GameScreens() = default;

    // New game, continue the autosave, or cancel.
    virtual std::unique_ptr<screens::Screen> new_or_continue(GameSession& session,
                                                             NewOrContinueCallback callback) = 0;
    // Calls done after the difficulty was chosen and set on the game.
    virtual std::unique_ptr<screens::Screen> select_difficulty(GameSession& session, DoneCallback done) = 0;
    virtual std::unique_ptr<screens::Screen> global_map(GameSession& session) = 0;
    // "The game was saved."
    virtual std::unique_ptr<screens::Screen> saved_message(GameSession& session) = 0;
};

} // namespace tavok::sunvale
