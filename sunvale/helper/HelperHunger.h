#pragma once

namespace tavok::sunvale
{

// How long the helper can still work before it starves, in seconds. A hunger of 0 means a refill
// is due; the hungry mark is set once per refill, when half of it is gone.
class HelperHunger
{
public:
    // What one step of hunger brought.
    enum class Change
    {
        none,
        became_hungry,
        starved
    };

    // r is the draw from 0 to 1 inclusive; on the casual difficulty hunger lasts ten times longer.
    void refill(int lo, int hi, float r, bool casual);
    // Hunger goes down by dt; at 0 the helper starves (the hunger stays 0, so a refill is due).
    Change pass(float dt);
    // Watered: the next step refills.
    void empty() { hunger_ = 0.0f; }
    // A new life on a farm: neither starved nor due anything but a refill.
    void reset();

    bool is_refill_due() const { return hunger_ == 0.0f; }
    float hunger() const { return hunger_; }
    float max_hunger() const { return max_hunger_; }
    bool is_hungry() const { return hungry_; }
    bool is_starved() const { return starved_; }

    // A saved state; hunger and max hunger are taken as they are (the record checks them).
    void restore(float hunger, float max_hunger, bool starved);

private:
    float hunger_ = 0.0f;
    float max_hunger_ = 0.0f;
    bool hungry_ = false;
    bool starved_ = false;
};

} // namespace tavok::sunvale
