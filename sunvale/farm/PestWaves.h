#pragma once

namespace tavok::sunvale
{

// What the farm needs of its pest waves: reading the plan, the step, and the day's turns.
class PestWaves
{
public:
    virtual ~PestWaves() = default;
    // Reads the location's wave plan.
    virtual void load() = 0;
    virtual void update(float dt) = 0;
    // The coming day starts with the waiting group at once.
    virtual void on_prepare_day() = 0;
    // The next wave starts.
    virtual void on_next_day() = 0;

protected:
    PestWaves() = default;
};

} // namespace tavok::sunvale
