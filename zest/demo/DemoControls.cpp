#include "zest/demo/DemoControls.h"

#include <algorithm>

namespace Zest
{

namespace
{

constexpr double kSpeedStep = 1.5;

// Milliseconds before the end that the digit keys '4' to '9' jump to.
constexpr int32_t kJumpBackMs[] = {120000, 90000, 60000, 30000, 10000, 5000};

} // namespace

DemoKeyAction DemoControls::Key(wchar_t key, State s)
{
    const int32_t frameMs = std::max(s.frameTimeMs, 1);
    if (key >= L'4' && key <= L'9')
    {
        s.seek.targetUpdate = s.demoLength - kJumpBackMs[key - L'4'] / frameMs;
        return DemoKeyAction::None;
    }
    switch (key >= L'a' && key <= L'z' ? key - L'a' + L'A' : key)
    {
    case L'+':
        s.updateMultiplier *= kSpeedStep;
        break;
    case L'-':
        s.updateMultiplier /= kSpeedStep;
        break;
    case L'=':
        s.updateMultiplier = 1.0;
        break;
    case L'0':
        s.seek.targetUpdate = s.demoLength;
        break;
    case L'J':
        return DemoKeyAction::JumpToTime;
    case L'L':
        return DemoKeyAction::MarkerList;
    case L'M':
        s.seek.toEnd = true;
        break;
    case L'N':
        s.seek.targetUpdate = s.updateCount + 1;
        s.seek.stepOne = true;
        break;
    case L'P':
        s.paused = !s.paused;
        return DemoKeyAction::ResetTiming;
    case L'S':
        return DemoKeyAction::ToggleSound;
    default:
        break;
    }
    return DemoKeyAction::None;
}

} // namespace Zest
