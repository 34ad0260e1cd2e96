/*
 * Turns clock time into a texture index: update maps the clock to local time, asks the animation
 * for the frame there and hands it to the material, which picks the image.
 */
#include "lumo/a3d/TextureAnimationController.h"

#include "lumo/a3d/Material.h"
#include "lumo/a3d/TextureAnimation.h"
#include "tavok/io/PointerOperators.h"

namespace tavok::lumo::a3d
{

void TextureAnimationController::write(io::OStream& out) const
{
    g::Controller::write(out);
    out << animation_;
}

void TextureAnimationController::read(io::IStream& in)
{
    g::Controller::read(in);
    std::shared_ptr<TextureAnimation> animation;
    in >> animation;
    set_animation(std::move(animation));
}

void TextureAnimationController::set_animation(std::shared_ptr<TextureAnimation> animation)
{
    animation_ = std::move(animation);
    if (!animation_)
        return;
    // Copied once: a later change of the animation's own span is not followed until it is set
    // again.
    set_start(animation_->start_time());
    set_end(animation_->end_time());
}

void TextureAnimationController::update(float clock)
{
    if (!enabled() || !animation_)
        return;
    const int index = animation_->frame_at(local_time(clock));
    if (auto* material = dynamic_cast<Material*>(target()))
        material->set_texture_index(index);
}

} // namespace tavok::lumo::a3d
