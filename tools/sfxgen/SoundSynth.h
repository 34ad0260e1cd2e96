#pragma once

#include "SoundRecipe.h"

#include <cstdint>
#include <vector>

namespace sfxgen
{

// Renders a sound recipe into mono 16-bit samples: every voice mixed in at its start time,
// a short fade at the end so the last sample is silent, clipped to the 16-bit range.
class SoundSynth
{
public:
    static constexpr int kSampleRate = 22050;

    static std::vector<int16_t> Render(const SoundSpec& sound);
};

} // namespace sfxgen
