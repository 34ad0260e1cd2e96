#pragma once

#include <memory>
#include <string>

namespace tavok::lumo
{
class AnimationSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// An animation spot described by the property set at the path (of the common manager when
// common): its "anim_image" from the game's image cache under the group, cut into "rows" by
// "cols" cels (which changes the cached image for all its users), played over "play_time"
// seconds, looping when "loop". Empty without an image.
std::shared_ptr<lumo::AnimationSpot> make_animation_spot(const std::string& path, bool common,
                                                         const std::string& group);

} // namespace tavok::sunvale
