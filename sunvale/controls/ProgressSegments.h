#pragma once

namespace tavok::sunvale
{

// The two pixel spans of a progress bar: what was reached and what a pending gain adds. Both
// stay inside the bar, so fractions below 0 or past full never reach outside its image.
struct ProgressSegments
{
    // A bar width pixels wide; the gain is next_progress - progress.
    ProgressSegments(int width, float progress, float next_progress);

    int reached; // pixels from the left
    int gain;    // pixels after the reached ones; 0 when nothing is pending
};

} // namespace tavok::sunvale
