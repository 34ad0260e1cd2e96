#pragma once

#include "sunvale/field/VisualObject.h"
#include "tavok/math/Vector2.h"

#include <memory>
#include <optional>
#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{
class ParticleEffects;
class ParticleEmitter;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class EffectPath;
class UnitStorage;

// A particle effect flying along a curve from one field point to another: a gathered product to
// the box that takes it, water to or from a barrel. Its kind names its settings under
// "root/effects/"; as it nears its end a "product" effect's new particles shrink to nothing, a
// "prizes" effect's to a small size, and a "water" effect's fall more gently. Once arrived its
// particles run out where they are.
class EffectsObject final : public VisualObject
{
public:
    explicit EffectsObject(const std::string& kind);
    ~EffectsObject() override;
    EffectsObject(const EffectsObject&) = delete;
    EffectsObject& operator=(const EffectsObject&) = delete;

    // The effect shows the picture "part_path" + name instead; a name without one changes nothing.
    void set_particle_image(const std::string& name);
    // The flight's ends: the emitter jumps to the start and fires anew.
    void set_points(const math::Vector2<float>& from, const math::Vector2<float>& to);

    int draw_order() const override { return draw_y_ + 410; }
    void update(float dt) override;
    void draw(Zest::Graphics* graphics) override;

    const std::string& kind() const { return kind_; }
    float time() const { return time_; }
    float elapsed() const { return elapsed_; }
    bool has_arrived() const { return time_ < elapsed_; }
    // The emitter the effect moves; null when its node has no picture.
    const lumo::ParticleEmitter* emitter() const;
    // Where the flight is at the time.
    math::Vector2<float> position_at(float t) const;

private:
    lumo::ParticleEmitter* live_emitter() const;

    std::unique_ptr<EffectPath> path_;
    std::unique_ptr<lumo::ParticleEffects> particles_;
    float time_ = 0.0f;
    float elapsed_ = 0.0f;
    float interpolator_k_ = 0.0f;
    int draw_y_ = 0;
    std::string part_path_;
    std::string props_path_;
    std::string kind_;
    lumo::ParticleEmitter* emitter_ = nullptr; // owned by particles_
    std::shared_ptr<Zest::Image> image_;       // the picture set by name, kept while it flies
    float base_size_start_ = 0.0f;
    float base_size_end_ = 0.0f;
    float remaining_ = 0.0f;
};

// Where an effect for the storage's units ends: the first unit in use that the count of items
// reaches, keeping spare items in the units before it (0 for the unit the newest item went into,
// 1 for the one the last is taken from), else the last unit in use; x is the unit's middle. None
// without units in use.
std::optional<math::Vector2<float>> storage_effect_target(const UnitStorage& storage, int count, int spare);

} // namespace tavok::sunvale
