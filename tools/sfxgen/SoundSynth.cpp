/*
 * Mixes the voices of a sound in floating point and converts the sum to 16-bit samples at the end.
 * Each voice runs through its own oscillator, low-pass and high-pass, so no state passes from one
 * voice to the next.
 */
#include "SoundSynth.h"

#include "Oscillator.h"

#include <algorithm>
#include <cmath>

namespace sfxgen
{

std::vector<int16_t> SoundSynth::Render(const SoundSpec& sound)
{
    double length = 0;
    for (const Voice& v : sound.voices)
        length = std::max(length, v.start + v.attack + v.decay);
    // Defaults of 0.002 + 0.1 s need 2249.1 samples, rounded up to 2250, plus one. Without voices
    // a single silent sample remains.
    const size_t count = static_cast<size_t>(std::ceil(length * kSampleRate)) + 1;
    std::vector<double> mix(count, 0.0);

    for (const Voice& v : sound.voices)
    {
        synth::Oscillator osc(v.wave, kSampleRate, v.seed);
        synth::OnePole low(v.lowpass, kSampleRate, false);
        synth::OnePole high(v.highpass, kSampleRate, true);
        const double duration = v.attack + v.decay;
        const size_t first = static_cast<size_t>(v.start * kSampleRate);
        const size_t samples = static_cast<size_t>(duration * kSampleRate);
        for (size_t i = 0; i < samples && first + i < count; ++i)
        {
            // Time runs from the voice's own start. Halfway from 440 to 880 Hz the slide is at
            // about 622 Hz, not 660.
            const double t = static_cast<double>(i) / kSampleRate;
            // Exponential slide, so a sweep sounds even across octaves.
            double freq = v.freq * std::pow(v.to / v.freq, t / duration);
            if (v.vibrato > 0)
                freq *= std::pow(2.0, v.vibrato / 12 * std::sin(2 * 3.141592653589793 * 6 * t));
            // With an attack of 0 the first branch is never taken, so nothing divides by zero.
            const double envelope = t < v.attack ? t / v.attack : std::max(0.0, 1 - (t - v.attack) / v.decay);
            mix[first + i] += v.level * envelope * high.Process(low.Process(osc.Next(freq)));
        }
    }

    std::vector<int16_t> pcm(count);
    // 22050 / 200 gives 110 samples, about 5 ms; the factor falls from 109/110 to 0.
    const size_t fade = std::min<size_t>(count, kSampleRate / 200);
    for (size_t i = 0; i < count; ++i)
    {
        double x = mix[i] * sound.volume;
        if (i + fade >= count)
            x *= static_cast<double>(count - 1 - i) / static_cast<double>(fade);
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767));
    }
    return pcm;
}

} // namespace sfxgen
