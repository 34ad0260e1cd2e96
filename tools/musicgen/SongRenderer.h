#pragma once

#include "SongRecipe.h"

#include <vector>

namespace musicgen
{

// Interleaved stereo samples in -1..1.
struct StereoBuffer
{
    int sampleRate = 0;
    std::vector<float> samples;
};

// Plays a song spec into a seamless loop: a triangle bass on the chord roots, a soft filtered
// pad on the chords, a seeded melody over them and optional hats. Notes that ring past the end
// wrap round to the start, so the loop has no seam.
class SongRenderer
{
public:
    static constexpr int kSampleRate = 44100;

    static StereoBuffer Render(const SongSpec& song);
};

} // namespace musicgen
