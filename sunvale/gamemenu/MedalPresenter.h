#pragma once

#include <memory>
#include <vector>

namespace tavok::lumo
{
class BasicScreen;
class Control;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class GainMedalScreen;
class GameSession;

// Shows the medals the running game has gained over one screen, one at a time while that screen
// is on top: the first queued key is taken, that medal of the player's profile rises a level and
// its screen is pushed modal. The screen's balloons wait hidden under the medal, so that nothing
// of the screen stands out over it, and show again once the medal has gone.
class MedalPresenter
{
public:
    explicit MedalPresenter(GameSession& session);
    ~MedalPresenter();
    MedalPresenter(const MedalPresenter&) = delete;
    MedalPresenter& operator=(const MedalPresenter&) = delete;

    // Takes the first queued key; true when its medal rose and its screen was pushed over the
    // screen. A key the profile lacks, or whose medal stands at its last level, is dropped: false.
    bool present(lumo::BasicScreen& over, const std::vector<std::shared_ptr<lumo::Control>>& balloons = {});
    // The screen is on top again: the medal's screen goes and the balloons that waited show again.
    void release();
    GainMedalScreen* screen() const { return screen_.get(); }

private:
    GameSession& session_;
    std::unique_ptr<GainMedalScreen> screen_;
    std::vector<std::weak_ptr<lumo::Control>> waiting_;
};

} // namespace tavok::sunvale
