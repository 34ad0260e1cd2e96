#pragma once

#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/MedalManager.h"

namespace tavok::sunvale
{

// A day of field clicks that all hit something. The farm's click handling brackets each left
// click with begin_click and end_click and calls mark_hit for whatever took it.
class TargetClicksMedalManager final : public MedalManagerOf<TargetClicksMedal>
{
public:
    explicit TargetClicksMedalManager(Game* game);

    void begin_click() { click_hit_ = false; }
    void mark_hit() { click_hit_ = true; }
    // A hit counts, a miss fails the day.
    void end_click();

    void on_update(float dt) override;
    // The new day starts clean.
    void on_next_day() override;
    // Checks an unfailed day; the count is cleared by the next day.
    void on_day_end() override;

private:
    bool click_hit_ = false;
};

} // namespace tavok::sunvale
