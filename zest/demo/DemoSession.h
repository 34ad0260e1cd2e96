#pragma once

#include "zest/demo/DemoFile.h"
#include "zest/demo/DemoPlayer.h"
#include "zest/demo/DemoRecorder.h"
#include "zest/demo/DemoStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zest
{

// The demo of this run: the record stream with its recorder and player, and what the file
// stores around it.
class DemoSession
{
public:
    DemoSession() = default;
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // Reads a demo to play; on failure returns false with the text the player is shown.
    bool Load(const std::string& path, const std::string& productVersion, int32_t* seed, std::string* error);
    // Writes the recording; false with the reason when the file could not be written whole.
    bool Save(const std::string& path, int32_t seed, const std::string& productVersion, int32_t totalUpdates,
              std::string* error) const;

    DemoStream stream;
    DemoRecorder recorder{stream};
    DemoPlayer player{stream};
    // The update count stored in the file being played.
    int32_t length = 0;
    std::vector<DemoMarker> markers;
};

} // namespace Zest
