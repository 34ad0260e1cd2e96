#pragma once

#include "tavok/interpolation/Controller.h"

#include <memory>

namespace tavok::lumo::a3d
{

class TextureAnimation;

// Picks the controlled material's texture by time through a texture animation, over the
// animation's span.
class TextureAnimationController final : public g::Controller
{
public:
    void write(io::OStream& out) const override;
    // After reading, the controller spans the animation's start and end.
    void read(io::IStream& in) override;

    // Nothing without an animation or on an object that is no material.
    void update(float clock) override;

    void set_animation(std::shared_ptr<TextureAnimation> animation);
    const std::shared_ptr<TextureAnimation>& animation() const { return animation_; }

private:
    std::shared_ptr<TextureAnimation> animation_;
};

} // namespace tavok::lumo::a3d
