#pragma once

#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/MedalManager.h"

namespace tavok::sunvale
{

// Counts the quick waterings and gatherings of one day.
class FastReactionMedalManager final : public MedalManagerOf<FastReactionMedal>
{
public:
    explicit FastReactionMedalManager(Game* game);

    void on_update(float dt) override;
    void on_fast_pour() override;
    void on_fast_gather() override;
    // Checks, then starts the next day's count from 0.
    void on_day_end() override;

private:
    void count();
};

} // namespace tavok::sunvale
