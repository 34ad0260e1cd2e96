/*
 * Simulates one particle effect on a fixed pool and draws it as tinted images. Each update
 * advances the emission clock, ages and moves the live particles, and last spawns new ones, which
 * get random start values and their own rates of change. The live particles fill the first
 * particle_count_ slots, in no lasting order. The current and previous positions link moving the
 * emitter to spawning.
 */
#include "lumo/particles/ParticleEmitter.h"

#include "lumo/draw/EngineRandom.h"
#include "tavok/math/FastInverseSqrt.h"
#include "zest/app/ZestAppBase.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/Transform2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace tavok::lumo
{
namespace
{

constexpr float half_pi = std::numbers::pi_v<float> / 2;

// A value from start towards start + (end - start) x variation.
float vary(float start, float end, float variation)
{
    // From 10 to 20 with variation 0.5, the bounds are 10 and 15.
    return random_float(start, start + (end - start) * variation);
}

// The change per second that brings the value to end at the end of the life; a particle
// without life has no time to change and dies on its next step.
float delta_over(float end, float value, float life)
{
    return life > 0 ? (end - value) / life : 0;
}

int channel(float value)
{
    // Limited before the cast because a colour can drift past 0 or 1: 0.5 gives 127, 1.2 gives
    // 255, a negative value or NaN gives 0.
    const float scaled = value * 255;
    return scaled > 0 ? static_cast<int>(std::min(scaled, 255.0f)) : 0;
}

// Far outside any screen, or not a number: not drawn, and no integer cast of it.
bool drawable(float value)
{
    return std::fabs(value) < 1.0e7f;
}

bool draws_in_3d()
{
    return Zest::gApp && Zest::gApp->Is3DAccelerated();
}

} // namespace

ParticleEmitter::ParticleEmitter(const ParticleSettings& settings) : settings_(settings)
{
    static std::atomic<bool> seeded{false};
    if (!seeded.exchange(true))
        seed_random(0);
}

void ParticleEmitter::fire_at(float x, float y)
{
    // Emission stops first so that move_to finds age_ at not_emitting and sets previous_position_
    // to the target too; otherwise the next emit would strew particles along the jump.
    stop(false);
    move_to(x, y, false);
    fire();
}

void ParticleEmitter::fire()
{
    // Endless stays at -1, which the age_ >= 0 test in update never advances. A lifetime of 0 ends
    // in the next update before anything is emitted.
    age_ = settings_.lifetime == endless ? endless : 0;
}

void ParticleEmitter::stop(bool kill_particles)
{
    age_ = not_emitting;
    if (kill_particles)
        particle_count_ = 0;
}

// Without move_particles, a running emitter remembers the point it left, so the next spawns fill
// the gap.
void ParticleEmitter::move_to(float x, float y, bool move_particles)
{
    const math::Vector2<float> target(x, y);
    if (move_particles)
    {
        const math::Vector2<float> delta = target - position_;
        for (int i = 0; i < particle_count_; ++i)
            particles_[static_cast<std::size_t>(i)].position += delta;
        previous_position_ += delta;
    }
    else
        previous_position_ = age_ != not_emitting ? position_ : target;
    position_ = target;
}

void ParticleEmitter::update(float seconds)
{
    if (age_ >= 0)
    {
        age_ += seconds;
        if (age_ >= settings_.lifetime)
            age_ = not_emitting;
    }
    // A slot filled from the end holds a particle not yet aged in this step, so staying on the
    // index ages each survivor exactly once.
    for (int i = 0; i < particle_count_;)
    {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += seconds;
        if (p.age >= p.life)
        {
            // The last live particle takes the slot, which is processed again.
            p = particles_[static_cast<std::size_t>(--particle_count_)];
            continue;
        }
        move_particles(i, seconds);
        ++i;
    }
    // New particles come after the move, so they first age on the next update. Spawning reads
    // previous_position_, which is therefore overwritten only afterwards.
    if (age_ != not_emitting)
        emit(seconds);
    previous_position_ = position_;
}

void ParticleEmitter::move_particles(int index, float seconds)
{
    Particle& p = particles_[static_cast<std::size_t>(index)];
    math::Vector2<float> radial = p.position - position_;
    radial *= math::fast_inverse_sqrt(radial.length_squared());
    const math::Vector2<float> tangential(-radial.y(), radial.x());
    p.velocity += (radial.scaled(p.radial_accel) + tangential.scaled(p.tangential_accel)).scaled(seconds);
    p.velocity.set_y(p.velocity.y() + p.gravity * seconds);
    // Velocity is a distance per step, not multiplied by seconds, so the way covered depends on
    // the number of updates. Gravity 1 adds 0.01 per step of 0.01 s, which makes 1 per step after
    // 100 steps.
    p.position += p.velocity;
    p.spin += p.spin_delta * seconds;
    p.size += p.size_delta * seconds;
    for (std::size_t c = 0; c < 4; ++c)
        p.color[c] += p.color_delta[c] * seconds;
}

void ParticleEmitter::emit(float seconds)
{
    // The fraction is carried over: at 30 per second and steps of 0.01 s, needs of 0.3, 0.6, 0.9
    // and 1.2 spawn one particle on the fourth step and keep 0.2.
    const float needed = static_cast<float>(settings_.emission) * seconds + emission_residue_;
    const float whole = std::trunc(needed);
    emission_residue_ = needed - whole;
    // Huge or negative needs create nothing beyond the pool.
    int n = whole > 0 ? static_cast<int>(std::min(whole, static_cast<float>(max_particles))) : 0;
    for (; n > 0 && particle_count_ < max_particles; --n)
        spawn(particles_[static_cast<std::size_t>(particle_count_++)]);
}

// The slot may hold a dead particle's values, so every field must be set here, and life before the
// deltas that divide by it.
void ParticleEmitter::spawn(Particle& p)
{
    const ParticleSettings& s = settings_;
    p.age = 0;
    p.life = random_float(s.particle_life_min, s.particle_life_max);

    p.position = previous_position_ + (position_ - previous_position_).scaled(random_float(0, 1));
    p.position.set_x(p.position.x() + random_float(-2, 2));
    p.position.set_y(p.position.y() + random_float(-2, 2));

    // Direction 0 points along negative y, with the spread centred on it: a spread of 1 turns it
    // by -0.5 to 0.5.
    float angle = s.direction - half_pi + random_float(0, s.spread) - s.spread / 2;
    // This half_pi cancels the one taken off above, so direction 0 now follows the line back to
    // the previous position.
    if (s.relative)
        angle += (previous_position_ - position_).angle() + half_pi;
    p.velocity =
        math::Vector2<float>(std::cos(angle), std::sin(angle)).scaled(random_float(s.speed_min, s.speed_max));

    p.gravity = random_float(s.gravity_min, s.gravity_max);
    p.radial_accel = random_float(s.radial_accel_min, s.radial_accel_max);
    p.tangential_accel = random_float(s.tangential_accel_min, s.tangential_accel_max);

    p.size = vary(s.size_start, s.size_end, s.size_var);
    p.size_delta = delta_over(s.size_end, p.size, p.life);
    p.spin = vary(s.spin_start, s.spin_end, s.spin_var);
    p.spin_delta = delta_over(s.spin_end, p.spin, p.life);
    for (std::size_t c = 0; c < 4; ++c)
    {
        p.color[c] = vary(s.color_start[c], s.color_end[c], c < 3 ? s.color_var : s.alpha_var);
        p.color_delta[c] = delta_over(s.color_end[c], p.color[c], p.life);
    }
}

void ParticleEmitter::draw(Zest::Graphics* g) const
{
    Zest::Image* image = settings_.image;
    if (!g || !image)
        return;
    const int mode = g->GetDrawMode();
    if (additive_ && mode == Zest::DRAWMODE_NORMAL)
        g->SetDrawMode(Zest::DRAWMODE_ADDITIVE);
    else if (!additive_ && mode == Zest::DRAWMODE_ADDITIVE)
        g->SetDrawMode(Zest::DRAWMODE_NORMAL);
    g->SetColorizeImages(true);
    const Zest::Color previous = g->GetColor();

    // In 3D the particle's size scales the image; otherwise the image is drawn without using
    // p.size.
    const bool in_3d = draws_in_3d();
    const int width = image->GetWidth();
    const float half = static_cast<float>(width) / 2;
    for (int i = 0; i < particle_count_; ++i)
    {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const float x = p.position.x() + offset_.x();
        const float y = p.position.y() + offset_.y();
        // The present spin times the whole age, not a running sum: spin 2 at age 1.5 is 3 radians.
        const float angle = p.spin * p.age;
        if (!drawable(x) || !drawable(y) || !std::isfinite(angle))
            continue;
        g->SetColor(
            Zest::Color(channel(p.color[0]), channel(p.color[1]), channel(p.color[2]), channel(p.color[3])));
        if (in_3d)
        {
            Zest::Transform2D t;
            t.RotateRad(angle);
            t.Scale(p.size, p.size);
            g->DrawImageTransformF(image, t, x, y);
        }
        else
            g->DrawImageRotated(image, static_cast<int>(x - half), static_cast<int>(y - half), angle,
                                width / 2, width / 2);
    }

    g->SetColor(previous);
    g->SetColorizeImages(false);
    g->SetDrawMode(mode);
}

} // namespace tavok::lumo
