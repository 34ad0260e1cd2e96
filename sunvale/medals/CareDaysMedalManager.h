#pragma once

#include "sunvale/medals/MedalManager.h"

namespace tavok::sunvale
{

// Counts a run of good days: a day on which the kind's mishap happens does not count and ends
// the run. A day that ends with no plant on the farm cared for none: it does not count either,
// and the run goes on.
template <class Kind> class CareDaysMedalManager : public MedalManagerOf<Kind>
{
public:
    void on_update(float /*dt*/) override { this->load(); }
    void on_day_end() override
    {
        this->load();
        if (spoiled_)
        {
            spoiled_ = false;
            return;
        }
        if (!this->counting() || !this->farm_has_plants())
            return;
        this->medal()->add();
        this->check();
    }

protected:
    explicit CareDaysMedalManager(Game* game) : MedalManagerOf<Kind>(game, "care_days", 10) {}

    void spoil()
    {
        this->load();
        if (!this->counting())
            return;
        this->medal()->clear();
        spoiled_ = true;
    }

private:
    bool spoiled_ = false;
};

} // namespace tavok::sunvale
