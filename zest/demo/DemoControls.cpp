/*
 * Turns playback keys and typed times into changes of speed, pause and seek state, with jumps
 * counted back from the end of the demo. Key applies a character at once or returns an action for
 * the application to carry out; JumpTarget converts a typed time and MarkerRows prepares the
 * markers still ahead. Nothing is stored here: Key writes through the references in State. Where a
 * frame time divides, values below 1 count as 1.
 */
#include "zest/demo/DemoControls.h"

#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Zest
{

namespace
{

// '+' and '-' undo each other: from 1.0, two presses of '+' give 2.25 and two of '-' lead back to
// about 1.0.
constexpr double kSpeedStep = 1.5;

// Milliseconds before the end that the digit keys '4' to '9' jump to.
constexpr int32_t kJumpBackMs[] = {120000, 90000, 60000, 30000, 10000, 5000};

// The integer at the start of a typed piece, as the C library reads one: blanks, a sign and
// digits; anything else ends it.
int64_t PieceValue(const std::wstring& piece)
{
    size_t i = 0;
    while (i < piece.size() && (piece[i] == L' ' || (piece[i] >= L'\t' && piece[i] <= L'\r')))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == L'+' || piece[i] == L'-'))
        negative = piece[i++] == L'-';
    // Capped after each digit, so a long row of digits stays at 2147483647 and cannot overflow. A
    // piece without digits, such as an empty one, counts as 0.
    int64_t value = 0;
    for (; i < piece.size() && piece[i] >= L'0' && piece[i] <= L'9'; ++i)
        value = std::min<int64_t>(value * 10 + (piece[i] - L'0'), std::numeric_limits<int32_t>::max());
    return negative ? -value : value;
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t DemoControls::JumpTarget(const std::wstring& typed, int32_t demoLength, int32_t frameTimeMs)
{
    // Held within 32 bits at every step: a long row of pieces must not overflow.
    const int64_t limit = std::numeric_limits<int32_t>::max();
    int64_t seconds = 0;
    size_t start = 0;
    for (;;)
    {
        const size_t colon = typed.find(L':', start);
        const std::wstring piece = typed.substr(start, colon == std::wstring::npos ? colon : colon - start);
        // Each further piece makes the earlier ones worth 60 times more: "1:30" gives 1, then 1 *
        // 60 + 30 = 90.
        seconds = std::clamp<int64_t>(seconds * 60 + PieceValue(piece), -limit, limit);
        if (colon == std::wstring::npos)
            break;
        start = colon + 1;
    }
    // For 90 seconds and 10 ms frames this is 91 * 1000 / 10 = 9100 updates, so a demo of 50000
    // jumps to 40900. A time longer than the demo gives a negative target.
    const int64_t back = (seconds + 1) * 1000 / std::max(frameTimeMs, 1);
    return ClampToInt32(int64_t{demoLength} - back);
}

std::vector<DemoControls::MarkerRow> DemoControls::MarkerRows(const std::vector<DemoMarker>& markers,
                                                              int32_t updateCount, int32_t demoLength,
                                                              int32_t frameTimeMs)
{
    std::vector<MarkerRow> rows;
    for (const DemoMarker& marker : markers)
    {
        if (marker.update <= updateCount)
            continue;
        // With 10000 updates of 10 ms, a marker at 1000 is 90 seconds before the end and shows as
        // (00:01:30).
        const int64_t seconds = (int64_t{demoLength} - marker.update) * frameTimeMs / 1000;
        char time[64];
        std::snprintf(time, sizeof time, " (%02d:%02d:%02d)", ClampToInt32(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
        rows.push_back(MarkerRow{StringToWString(marker.name + time), marker.update});
    }
    return rows;
}

DemoKeyAction DemoControls::Key(wchar_t key, State s)
{
    const int32_t frameMs = std::max(s.frameTimeMs, 1);
    if (key >= L'4' && key <= L'9')
    {
        // '6' is index 2, 60000 ms: with 10 ms frames the target lies 6000 updates before the end.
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
    // The caller is asked to reset its timing both when the demo stops and when it resumes.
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
