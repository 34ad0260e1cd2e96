/*
 * Takes one gained medal per call from the game's queue, raises its level in the user's profile
 * and shows the celebration screen. present hides the visible balloons and remembers them; release
 * drops the screen and brings them back.
 */
#include "sunvale/gamemenu/MedalPresenter.h"

#include "lumo/controls/Control.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"

#include <string>

namespace tavok::sunvale
{

MedalPresenter::MedalPresenter(GameSession& session) : session_(session) {}

MedalPresenter::~MedalPresenter() = default;

bool MedalPresenter::present(lumo::BasicScreen& over,
                             const std::vector<std::shared_ptr<lumo::Control>>& balloons)
{
    Game* game = session_.game();
    if (!game || !game->has_gained_medals())
        return false;
    std::string name;
    // The name leaves the queue before the checks, so one that matches no medal is dropped and not
    // met again.
    game->pop_gained_medal(name);
    const std::shared_ptr<User>& user = session_.user();
    const std::shared_ptr<Medal> medal = user ? find_medal(user->medals(), name) : nullptr;
    // A key queued twice must not carry the medal past its last level.
    if (!medal || !medal->raise_level())
        return false;
    // Comes after raise_level, because the screen picks its picture by the medal's level.
    screen_ = std::make_unique<GainMedalScreen>(session_, medal);
    over.screen_system().push_modal_screen(screen_.get());
    // Balloons that are already hidden aren't recorded, so release won't reveal them.
    for (const std::shared_ptr<lumo::Control>& balloon : balloons)
        if (balloon && balloon->is_visible())
        {
            balloon->set_visible(false);
            waiting_.push_back(balloon);
        }
    return true;
}

void MedalPresenter::release()
{
    screen_.reset();
    // The references are weak: a balloon destroyed in the meantime is skipped.
    for (const std::weak_ptr<lumo::Control>& waiting : waiting_)
        if (const std::shared_ptr<lumo::Control> balloon = waiting.lock())
            balloon->set_visible(true);
    waiting_.clear();
}

} // namespace tavok::sunvale
