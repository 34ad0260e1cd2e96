#pragma once

#include <memory>
#include <string>

namespace tavok::lumo::a3d
{

class Animation;

// Whether the pak file system (or, without one, the disk) has the file.
bool file_exists(const std::string& path);

// The animation of an ".a3d" file with its textures looked up beside it through the language
// skin (error mode as TextureCache::get_texture takes it); empty when the file does not exist or
// cannot be opened. A damaged file throws io::Failure naming the file and the fault.
std::shared_ptr<Animation> load_animation(const std::string& path, int error_mode);
// The same, a damaged file logged on "animationA3d" with its name and answered with an empty
// pointer: for callers that go on without the animation.
std::shared_ptr<Animation> load_animation_or_log(const std::string& path, int error_mode);

} // namespace tavok::lumo::a3d
