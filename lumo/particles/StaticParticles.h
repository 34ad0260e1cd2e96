#pragma once

#include "lumo/particles/ParticleEffects.h"
#include "lumo/statics/BasicStatic.h"
#include "tavok/math/Timer.h"

#include <string>

namespace tavok::lumo
{

// A control that shows a list of particle effects and lets the mouse through. Its owner
// advances it with calculate, or it times itself on each draw.
class StaticParticles : public BasicStatic
{
public:
    StaticParticles();
    explicit StaticParticles(Control* parent);
    // Deletes its effects.
    ~StaticParticles() override;

    ParticleEmitter* add_emitter(Zest::Image* image, const ParticleSettings& settings, float x, float y);
    // Effects of the common skin's node.
    ParticleEmitter* add_emitter(const std::string& path, const math::Point2<int>& position);
    ParticleEmitter* add_emitter(const std::string& path, float x, float y);
    // Whether the emitter still runs: the list deletes finished ones.
    bool has_emitter(const ParticleEmitter* emitter) const;
    void clear();
    // On: every draw more than 5 ms after the last step advances by the time passed, at most
    // 0.1 s.
    void set_self_timed(bool self_timed);
    // Advances the effects and asks for a redraw while there are any.
    void calculate(float seconds);

    const ParticleEffects& effects() const { return effects_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    ParticleEffects effects_;
    bool self_timed_ = false;
    Timer timer_;
};

} // namespace tavok::lumo
