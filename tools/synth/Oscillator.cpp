/*
 * Produces waveform samples from a running phase and filters them one at a time; both classes keep
 * state, so samples must be taken in order.
 */
#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace synth
{

double Oscillator::Next(double frequency)
{
    double value = 0;
    switch (wave_)
    {
    case Wave::Sine:
        value = std::sin(2 * std::numbers::pi * phase_);
        break;
    case Wave::Square:
        value = phase_ < 0.5 ? 1 : -1;
        break;
    // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
    case Wave::Triangle:
        value = phase_ < 0.5 ? 4 * phase_ - 1 : 3 - 4 * phase_;
        break;
    case Wave::Saw:
        value = 2 * phase_ - 1;
        break;
    case Wave::Noise:
        value = random_.Next() / 16383.5 - 1;
        break;
    }
    // Wrapping keeps the phase in 0..1, which the wave formulas expect.
    phase_ += frequency / rate_;
    phase_ -= std::floor(phase_);
    return value;
}

OnePole::OnePole(double cutoff, double sampleRate, bool highPass) : highPass_(highPass), active_(cutoff > 0)
{
    if (active_)
        a_ = 1 - std::exp(-2 * std::numbers::pi * cutoff / sampleRate);
}

double OnePole::Process(double x)
{
    if (!active_)
        return x;
    low_ += a_ * (x - low_);
    // The high-pass is the input minus its low-passed part.
    return highPass_ ? x - low_ : low_;
}

} // namespace synth
