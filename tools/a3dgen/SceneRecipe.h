#pragma once

#include "RecipeFile.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo::a3d
{
class Animation;
}

namespace a3dgen
{

// One scene of the recipe: where it goes and the animation it describes.
struct Scene
{
    std::string path; // data path, without ".a3d"
    std::shared_ptr<tavok::lumo::a3d::Animation> animation;
};

// Builds the a3d scenes of a recipe (the format is described in data-src/a3d/scenes.txt).
// Throws datatools::RecipeError naming the file and the line of a fault.
std::vector<Scene> BuildScenes(const datatools::RecipeFile& recipe);

// The bytes of an ".a3d" file of the animation: the stream header and the animation record.
std::string AnimationBytes(const tavok::lumo::a3d::Animation& animation);

} // namespace a3dgen
