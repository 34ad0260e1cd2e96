#pragma once

#include <cstdint>

namespace Zest
{

// Where a playing demo fast-forwards to; the frame timing runs updates back to back meanwhile.
struct DemoSeek
{
    int32_t targetUpdate = 0;
    // Fast-forward for the rest of the demo.
    bool toEnd = false;
    // One timing pass, then a redraw.
    bool stepOne = false;
    // The sound is muted for a seek in progress.
    bool muted = false;

    bool Active(int32_t updateCount) const { return updateCount < targetUpdate || toEnd; }
};

} // namespace Zest
