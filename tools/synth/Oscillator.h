#pragma once

#include "SeededRandom.h"

#include <cstdint>

namespace synth
{

enum class Wave
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise,
};

// A band-unlimited oscillator good enough for short effects and soft tunes: the phase advances
// by the frequency each sample, noise comes from its own seeded generator, so a recipe always
// sounds the same.
class Oscillator
{
public:
    Oscillator(Wave wave, double sampleRate, uint32_t seed) : wave_(wave), rate_(sampleRate), random_(seed) {}

    // The next sample in -1..1 at the frequency given for this sample.
    double Next(double frequency);

private:
    Wave wave_;
    double rate_;
    double phase_ = 0;
    SeededRandom random_;
};

// A one-pole low-pass or high-pass filter.
class OnePole
{
public:
    OnePole(double cutoff, double sampleRate, bool highPass);
    double Process(double x);

private:
    double a_ = 0;
    bool highPass_;
    bool active_;
    double low_ = 0;
};

} // namespace synth
