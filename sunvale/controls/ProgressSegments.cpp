/*
 * Turns two fractions of a bar into whole pixel spans.
 */
#include "sunvale/controls/ProgressSegments.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

int pixels(int width, float fraction)
{
    return static_cast<int>(static_cast<float>(width) * fraction + 0.5f);
}

} // namespace

ProgressSegments::ProgressSegments(int width, float progress, float next_progress)
{
    const int bar = std::max(width, 0);
    reached = std::clamp(pixels(bar, progress), 0, bar);
    // The gain gets only what is left: width 100 with 0.8 and 1.5 gives 80 and 20.
    gain = std::clamp(pixels(bar, next_progress - progress), 0, bar - reached);
}

} // namespace tavok::sunvale
