// Writes a sine tone as an Ogg Vorbis file: oggtone <out.ogg> <rate> <channels> <frames> <hz> <amplitude
// 0..1>
#include "OggEncoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numbers>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 7)
    {
        std::fprintf(stderr, "usage: oggtone <out.ogg> <rate> <channels> <frames> <hz> <amplitude>\n");
        return 2;
    }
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
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] =
                static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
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
