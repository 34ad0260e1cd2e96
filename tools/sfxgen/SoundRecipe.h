#pragma once

#include "Oscillator.h"
#include "RecipeFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sfxgen
{

// One voice of a sound: a wave whose pitch slides from freq to to (exponentially), shaped by a
// linear attack and decay, filtered, and mixed in at its level from its start time.
struct Voice
{
    synth::Wave wave = synth::Wave::Sine;
    double start = 0;
    double freq = 440;
    double to = 440;
    double attack = 0.002;
    double decay = 0.1;
    double level = 0.5;
    double lowpass = 0;  // cutoff in Hz, 0: none
    double highpass = 0; // cutoff in Hz, 0: none
    double vibrato = 0;  // depth in semitones at 6 Hz
    uint32_t seed = 1;
};

struct SoundSpec
{
    std::string name;
    std::string group;
    double volume = 1;
    std::vector<Voice> voices;
};

// Reads "sound NAME GROUP [volume=V]" lines, each followed by its "voice WAVE [key=value...]"
// lines. Throws RecipeError naming the line at fault.
std::vector<SoundSpec> ReadSounds(const datatools::RecipeFile& recipe);

} // namespace sfxgen
