/*
 * Shows a list of particle effects as a control, passing new effects on to the list and drawing
 * them from on_draw. Time advances through calculate, which on_draw calls itself when the control
 * is self-timed.
 */
#include "lumo/particles/StaticParticles.h"

#include <algorithm>

namespace tavok::lumo
{

StaticParticles::StaticParticles()
{
    set_mouse_transparent(true);
    timer_.expire_now(0);
}

StaticParticles::StaticParticles(Control* parent) : BasicStatic(parent, "")
{
    set_mouse_transparent(true);
    timer_.expire_now(0);
}

StaticParticles::~StaticParticles() = default;

ParticleEmitter* StaticParticles::add_emitter(Zest::Image* image, const ParticleSettings& settings, float x,
                                              float y)
{
    return effects_.add(settings, image, x, y);
}

ParticleEmitter* StaticParticles::add_emitter(const std::string& path, const math::Point2<int>& position)
{
    return add_skin_effect(effects_, path, position);
}

ParticleEmitter* StaticParticles::add_emitter(const std::string& path, float x, float y)
{
    return add_skin_effect(effects_, path, math::Vector2<float>(x, y));
}

bool StaticParticles::has_emitter(const ParticleEmitter* emitter) const
{
    return effects_.contains(emitter);
}

void StaticParticles::clear()
{
    effects_.clear();
}

void StaticParticles::set_self_timed(bool self_timed)
{
    self_timed_ = self_timed;
}

void StaticParticles::calculate(float seconds)
{
    const bool had_effects = effects_.is_alive();
    effects_.update(seconds);
    // The state before the update counts too: when the step deletes the last effect, one more
    // redraw is needed to take it off the screen.
    if (had_effects || effects_.is_alive())
        mark_dirty();
}

void StaticParticles::on_draw(Zest::Graphics* graphics)
{
    if (self_timed_)
    {
        const uint64_t elapsed = timer_.elapsed_ms();
        // At 5 ms or less the timer is not reset, so that time counts in a later draw. An elapsed
        // 250 ms is cut to 100, advancing 0.1 s.
        if (elapsed > 5)
        {
            calculate(static_cast<float>(std::min<uint64_t>(elapsed, 100)) / 1000);
            timer_.expire_now(0);
        }
    }
    effects_.draw(graphics);
}

} // namespace tavok::lumo
