#pragma once

#include "zest/demo/DemoFile.h"
#include "zest/demo/DemoSeek.h"

#include <cstdint>
#include <string>
#include <vector>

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

    // A row of the marker list: what it shows and where it jumps to.
    struct MarkerRow
    {
        std::wstring text;
        int32_t update = 0;
    };

    // Applies a character key (letters in either case).
    static DemoKeyAction Key(wchar_t key, State state);

    // The update that a typed time "h:m:s" (any number of parts, each an integer) jumps to:
    // counted back from the end, one second further than typed.
    static int32_t JumpTarget(const std::wstring& typed, int32_t demoLength, int32_t frameTimeMs);
    // The markers after the current update, in their order, each with its time before the end.
    static std::vector<MarkerRow> MarkerRows(const std::vector<DemoMarker>& markers, int32_t updateCount,
                                             int32_t demoLength, int32_t frameTimeMs);
};

} // namespace Zest
