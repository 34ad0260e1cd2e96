#pragma once

#include "lumo/a3d/PictureFootprint.h"
#include "lumo/screens/Background3D.h"

#include <memory>
#include <string>

namespace tavok::lumo::a3d
{

class AnimationRender;

// A screen background named by a "backgroundA3D-image" node of the common skin: the animation
// of its "path" (as written, or with ".a3d" added), or the picture of that path when it names
// no animation.
class AnimationBackground final : public Background3D
{
public:
    // Empty when the node names nothing, and when its animation file is damaged: that is told in
    // a message box naming the file and the fault, and the screen draws its own still picture.
    static std::unique_ptr<Background3D> from_skin(const std::string& node);

    AnimationBackground();
    ~AnimationBackground() override;

    bool has_animation() const override;
    void advance_time(float seconds) override;
    void draw(Zest::Graphics* graphics) override;
    std::optional<math::Rect<int>> changed_area() override;
    std::shared_ptr<Zest::Image> image() const override { return image_; }

    const AnimationRender& instance() const { return *instance_; }

private:
    // What differs between the shown picture and the one of now; nullopt when it cannot tell.
    std::optional<math::Rect<int>> changed_to(const PictureFootprint& now) const;

    std::shared_ptr<AnimationRender> instance_;
    std::shared_ptr<Zest::Image> image_;
    // The picture on the screen where all of it shows one time; none before a whole draw.
    std::optional<PictureFootprint> shown_;
    // Parts drawn since at other times than the shown picture's.
    math::Rect<int> drawn_apart_;
};

} // namespace tavok::lumo::a3d
