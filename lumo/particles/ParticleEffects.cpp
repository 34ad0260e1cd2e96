/*
 * Keeps a fixed number of particle emitters, advances them in equal time steps and draws them. The
 * live emitters fill the first count_ slots without gaps, which adding, removing and every loop
 * rely on. Finished emitters are dropped during update, so a pointer returned by add can go stale;
 * contains tells whether it is still held. The free functions at the end create emitters from an
 * image and settings in the common skin.
 */
#include "lumo/particles/ParticleEffects.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/graphics/Image.h"

namespace tavok::lumo
{

ParticleEffects::ParticleEffects() = default;

ParticleEffects::~ParticleEffects() = default;

ParticleEmitter* ParticleEffects::add(const ParticleSettings& settings, Zest::Image* image, float x, float y)
{
    // A full array refuses the new emitter instead of replacing an old one, so callers must expect
    // null.
    if (count_ == max_emitters)
        return nullptr;
    ParticleSettings with_image = settings;
    with_image.image = image;
    auto emitter = std::make_unique<ParticleEmitter>(with_image);
    // Blending is additive unless the settings carry the normal blend bit.
    emitter->set_additive((settings.flags & ParticleSettings::normal_blend_bit) == 0);
    emitter->fire_at(x, y);
    // An emitter added after set_offset must start with the shared offset, or it would be drawn
    // apart from the others.
    emitter->set_offset(offset_.x(), offset_.y());
    emitters_[static_cast<std::size_t>(count_)] = std::move(emitter);
    // The emitter lives on the heap, so this pointer stays valid when remove_at moves its owner to
    // another slot.
    return emitters_[static_cast<std::size_t>(count_++)].get();
}

void ParticleEffects::update(float seconds)
{
    accumulator_ += seconds;
    // Limits the catching up after a long pause: a frame of 3 seconds simulates about 1 second and
    // the rest is dropped.
    if (accumulator_ > 1.0f)
        accumulator_ = 1.0f;
    // Time shorter than a step stays in the accumulator for the next call, so the simulation does
    // not depend on the frame rate.
    while (accumulator_ >= step)
    {
        accumulator_ -= step;
        for (int i = 0; i < count_;)
        {
            ParticleEmitter& emitter = *emitters_[static_cast<std::size_t>(i)];
            emitter.update(step);
            // Both conditions are needed: an emitter that has stopped may still have particles in
            // the air, and an active one may have none at the moment.
            if (emitter.age() == ParticleEmitter::not_emitting && emitter.particle_count() == 0)
                remove_at(i); // the last one moved here is updated in this step too
            else
                ++i;
        }
    }
}

void ParticleEffects::draw(Zest::Graphics* g) const
{
    for (int i = 0; i < count_; ++i)
        emitters_[static_cast<std::size_t>(i)]->draw(g);
}

bool ParticleEffects::contains(const ParticleEmitter* emitter) const
{
    // Compares addresses without reading the emitter, so it suits a pointer whose emitter may have
    // been removed.
    for (int i = 0; i < count_; ++i)
        if (emitters_[static_cast<std::size_t>(i)].get() == emitter)
            return true;
    return false;
}

void ParticleEffects::set_offset(float x, float y)
{
    // Remembered for emitters added later, besides being passed to the present ones.
    offset_ = {x, y};
    for (int i = 0; i < count_; ++i)
        emitters_[static_cast<std::size_t>(i)]->set_offset(x, y);
}

void ParticleEffects::remove(const ParticleEmitter* emitter)
{
    for (int i = 0; i < count_; ++i)
        if (emitters_[static_cast<std::size_t>(i)].get() == emitter)
        {
            remove_at(i);
            return;
        }
}

void ParticleEffects::clear()
{
    for (int i = 0; i < count_; ++i)
        emitters_[static_cast<std::size_t>(i)].reset();
    count_ = 0;
}

// Fills the gap with the last emitter, which avoids shifting but changes the drawing order:
// removing A from A, B, C leaves C, B. The index must be below the count.
void ParticleEffects::remove_at(int index)
{
    const std::size_t last = static_cast<std::size_t>(--count_);
    emitters_[static_cast<std::size_t>(index)] = std::move(emitters_[last]);
}

namespace
{

// What the skin holds for one effect; a null image means that there is none.
struct SkinEffect
{
    Zest::Image* image = nullptr;
    ParticleSettings settings;
};

SkinEffect read_skin_effect(const std::string& path)
{
    Skin* skin = common_skin();
    if (!skin)
        return {};
    SkinEffect effect;
    effect.image = skin->image_at(path).get();
    // Settings are looked up only for an existing image, as callers ignore them otherwise.
    if (effect.image)
        effect.settings = skin->particle_settings(path);
    return effect;
}

} // namespace

ParticleEmitter* add_skin_effect(ParticleEffects& effects, const std::string& path,
                                 const math::Vector2<float>& position)
{
    const SkinEffect effect = read_skin_effect(path);
    if (!effect.image)
        return nullptr;
    return effects.add(effect.settings, effect.image, position.x(), position.y());
}

ParticleEmitter* add_skin_effect(ParticleEffects& effects, const std::string& path,
                                 const math::Point2<int>& position)
{
    return add_skin_effect(
        effects, path,
        math::Vector2<float>(static_cast<float>(position.x()), static_cast<float>(position.y())));
}

// The skin supplies the start position too, under the same path as the image and the settings.
ParticleEmitter* add_skin_effect(ParticleEffects& effects, const std::string& path)
{
    Skin* skin = common_skin();
    if (!skin)
        return nullptr;
    return add_skin_effect(effects, path, skin->position(path));
}

void add_skin_effects(ParticleEffects& effects, const std::string& path,
                      const std::vector<math::Vector2<float>>& positions)
{
    // Read once for all positions. If the emitters run out on the way, the remaining positions get
    // none and nothing is reported.
    const SkinEffect effect = read_skin_effect(path);
    if (!effect.image)
        return;
    for (const math::Vector2<float>& position : positions)
        effects.add(effect.settings, effect.image, position.x(), position.y());
}

} // namespace tavok::lumo
