#pragma once

#include "sunvale/pests/DecodedBugImages.h"

#include <map>
#include <memory>
#include <string>

namespace tavok::sunvale
{

class BugAnimationSelecter;

// The game's pest pictures: one selecter per animation kind, made on first use, and the
// pictures the bug loading screen's thread decoded for them.
class BugAnimationLibrary
{
public:
    BugAnimationLibrary();
    ~BugAnimationLibrary();
    BugAnimationLibrary(const BugAnimationLibrary&) = delete;
    BugAnimationLibrary& operator=(const BugAnimationLibrary&) = delete;

    // Main thread.
    BugAnimationSelecter& selecter(const std::string& kind);
    // The pest kind's pictures are at hand: read, or decoded and waiting.
    bool is_loaded(const std::string& bug);

    // Loading thread: decodes every picture a new pest of the kind shows (its folder and its
    // reincarnation come from its settings).
    void prepare(const std::string& bug);
    DecodedBugImages& decoded() { return decoded_; }

private:
    DecodedBugImages decoded_;
    std::map<std::string, std::unique_ptr<BugAnimationSelecter>> selecters_;
};

} // namespace tavok::sunvale
