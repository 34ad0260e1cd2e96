/*
 * Runs a power-up that reports a click to the game instead of acting itself. The base class drives
 * the state cycle and hands over each new picture, which replaces the last one. The length of the
 * latest active period is kept and saved, so that the time left can be turned into a share. Clicks
 * are matched against a mask built only when a hit test needs it.
 */
#include "sunvale/powerups/Owl.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/farm/BindValue.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/GameEvents.h"
#include "sunvale/powerups/FrameCopy.h"
#include "tavok/io/IStream.h"
#include "tavok/io/StreamFunctions.h"

namespace tavok::sunvale
{
namespace
{
constexpr int32_t owl_record_version = 1;
} // namespace

Owl::Owl(Farm* farm) : PowerUpBase(farm, "owl") {}

Owl::~Owl() = default;

void Owl::load_level_values()
{
    if (lumo::LumoPropertyHolder* level = level_properties())
        bind_value<int>(*level, "exp", 0, [this](const int& value) { experience_ = value; });
}

void Owl::show_state_animation(std::shared_ptr<lumo::AnimationSpot> loaded)
{
    set_animation(std::move(loaded));
    if (mask_)
        mask_->clear();
}

void Owl::on_placed(const math::Dimensions2<int>& /*dimensions*/)
{
    mask_.reset();
}

float Owl::state_progress() const
{
    // With 6 of 8 seconds left this gives 0.75. When an action picture loads, activate does not
    // roll the timer again, so the share at the click can still be read during the event.
    return active_duration_ > 0.0f ? state_time_left() / active_duration_ : 0.0f;
}

void Owl::on_activated(const math::Point2<int>& point)
{
    Game* game = farm() ? farm()->game() : nullptr;
    if (!game)
        return;
    math::Point2<int> click = point;
    game->events().owl_activated(farm(), &click);
}

void Owl::update(float seconds)
{
    if (animation())
        animation()->calculate(seconds);
}

void Owl::draw(Zest::Graphics* graphics)
{
    if (animation())
        animation()->draw(graphics);
}

bool Owl::hit_test(const math::Point2<int>& point) const
{
    math::Point2<int> inside;
    if (!frame_point(point, inside))
        return false;
    if (!mask_)
        mask_ = std::make_unique<FrameCopy>(math::Dimensions2<int>{0, 0});
    // frame_point has returned true, so animation() is not null here.
    mask_->refresh(*animation());
    return mask_->is_opaque_at(inside);
}

void Owl::write(io::OStream& out) const
{
    io::write_int(out, owl_record_version);
    io::write_int(out, static_cast<int32_t>(level()));
    io::write_int(out, active_duration_);
}

void Owl::read_record(io::IStream& in)
{
    int32_t version = 0;
    int32_t level = 0;
    io::read_int(in, version);
    io::read_int(in, level);
    // A version 0 record ends after the level, so the period falls back to 1 second.
    float duration = 1.0f;
    if (version > 0)
        io::read_int(in, duration);
    if (!in.ok())
        return;
    if (level < 0)
    {
        in.fail_format("bad level " + std::to_string(level) + " of the owl");
        return;
    }
    set_level(level);
    active_duration_ = duration;
}

void Owl::read(io::IStream& in)
{
    read_record(in);
    load_level();
}

} // namespace tavok::sunvale
