#pragma once

#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/MedalManager.h"

namespace tavok::sunvale
{

// Counts the pests killed, by the player or the helper, across days; a day's end checks.
class BugKillMedalManager final : public MedalManagerOf<BugKillMedal>
{
public:
    explicit BugKillMedalManager(Game* game);

    void on_update(float dt) override;
    void on_bug_killed(Bug* bug) override;
    void on_day_end() override;
};

} // namespace tavok::sunvale
