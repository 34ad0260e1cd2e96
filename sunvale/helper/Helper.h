#pragma once

#include "sunvale/farm/FarmHelper.h"
#include "sunvale/helper/HelperAnimations.h"
#include "sunvale/helper/HelperBrain.h"
#include "sunvale/helper/HelperHunger.h"
#include "sunvale/helper/HelperSettings.h"
#include "tavok/math/Timer.h"

#include <cstdint>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class Farm;

// The creature the player can hire: it walks the farm's grid, gathers, waters and fights on its
// own (its brain), gets hungry and starves unless watered, and answers the player's select and
// whistle. The game owns it and attaches it to the farm the player is on.
class Helper final : public FarmHelper
{
public:
    // A selection boosts it this long; it can be selected again only after the pause.
    static constexpr uint64_t boost_ms = 5000;
    static constexpr uint64_t select_pause_ms = 15000;
    static constexpr uint64_t whistle_pause_ms = 1000;

    // Settings and animations loaded; timers started, so a new helper counts as just selected.
    Helper();
    ~Helper() override;
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Onto the farm: watered, back from home and starving, on a random free cell.
    void attach(Farm* farm);
    // Off the farm: its cells given back, its job dropped.
    void detach();
    // The farm of a game loaded on it; the saved position and cells stay.
    void set_farm(Farm* farm);
    Farm* farm() const { return farm_; }

    // FarmHelper
    Helper* as_helper() override { return this; }
    void calculate(float dt) override;
    const math::Vector2<float>& position() const override { return position_; }
    // Moving it by hand: its cells follow at the next reserve_cells.
    math::Vector2<float>& position() { return position_; }
    int click_radius() const override { return settings_.click_radius(); }
    math::Rect<int> sight_box() const override;
    bool is_selectable() const override;
    void select() override;
    bool is_hungry() const override { return hunger_.is_hungry(); }
    void pour() override;
    bool can_whistle() const override;
    void whistle() override;
    void drop_target() override { brain_.drop_target(); }

    // VisualObject: drawn after the field's objects; its step is calculate.
    int draw_order() const override;
    void update(float) override {}
    void draw(Zest::Graphics* graphics) override;

    HelperBrain& brain() { return brain_; }
    const HelperBrain& brain() const { return brain_; }
    const HelperSettings& settings() const { return settings_; }
    float hunger() const { return hunger_.hunger(); }
    float max_hunger() const { return hunger_.max_hunger(); }
    bool is_starved() const { return hunger_.is_starved(); }
    bool is_at_home() const { return at_home_; }
    void set_at_home(bool at_home) { at_home_ = at_home; }
    int direction() const { return direction_; }
    // Keeps the facing for "no direction".
    void set_direction(int direction);
    int reservation() const { return reservation_; }

    // Doubled while boosted.
    float attack_damage() const;
    float attack_period() const { return settings_.attack_period(); }
    float attack_range() const { return settings_.attack_range(); }
    float start_skill_prob() const { return settings_.start_skill_prob(); }
    float per_level_skill_prob() const { return settings_.per_level_skill_prob(); }
    bool is_attack_ready() const { return attack_cooldown_ <= 0.0f; }
    void restart_attack_cooldown() { attack_cooldown_ = settings_.attack_period(); }
    bool is_boosted() const;

    // The square of cells around the next path cell (or the position) under a new reservation.
    void reserve_cells();
    void release_cells();

    // Version 1: position, reservation, direction, starved, hunger and max hunger. Reading takes
    // versions 0 and 1 and fails the stream on a record out of range, leaving the helper as it was.
    friend void write_helper(io::OStream& out, const Helper& helper);
    friend void read_helper(io::IStream& in, Helper& helper);

private:
    void move(float dt);
    void refill();
    void place_randomly();
    bool is_moving() const { return brain_.has_path(); }
    void play_sound(const char* name);

    Farm* farm_ = nullptr; // the game's
    HelperSettings settings_;
    HelperBrain brain_;
    Timer select_timer_;
    Timer whistle_timer_;
    Timer boost_timer_;
    float attack_cooldown_ = 0.0f;
    math::Vector2<float> position_{0.0f, 0.0f};
    int32_t direction_ = 1;
    int32_t reservation_ = -1;
    HelperHunger hunger_;
    bool at_home_ = false;
    HelperAnimations animations_;
};

void write_helper(io::OStream& out, const Helper& helper);
void read_helper(io::IStream& in, Helper& helper);

} // namespace tavok::sunvale
