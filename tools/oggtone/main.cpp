// Writes a sine tone as an Ogg Vorbis file: oggtone <out.ogg> <rate> <channels> <frames> <hz> <amplitude
// 0..1> [tune]. With "tune" it writes a short tune instead (a melody with harmonics over a bass line
// and a beat, the melody at hz), for measuring decoders on something like music.
#include "OggEncoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numbers>
#include <string>
#include <vector>

namespace
{

// One sample of the tune at frame i: notes of a quarter second, each decaying.
double Tune(long i, int channel, long rate, double hz, uint32_t& noise)
{
    static const double scale[] = {1.0, 1.122, 1.26, 1.498, 1.682, 2.0, 1.498, 1.26};
    const double t = static_cast<double>(i) / rate;
    const auto step = static_cast<long>(t / 0.25);
    const double inNote = t - step * 0.25;
    const double melody = hz * scale[(step * 5 + step / 8) % 8] * (channel ? 1.0 : 2.0);
    const double bass = hz * scale[(step / 8) % 4] / 4;
    double s = 0;
    for (int h = 1; h <= 4; ++h)
        s += std::sin(2 * std::numbers::pi * melody * h * t) / (h * h) * std::exp(-6 * inNote);
    s += 0.6 * std::sin(2 * std::numbers::pi * bass * t);
    noise = noise * 214013u + 2531011u;
    if (step % 2 == 1 && inNote < 0.03)
        s += 0.3 * (static_cast<double>((noise >> 16) & 0x7FFF) / 16384.0 - 1.0);
    return s / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7 && !(argc == 8 && std::string(argv[7]) == "tune"))
    {
        std::fprintf(stderr, "usage: oggtone <out.ogg> <rate> <channels> <frames> <hz> <amplitude> [tune]\n");
        return 2;
    }
    const bool tune = argc == 8;
    const long rate = std::atol(argv[2]);
    const int channels = std::atoi(argv[3]);
    const long frames = std::atol(argv[4]);
    const double hz = std::atof(argv[5]);
    const double amplitude = std::atof(argv[6]);
    if (rate <= 0 || channels <= 0 || frames < 0)
    {
        std::fprintf(stderr, "oggtone: bad format\n");
        return 1;
    }
    uint32_t noise = 1;
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] =
                static_cast<float>(amplitude * (tune ? Tune(i, c, rate, hz, noise)
                                                     : std::sin(2 * std::numbers::pi * hz * i / rate)));
    try
    {
        const std::string bytes =
            musicgen::OggEncoder::Encode(samples, channels, static_cast<int>(rate), 0.4f);
        std::FILE* out = std::fopen(argv[1], "wb");
        const bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if ((out && std::fclose(out) != 0) || !ok)
        {
            std::fprintf(stderr, "oggtone: cannot write %s\n", argv[1]);
            return 1;
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "oggtone: %s\n", e.what());
        return 1;
    }
    return 0;
}
