/*
 * Hands out one picture selecter per animation kind and lets a loading thread decode pictures
 * ahead of them. prepare fills the shared decoded store and marks the pest's name when it is done.
 * The selecters hold a pointer to the same store and take pictures from it when a pest first asks
 * for its images.
 */
#include "sunvale/pests/BugAnimationLibrary.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/motion/FieldDirection.h"
#include "sunvale/pests/BugAnimationSelecter.h"
#include "sunvale/pests/BugNames.h"

namespace tavok::sunvale
{

BugAnimationLibrary::BugAnimationLibrary() = default;
BugAnimationLibrary::~BugAnimationLibrary() = default;

BugAnimationSelecter& BugAnimationLibrary::selecter(const std::string& kind)
{
    std::unique_ptr<BugAnimationSelecter>& selecter = selecters_[kind];
    if (!selecter)
        selecter = std::make_unique<BugAnimationSelecter>(kind, &decoded_);
    return *selecter;
}

bool BugAnimationLibrary::is_loaded(const std::string& bug)
{
    // The stand selecter stands for all kinds here. Asking for it creates it when missing, so this
    // query can change selecters_.
    return decoded_.is_prepared(bug) || selecter("stand").has_images(bug);
}

void BugAnimationLibrary::prepare(const std::string& bug)
{
    const std::string name = clean_bug_name(bug);
    std::string folder;
    std::string reincorn;
    {
        lumo::LumoPropertyHolder holder("root/bugs/" + name, true);
        folder = holder.get_value("folder", name);
        reincorn = holder.get_value("reincorn", "");
    }
    std::vector<std::string> kinds = {"move", "stand", "eat", "hit"};
    if (!reincorn.empty())
        kinds.emplace_back("reincorn");
    for (const std::string& kind : kinds)
        for (const int direction : {FieldDirection::up, FieldDirection::right_up, FieldDirection::right,
                                    FieldDirection::right_down, FieldDirection::down})
            decoded_.decode(bug_image_path(folder, kind, direction));
    // Marked only after the last decode, so a prepared name means that every picture has been
    // tried.
    decoded_.mark_prepared(name);
}

} // namespace tavok::sunvale
