#include "lumo/a3d/AnimationBackground.h"

#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationLoader.h"
#include "lumo/a3d/AnimationRender.h"
#include "lumo/a3d/TextureCache.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::lumo::a3d
{
namespace
{
const std::string a3d_extension = ".a3d";

bool names_animation(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && path.substr(dot) == a3d_extension;
}

// The animation of the file, missing textures shown in a message box; a damaged file is logged.
std::shared_ptr<Animation> load(const std::string& path)
{
    return load_animation_or_log(path, TextureCache::report_in_message_box);
}
} // namespace

AnimationBackground::AnimationBackground() : instance_(std::make_shared<AnimationRender>()) {}

AnimationBackground::~AnimationBackground() = default;

std::unique_ptr<Background3D> AnimationBackground::from_skin(const std::string& node)
{
    Skin* skin = common_skin();
    if (!skin || !skin->attribute_exist(node, "path"))
        return nullptr;
    const std::string path = skin->string_value(node, "path");
    if (path.empty())
        return nullptr;
    auto background = std::make_unique<AnimationBackground>();
    // Under the data folder first, then as written, with ".a3d" added when no such file exists.
    background->instance_ = skin->a3d_animation_at(node);
    if (background->instance_->has_animation())
        return background;
    std::shared_ptr<Animation> animation;
    if (!file_exists(path) && file_exists(path + a3d_extension))
        animation = load(path + a3d_extension);
    else if (file_exists(path) && names_animation(path))
        animation = load(path);
    if (animation)
        background->instance_->set_animation(std::move(animation));
    else
        background->image_ = skin->get_image(path);
    return background;
}

bool AnimationBackground::has_animation() const
{
    return instance_->has_animation();
}

void AnimationBackground::advance_time(float seconds)
{
    instance_->advance_time(seconds);
}

void AnimationBackground::draw(Zest::Graphics* graphics)
{
    if (graphics)
        instance_->draw(*graphics);
}

} // namespace tavok::lumo::a3d
