/*
 * Composes a song from its spec and mixes it into one stereo loop. Render sizes the buffer from
 * the chord count and tempo, Compose lays out the notes bar by bar, and Mix adds each note's sound
 * to the buffer. The melody draws from one random sequence started by the song's seed, so adding,
 * removing or reordering a draw in Compose changes the tunes of existing recipes.
 */
#include "SongRenderer.h"

#include "Oscillator.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace musicgen
{

namespace
{

// Compose fills this by position, so the order of the fields must match its initialisers.
struct Note
{
    synth::Wave wave;
    double start;  // seconds
    double length; // seconds, before the release
    int midi;
    double level;
    double pan; // -1 left .. 1 right
    double attack;
    // Seconds added after length; the note sounds for length + release in all.
    double release;
    double lowpass; // Hz, 0: none
};

// Semitones above the root for the seven degrees of the scale.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// The MIDI note of a scale degree counted from 0, any octave.
int Degree(const SongSpec& song, int degree)
{
    const int* scale = song.minor ? kMinor : kMajor;
    // Division rounded down, so that the index stays in 0..6 below the root too: degree -1 gives
    // octave -1 and index 6, in major root - 12 + 11. Degree 8 gives octave 1 and index 1, root +
    // 14.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return song.root + 12 * octave + scale[degree - 7 * octave];
}

// Adds to what out already holds. The buffer needs at least one frame, as positions are taken
// modulo its length.
void Mix(const Note& note, uint32_t seed, std::vector<float>& out)
{
    const size_t frames = out.size() / 2;
    synth::Oscillator osc(note.wave, SongRenderer::kSampleRate, seed);
    synth::OnePole filter(note.lowpass, SongRenderer::kSampleRate, false);
    // Equal temperament around A4, MIDI note 69: the default root 57 is an octave lower, 220 Hz.
    const double freq = 440.0 * std::pow(2.0, (note.midi - 69) / 12.0);
    const size_t first = static_cast<size_t>(note.start * SongRenderer::kSampleRate);
    const size_t count = static_cast<size_t>((note.length + note.release) * SongRenderer::kSampleRate);
    // The squares of the two gains add up to level squared, which keeps the loudness even across
    // the pan range: pan 0 gives about 0.707 of the level on each side.
    const double left = note.level * std::sqrt((1 - note.pan) / 2);
    const double right = note.level * std::sqrt((1 + note.pan) / 2);
    for (size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / SongRenderer::kSampleRate;
        // Rises in a straight line over the attack, holds at 1, then falls to 0 over the release,
        // so a note does not start or stop with a click.
        double envelope = t < note.attack ? t / note.attack : 1.0;
        if (t > note.length)
            envelope *= std::max(0.0, 1 - (t - note.length) / note.release);
        const double x = envelope * filter.Process(osc.Next(freq));
        // Four chords at tempo 96 last 10 s, or 441000 frames; frame 441010 of a ringing note is
        // thus added to frame 10.
        const size_t frame = (first + i) % frames;
        out[2 * frame] += static_cast<float>(x * left);
        out[2 * frame + 1] += static_cast<float>(x * right);
    }
}

std::vector<Note> Compose(const SongSpec& song, synth::SeededRandom& random)
{
    const double beat = 60.0 / song.tempo;
    std::vector<Note> notes;
    int melody = 7; // a degree of the scale, an octave above the root
    for (size_t bar = 0; bar < song.chords.size(); ++bar)
    {
        const double t0 = static_cast<double>(bar) * 4 * beat;
        const int chord = song.chords[bar] - 1;
        // Bass notes on the first and third beats, an octave below the chord root.
        for (int b = 0; b < 4; b += 2)
            notes.push_back({synth::Wave::Triangle, t0 + b * beat, 1.6 * beat, Degree(song, chord) - 12, 0.32,
                             0, 0.01, 0.2, 900});
        // Every second scale degree from the chord root makes a triad: chord 0 in major gives 0, 4
        // and 7 semitones. The three voices spread from left to right.
        for (int k = 0; k < 3; ++k)
            notes.push_back({synth::Wave::Saw, t0, 3.6 * beat, Degree(song, chord + 2 * k), 0.055,
                             -0.6 + 0.6 * k, 0.4 * beat, 0.6 * beat, 1100});
        // Eighth notes: mostly steps, leaps to chord tones on the strong beats, some rests.
        for (int e = 0; e < 8; ++e)
        {
            // A rest leaves melody as it was, so the next step moves on from the last note played.
            if (random.Below(100) < 28)
                continue;
            // A leap is not clamped and may pass 14; the next step brings the melody back into
            // 4..14.
            if (e % 4 == 0)
                melody = chord + 7 + 2 * random.Below(3);
            else
                melody = std::clamp(melody + random.Below(5) - 2, 4, 14);
            // The slots are half a beat apart, so a note of a whole beat overlaps the next slot
            // and one of 0.45 ends just before it.
            const double len = (random.Below(3) == 0 ? 1.0 : 0.45) * beat;
            notes.push_back({synth::Wave::Sine, t0 + e * beat / 2, len, Degree(song, melody), 0.22, 0.25,
                             0.01, 0.25 * beat, 0});
            notes.push_back({synth::Wave::Triangle, t0 + e * beat / 2, len, Degree(song, melody) + 12, 0.04,
                             0.25, 0.01, 0.2 * beat, 3000});
        }
        // Hats fall on the eighths between the beats.
        if (song.drums)
            for (int e = 1; e < 8; e += 2)
                notes.push_back(
                    {synth::Wave::Noise, t0 + e * beat / 2, 0.01, 60, 0.06, -0.3, 0.002, 0.05, 0});
    }
    return notes;
}

} // namespace

StereoBuffer SongRenderer::Render(const SongSpec& song)
{
    synth::SeededRandom random(song.seed);
    const double seconds = static_cast<double>(song.chords.size()) * 4 * 60.0 / song.tempo;
    StereoBuffer buffer;
    buffer.sampleRate = kSampleRate;
    buffer.samples.assign(2 * static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0f);
    // Raised before each note, so every note's oscillator gets a seed of its own, from song.seed +
    // 1 upwards.
    uint32_t seed = song.seed;
    for (const Note& note : Compose(song, random))
        Mix(note, ++seed, buffer.samples);
    // A soft limiter keeps the peaks of dense chords inside the range without a hard clip.
    for (float& s : buffer.samples)
        s = static_cast<float>(std::tanh(s * song.volume));
    return buffer;
}

} // namespace musicgen
