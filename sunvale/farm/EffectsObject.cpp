/*
 * Moves a particle emitter along a curve between two points and picks the point at a storage where
 * such a flight ends. The constructor reads the kind's settings and makes a first emitter;
 * set_particle_image may replace it, and set_points then places and fires whichever is current.
 * update follows the path by elapsed time until the flight has arrived. The emitter belongs to the
 * particle list, so each use goes through live_emitter, which checks that the list still holds it.
 */
#include "sunvale/farm/EffectsObject.h"

#include "lumo/particles/ParticleEffects.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/field/EffectPath.h"
#include "sunvale/field/UnitStorage.h"

#include <algorithm>

namespace tavok::sunvale
{

EffectsObject::EffectsObject(const std::string& kind)
    : path_(std::make_unique<EffectPath>()), particles_(std::make_unique<lumo::ParticleEffects>()),
      props_path_("root/effects/" + kind), kind_(kind)
{
    {
        lumo::LumoPropertyHolder settings(props_path_, true);
        time_ = settings.get_float("time", 0.0f);
        interpolator_k_ = settings.get_float("interpolator_k", 0.0f);
        part_path_ = settings.get_value("part_path", "");
    }
    path_->set_start({0.0f, 0.0f});
    path_->set_end({0.0f, 0.0f});
    path_->set_time(time_);
    path_->set_k(interpolator_k_);
    emitter_ =
        lumo::add_skin_effect(*particles_, props_path_ + "/particles", math::Vector2<float>{0.0f, 0.0f});
    path_->rebuild();
}

EffectsObject::~EffectsObject() = default;

void EffectsObject::set_particle_image(const std::string& name)
{
    lumo::Skin* skin = lumo::skin();
    lumo::Skin* common = lumo::common_skin();
    if (!skin || !common)
        return;
    // The data cannot end a value in a separator: a folder named without one gets it here.
    const bool folder = !part_path_.empty() && part_path_.back() != '/';
    std::shared_ptr<Zest::Image> image = skin->get_image(part_path_ + (folder ? "/" : "") + name);
    if (!image)
        return;
    if (lumo::ParticleEmitter* made =
            particles_->add(common->particle_settings(props_path_ + "/particles"), image.get(), 0.0f, 0.0f))
    {
        // The emitter got only a bare pointer to the picture, so the object keeps the shared one.
        // When nothing was made, the former emitter and picture stay.
        emitter_ = made;
        image_ = std::move(image);
    }
}

lumo::ParticleEmitter* EffectsObject::live_emitter() const
{
    // The list deletes an emitter that has stopped and has no particle left.
    return emitter_ && particles_->contains(emitter_) ? emitter_ : nullptr;
}

const lumo::ParticleEmitter* EffectsObject::emitter() const
{
    return live_emitter();
}

void EffectsObject::set_points(const math::Vector2<float>& from, const math::Vector2<float>& to)
{
    path_->set_start(from);
    path_->set_end(to);
    if (lumo::ParticleEmitter* emitter = live_emitter())
    {
        emitter->fire_at(from.x(), from.y());
        // update scales from these stored sizes, not from the emitter's present ones, so the
        // shrinking does not build on itself from frame to frame.
        base_size_start_ = emitter->settings().size_start;
        base_size_end_ = emitter->settings().size_end;
    }
    path_->rebuild();
    draw_y_ = static_cast<int>(std::max(from.y(), to.y()));
}

math::Vector2<float> EffectsObject::position_at(float t) const
{
    return path_->position_at(t);
}

void EffectsObject::update(float dt)
{
    // Runs before the arrival test, so particles still age and vanish once the flight is over.
    particles_->update(dt);
    if (has_arrived())
        return;
    elapsed_ += dt;
    const math::Vector2<float> p = path_->position_at(elapsed_);
    // The factor is seconds left, not a share of the flight: with a time of 2 and a base size of
    // 10, a product's particles have size 15 after 0.5 s and 5 after 1.5 s.
    remaining_ = time_ - elapsed_;
    lumo::ParticleEmitter* emitter = live_emitter();
    if (!emitter)
        return;
    if (kind_ == "product")
        emitter->set_size(base_size_start_ * remaining_, base_size_end_ * remaining_);
    else if (kind_ == "water")
        emitter->set_gravity_max(remaining_ * 1.0f);
    else if (kind_ == "prizes")
        emitter->set_size(base_size_start_ * remaining_ + 0.4f, base_size_end_ * remaining_ + 0.4f);
    // New particles appear along the way; the living ones keep their course.
    emitter->move_to(p.x(), p.y(), false);
}

void EffectsObject::draw(Zest::Graphics* graphics)
{
    if (live_emitter())
        particles_->draw(graphics);
}

std::optional<math::Vector2<float>> storage_effect_target(const UnitStorage& storage, int count, int spare)
{
    // The smaller of the two counts keeps every index valid for both the units and their places.
    const int units = static_cast<int>(std::min(storage.units().size(), storage.places().size()));
    if (units <= 0)
        return std::nullopt;
    int target = units - 1;
    for (int i = 0; i < units; ++i)
    {
        // Six items in units of 5 leave 1 after the first unit: with spare 0 the second unit is
        // chosen, with spare 1 the first.
        count -= storage.place_capacity(static_cast<unsigned>(i));
        if (count <= spare)
        {
            target = i;
            break;
        }
    }
    const math::Point2<int>& place = storage.place_position(static_cast<unsigned>(target));
    const float half = static_cast<float>(storage.last_unit_size().width() / 2);
    return math::Vector2<float>{static_cast<float>(place.x()) + half, static_cast<float>(place.y())};
}

} // namespace tavok::sunvale
