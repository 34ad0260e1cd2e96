#pragma once

#include "zest/demo/DemoSeek.h"

#include <cstdint>

namespace Zest
{

// What a playback key asks of the application besides the speed and seek state.
enum class DemoKeyAction
{
    None,
    ResetTiming,
    ToggleSound,
    JumpToTime,
    MarkerList,
};

// The playback keys of a playing demo: speed, pause, single steps and fast-forward to a point
// counted back from the end.
class DemoControls
{
public:
    struct State
    {
        double& updateMultiplier;
        bool& paused;
        DemoSeek& seek;
        int32_t updateCount;
        int32_t demoLength;
        int32_t frameTimeMs;
    };

    // Applies a character key (letters in either case).
    static DemoKeyAction Key(wchar_t key, State state);
};

} // namespace Zest
