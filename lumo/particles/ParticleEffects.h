#pragma once

#include "lumo/particles/ParticleEmitter.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{

// Up to 100 particle effects, advanced together in fixed steps of 0.01 s; an effect that has
// stopped emitting and has no particle left is deleted on that step.
class ParticleEffects
{
public:
    static constexpr int max_emitters = 100;
    static constexpr float step = 0.01f;

    ParticleEffects();
    ~ParticleEffects();
    ParticleEffects(const ParticleEffects&) = delete;
    ParticleEffects& operator=(const ParticleEffects&) = delete;

    // A new effect fired at (x, y), additive unless the flags ask for normal blending; null when
    // 100 are running. The list owns it.
    ParticleEmitter* add(const ParticleSettings& settings, Zest::Image* image, float x, float y);
    // Whole steps of the accumulated time, at most 100 per call.
    void update(float seconds);
    void draw(Zest::Graphics* g) const;

    bool contains(const ParticleEmitter* emitter) const;
    bool is_alive() const { return count_ > 0; }
    int count() const { return count_; }
    void set_offset(float x, float y);
    // Deletes it; an emitter not in the list is ignored.
    void remove(const ParticleEmitter* emitter);
    void clear();

private:
    void remove_at(int index);

    float accumulator_ = 0;
    int count_ = 0;
    math::Vector2<float> offset_{0, 0};
    std::array<std::unique_ptr<ParticleEmitter>, max_emitters> emitters_;
};

// Effects from the common skin: the node's "path" image and "psi" settings file. Null, and
// nothing added, when the node has no image.
ParticleEmitter* add_skin_effect(ParticleEffects& effects, const std::string& path,
                                 const math::Vector2<float>& position);
ParticleEmitter* add_skin_effect(ParticleEffects& effects, const std::string& path,
                                 const math::Point2<int>& position);
// At the node's own position.
ParticleEmitter* add_skin_effect(ParticleEffects& effects, const std::string& path);
// One effect at each position, the node read once.
void add_skin_effects(ParticleEffects& effects, const std::string& path,
                      const std::vector<math::Vector2<float>>& positions);

} // namespace tavok::lumo
