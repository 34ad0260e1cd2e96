#pragma once

#include "tavok/math/Vector2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Graphics;
}

namespace tavok::lumo
{
class AnimationSpot;
}

namespace tavok::sunvale
{

class BugAnimationSelecter;

// The helper's "move" and "stand" animations, one spot per direction, from the pictures under
// "data/bugs/" + folder and the settings of "root/bugs/helper".
class HelperAnimations
{
public:
    HelperAnimations();
    ~HelperAnimations();
    HelperAnimations(const HelperAnimations&) = delete;
    HelperAnimations& operator=(const HelperAnimations&) = delete;

    // Builds both sets anew, centred on the point.
    void load(const math::Vector2<float>& at);
    // The spot shown for the set and direction; none before load or for a direction out of range.
    lumo::AnimationSpot* spot(bool moving, int direction) const;
    // Advances the shown spot and centres it on the point.
    void advance(bool moving, int direction, const math::Vector2<float>& at, float dt);
    // Left-facing directions draw the right-facing pictures mirrored.
    void draw(Zest::Graphics* graphics, bool moving, int direction, const math::Vector2<float>& at);

private:
    using Spots = std::vector<std::shared_ptr<lumo::AnimationSpot>>;

    void load_set(const std::string& name, Spots& set, const math::Vector2<float>& at);

    std::map<std::string, std::shared_ptr<BugAnimationSelecter>> selecters_;
    Spots move_;
    Spots stand_;
};

} // namespace tavok::sunvale
