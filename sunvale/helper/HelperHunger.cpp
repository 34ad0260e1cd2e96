/*
 * Counts hunger down from a random start, reports turning hungry below half of it and starving at
 * zero, and leaves the caller to act on the report.
 */
#include "sunvale/helper/HelperHunger.h"

namespace tavok::sunvale
{

void HelperHunger::refill(int lo, int hi, float r, bool casual)
{
    hungry_ = false;
    hunger_ = static_cast<float>(lo) + r * static_cast<float>(hi - lo);
    if (casual)
        hunger_ *= 10.0f;
    // Set after the casual factor so that the halfway mark scales too: 70 becomes 700, hungry
    // below 350.
    max_hunger_ = hunger_;
}

HelperHunger::Change HelperHunger::pass(float dt)
{
    hunger_ -= dt;
    if (hunger_ <= 0.0f)
    {
        starved_ = true;
        hunger_ = 0.0f;
        return Change::starved;
    }
    if (!hungry_ && hunger_ < max_hunger_ / 2.0f)
    {
        hungry_ = true;
        return Change::became_hungry;
    }
    return Change::none;
}

void HelperHunger::reset()
{
    hunger_ = 0.0f;
    starved_ = false;
}

void HelperHunger::restore(float hunger, float max_hunger, bool starved)
{
    hunger_ = hunger;
    max_hunger_ = max_hunger;
    starved_ = starved;
}

} // namespace tavok::sunvale
