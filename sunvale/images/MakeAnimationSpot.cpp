/*
 * Builds an animation spot from a property set, taking its picture from ResourceManager; the
 * values are copied once, and the property holder ends with the call.
 */
#include "sunvale/images/MakeAnimationSpot.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/images/ResourceManager.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{

std::shared_ptr<lumo::AnimationSpot> make_animation_spot(const std::string& path, bool common,
                                                         const std::string& group)
{
    auto spot = std::make_shared<lumo::AnimationSpot>();
    lumo::LumoPropertyHolder properties(path, common);
    const std::string image_path = properties.get_value("anim_image", "");
    Zest::Image* image =
        image_path.empty() ? nullptr : ResourceManager::instance()->get_image(group, image_path);
    // Reached with null for an empty name and also when the cache cannot supply the picture, so
    // callers must expect an empty result.
    if (!image)
        return nullptr;
    const int rows = properties.get_int("rows", 1);
    const int cols = properties.get_int("cols", 1);
    const float play_time = properties.get_float("play_time", 1.0f);
    const bool loop = properties.get_bool("loop", true);
    // A cel count below one would divide the picture by nothing.
    image->mNumRows = std::max(rows, 1);
    // The counts belong to the shared image, not to the spot: if two property sets name the same
    // picture in the same group, the counts set last hold for both.
    image->mNumCols = std::max(cols, 1);
    spot->set_image(image);
    spot->set_play_time(play_time);
    spot->set_loop(loop);
    return spot;
}

} // namespace tavok::sunvale
