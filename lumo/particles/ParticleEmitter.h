#pragma once

#include "lumo/particles/ParticleSettings.h"
#include "tavok/math/Vector2.h"

#include <array>

namespace Zest
{
class Graphics;
}

namespace tavok::lumo
{

// One particle: where it is, how it moves (per step of 0.01 s) and how it changes over its life.
struct Particle
{
    math::Vector2<float> position;
    math::Vector2<float> velocity;
    float gravity = 0;
    float radial_accel = 0;
    float tangential_accel = 0;
    float spin = 0;
    float spin_delta = 0; // per second
    float size = 0;
    float size_delta = 0;               // per second
    std::array<float, 4> color{};       // red, green, blue, alpha
    std::array<float, 4> color_delta{}; // per second
    float age = 0;                      // seconds
    float life = 0;                     // seconds
};

// Emits particles from a moving point by its settings, moves them under speed, gravity, radial
// and tangential acceleration, and draws each as its image tinted by its colour. The pool is
// fixed: no allocation while an effect runs.
class ParticleEmitter
{
public:
    static constexpr int max_particles = 500;
    // Age values: not emitting, and emitting without end.
    static constexpr float not_emitting = -2;
    static constexpr float endless = -1;

    // The first emitter of the process seeds the engine's generator from the tick count.
    explicit ParticleEmitter(const ParticleSettings& settings);

    // Stops emitting, jumps to the point without moving the particles, and fires.
    void fire_at(float x, float y);
    void fire();
    void stop(bool kill_particles);
    // With move_particles the live particles follow the point.
    void move_to(float x, float y, bool move_particles);
    // One simulation step of that length.
    void update(float seconds);
    void draw(Zest::Graphics* g) const;

    void set_additive(bool additive) { additive_ = additive; }
    bool additive() const { return additive_; }
    void set_offset(float x, float y) { offset_ = {x, y}; }
    // Reshape the particles emitted from now on; those alive keep their course (a flying effect
    // shrinks or falls as it nears its end).
    void set_size(float start, float end)
    {
        settings_.size_start = start;
        settings_.size_end = end;
    }
    void set_gravity_max(float gravity) { settings_.gravity_max = gravity; }
    float age() const { return age_; }
    int particle_count() const { return particle_count_; }
    const Particle& particle(int index) const { return particles_[static_cast<std::size_t>(index)]; }
    const ParticleSettings& settings() const { return settings_; }
    const math::Vector2<float>& position() const { return position_; }

private:
    void move_particles(int index, float seconds);
    void emit(float seconds);
    void spawn(Particle& p);

    ParticleSettings settings_;
    bool additive_ = false;
    float age_ = not_emitting;
    float emission_residue_ = 0;
    math::Vector2<float> position_{0, 0};
    math::Vector2<float> previous_position_{0, 0};
    math::Vector2<float> offset_{0, 0};
    int particle_count_ = 0;
    std::array<Particle, max_particles> particles_{};
};

} // namespace tavok::lumo
