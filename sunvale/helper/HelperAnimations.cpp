/*
 * Builds two sets of animation spots, moving and standing, and shows one spot chosen by set and
 * direction. Loading fills each set in direction order, so a direction is directly an index into
 * it, and spot turns an index outside the set into null, which advance and draw pass over. Load
 * has to run before anything can be shown.
 */
#include "sunvale/helper/HelperAnimations.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/motion/FieldDirection.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugAnimationSelecter.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{

namespace
{

constexpr const char* helper_bug_name = "helper";
// A damaged play time still lets the spot count whole milliseconds.
constexpr float helper_max_play_time = 3600.0f;

// The folder names a place under "data/bugs/": a name that could lead elsewhere is not used.
std::string helper_folder()
{
    std::string folder = lumo::LumoPropertyHolder(std::string("root/bugs/") + helper_bug_name, true)
                             .get_value("folder", "helper");
    // For example, "a/b" and ".." both fall back to "helper".
    if (folder.empty() || folder.find("..") != std::string::npos ||
        folder.find_first_of("/\\:") != std::string::npos)
        return helper_bug_name;
    return folder;
}

} // namespace

HelperAnimations::HelperAnimations() = default;
HelperAnimations::~HelperAnimations() = default;

void HelperAnimations::load(const math::Vector2<float>& at)
{
    load_set("move", move_, at);
    load_set("stand", stand_, at);
}

void HelperAnimations::load_set(const std::string& name, Spots& set, const math::Vector2<float>& at)
{
    // The selecter is made once for each set name and kept, so loading again reuses it.
    std::shared_ptr<BugAnimationSelecter>& selecter = selecters_[name];
    if (!selecter)
        selecter = std::make_shared<BugAnimationSelecter>(name);
    const std::vector<Zest::Image*>& images = selecter->images(helper_bug_name, helper_folder());
    lumo::LumoPropertyHolder holder(std::string("root/bugs/") + helper_bug_name + "/anims/" + name, true);
    const float play_time = holder.get_float("play_time", 1.0f);
    const bool loop = holder.get_bool("loop", true);
    const bool additive = holder.get_bool("additive", false);
    set.clear();
    for (int d = 0; d < FieldDirection::count; ++d)
    {
        auto spot = std::make_shared<lumo::AnimationSpot>();
        // The list must hold an entry for each direction, as the index is not checked here.
        spot->set_image(images[static_cast<std::size_t>(d)]);
        center_spot_at(spot.get(), at);
        // The finite test comes first because clamp would let NaN through. Thus -2 becomes 0,
        // while 5000 and infinity become 3600.
        spot->set_play_time(std::isfinite(play_time) ? std::clamp(play_time, 0.0f, helper_max_play_time)
                                                     : helper_max_play_time);
        spot->set_loop(loop);
        if (additive)
            spot->set_additive(true);
        spot->play();
        set.push_back(std::move(spot));
    }
}

lumo::AnimationSpot* HelperAnimations::spot(bool moving, int direction) const
{
    const Spots& set = moving ? move_ : stand_;
    if (direction < 0 || static_cast<std::size_t>(direction) >= set.size())
        return nullptr;
    return set[static_cast<std::size_t>(direction)].get();
}

void HelperAnimations::advance(bool moving, int direction, const math::Vector2<float>& at, float dt)
{
    if (lumo::AnimationSpot* shown = spot(moving, direction))
    {
        // Only the shown spot gets the time, so the other directions keep the frame they stopped
        // at.
        shown->calculate(dt);
        center_spot_at(shown, at);
    }
}

void HelperAnimations::draw(Zest::Graphics* graphics, bool moving, int direction,
                            const math::Vector2<float>& at)
{
    if (lumo::AnimationSpot* shown = spot(moving, direction))
    {
        shown->set_mirror(faces_left(direction));
        // Centred again because the position can change between the last advance and this draw.
        center_spot_at(shown, at);
        shown->draw(graphics);
    }
}

} // namespace tavok::sunvale
