#include "lumo/a3d/AnimationBackground.h"

#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationLoader.h"
#include "lumo/a3d/AnimationLog.h"
#include "lumo/a3d/AnimationRender.h"
#include "lumo/a3d/TextureCache.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "platform/shell/MessageBox.h"
#include "tavok/io/Failure.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <utility>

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

// The whole destination, in the background's own pixels.
math::Rect<int> whole_screen(const Zest::Graphics& graphics)
{
    const int x = -static_cast<int>(graphics.mTransX);
    const int y = -static_cast<int>(graphics.mTransY);
    return {x, y, x + graphics.mDestImage->GetWidth(), y + graphics.mDestImage->GetHeight()};
}

// The animation of the file, missing textures shown in a message box. A damaged file is told
// the same way, naming it and the fault, and answered with an empty pointer.
std::shared_ptr<Animation> load(const std::string& path)
{
    try
    {
        return load_animation(path, TextureCache::report_in_message_box);
    }
    catch (const io::Failure& failure)
    {
        log_line(animation_log, failure.what()) << std::endl;
        platform::MessageBoxRequest request;
        request.text =
            std::string(failure.what()) + "\nThe animation cannot be shown; its still picture stands in.";
        request.caption = "Damaged file";
        request.icon = platform::MessageIcon::warning;
        platform::message_box().show(request);
        return {};
    }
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
    const bool with_extension = !file_exists(path) && file_exists(path + a3d_extension);
    if (!with_extension && !(file_exists(path) && names_animation(path)))
    {
        background->image_ = skin->get_image(path);
        return background;
    }
    std::shared_ptr<Animation> animation = load(with_extension ? path + a3d_extension : path);
    // Without its animation the screen draws its own still picture, not an empty background.
    if (!animation)
        return nullptr;
    background->instance_->set_animation(std::move(animation));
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

std::optional<math::Rect<int>> AnimationBackground::changed_area()
{
    if (!instance_->has_animation())
        return std::nullopt;
    return changed_to(PictureFootprint::of(*instance_));
}

std::optional<math::Rect<int>> AnimationBackground::changed_to(const PictureFootprint& now) const
{
    if (!shown_)
        return std::nullopt;
    const std::optional<math::Rect<int>> changes = PictureFootprint::changes(*shown_, now);
    if (!changes)
        return std::nullopt;
    return changes->united(drawn_apart_);
}

// A draw may be clipped to a part that another widget asked for: the picture then shows the
// new time there only, and the shown picture stays the reference until a draw covers every change.
void AnimationBackground::draw(Zest::Graphics* graphics)
{
    if (!graphics)
        return;
    instance_->draw(*graphics);
    if (!instance_->has_animation())
        return;
    PictureFootprint now = PictureFootprint::of(*instance_);
    const std::optional<math::Rect<int>> changes = changed_to(now);
    const Zest::Rect& clip = graphics->GetClipRect();
    const int x = clip.mX - static_cast<int>(graphics->mTransX);
    const int y = clip.mY - static_cast<int>(graphics->mTransY);
    const math::Rect<int> drawn(x, y, x + clip.mWidth, y + clip.mHeight);
    if (drawn.contains(whole_screen(*graphics)) || (changes && drawn.contains(*changes)))
    {
        shown_ = std::move(now);
        drawn_apart_ = {};
    }
    else if (shown_)
        drawn_apart_ = drawn_apart_.united(drawn);
}

} // namespace tavok::lumo::a3d
