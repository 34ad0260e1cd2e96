/*
 * Gives quest words their view of the world outside the quests: the local date, the keyboard, the
 * current farm and the profile's medals. What it returns by pointer stays owned elsewhere and may
 * be null, so callers test it.
 */
#include "sunvale/towns/QuestEnvironment.h"

#include "lumo/events/Input.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

#include <ctime>

namespace tavok::sunvale
{
namespace
{

class SystemQuestEnvironment final : public QuestEnvironment
{
public:
    LocalDate local_date() const override
    {
        const std::time_t now = std::time(nullptr);
        // The game logic runs on the main thread only: the shared buffer of localtime is safe here.
        const std::tm* local = std::localtime(&now);
        if (!local)
            return {};
        // Months and days of the year count from 0, days of the month from 1: 1 February gives 1,
        // 1 and 31.
        return {local->tm_mon, local->tm_mday, local->tm_yday};
    }

    bool is_key_down(const Game& game, int virtual_key) const override
    {
        const GameSession* session = game.session();
        // Without a session or an app, no key counts as down.
        App* app = session ? session->app() : nullptr;
        return app && app->screen_system().input_state().is_key_down(virtual_key);
    }

    QuestFarm* current_farm(Game& game) const override { return game.current_farm().get(); }

    Medals* profile_medals(Game& game) const override
    {
        const GameSession* session = game.session();
        return session && session->has_user() ? &session->user()->medals() : nullptr;
    }
};

} // namespace

const QuestEnvironment& system_quest_environment()
{
    // The object has no state, so one constant instance serves all callers.
    static const SystemQuestEnvironment environment;
    return environment;
}

} // namespace tavok::sunvale
