#pragma once

#include <functional>
#include <string>

namespace datacheck
{

// The player's texts against what the data has where they show: a text shown in every location
// names no currency (the last location pays crystals, the others gold); a location's quest texts
// name only its own currency; no text sends the player to a trader in town (the towns have
// none); and the texts the first location shows name no box while its shop sells none.
class StoryTextCheck
{
public:
    using FaultSink = std::function<void(const std::string& file, const std::string& message)>;

    // root holds "xml/".
    StoryTextCheck(std::string root, FaultSink fault);

    void Check();

private:
    std::string root_;
    FaultSink fault_;
};

} // namespace datacheck
