#pragma once

#include "sunvale/field/FindPath.h"

#include <string>

namespace Zest
{
class Image;
}

namespace tavok::sunvale
{

class PlantField;

// The kinds of work the brain weighs; none when the last think chose nothing.
enum HelperTargetKind : int
{
    helper_target_product = 0,
    helper_target_pour = 1,
    helper_target_bug = 2,
    helper_target_none = 4
};

// One job of the helper: the cells to walk, front first (the helper takes each off as it reaches
// it), and when the job is done.
class HelperTarget
{
public:
    virtual ~HelperTarget() = default;
    HelperTarget(const HelperTarget&) = delete;
    HelperTarget& operator=(const HelperTarget&) = delete;

    virtual void update(float /*dt*/) {}
    virtual bool is_finished() const { return false; }
    // Multiplies the helper's speed on the way.
    virtual float speed_factor() const { return 1.0f; }
    // Drawn above the helper while it works; none by default.
    virtual Zest::Image* icon() const { return nullptr; }

    NodePath& path() { return path_; }
    const NodePath& path() const { return path_; }

protected:
    HelperTarget() = default;

    NodePath path_;
};

// A path to the goal cell or, when it is taken, to the first free cell at most 3 cells from it;
// false with an empty path when there is no such cell or no way to it.
bool path_to_goal(NodePath& path, const WayMap& map, const WayMap::NodeIndex& start,
                  const WayMap::NodeIndex& goal);
// A job's icon from the image cache (group "helper").
Zest::Image* helper_icon(const std::string& path);
// The factor of the player's skill (1.0 without a game).
float helper_skill_value(PlantField* farm, const std::string& skill);

} // namespace tavok::sunvale
