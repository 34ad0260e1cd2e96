// Decoding one minute of Ogg Vorbis music: our integer decoder beside libvorbisfile, on the same
// file in the same run. libvorbisfile runs in a helper process (bench_music_vorbisfile), since
// it exports the same function names as the integer decoder; both sides time the same work
// (open from memory, decode to 16-bit stereo in 1024-frame reads) with the same clock: the
// process's processor time, so that a busy machine does not count against either side.
// Counter "core_pct": the share of one core that decoding takes while the minute plays in
// real time. BM_OurPlayback adds what playing costs on top: rate conversion and mixing.
#include "platform/audio/Mixer.h"
#include "zest/music/MixerMusicBackend.h"
#include "zest/music/OggMusicDecoder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr double kMusicSeconds = 60;

std::vector<uint8_t> Music()
{
    std::ifstream in(SUNVALE_BENCH_MUSIC_OGG, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Report(benchmark::State& state, double seconds)
{
    state.counters["core_pct"] = benchmark::Counter(seconds / kMusicSeconds * 100 / state.iterations());
}

void BM_OurIntegerDecoder(benchmark::State& state)
{
    const std::vector<uint8_t> music = Music();
    std::vector<int16_t> out(1024 * 2);
    double total = 0;
    for (auto _ : state)
    {
        std::vector<uint8_t> bytes = music;
        const std::clock_t start = std::clock();
        Zest::OggMusicDecoder decoder(std::move(bytes), "music.ogg");
        long frames = 0;
        while (const uint32_t got = decoder.Read(out.data(), 1024))
            frames += got;
        const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        benchmark::DoNotOptimize(frames);
        state.SetIterationTime(took);
        total += took;
    }
    Report(state, total);
}
BENCHMARK(BM_OurIntegerDecoder)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Libvorbisfile(benchmark::State& state)
{
    const std::string result = std::string(SUNVALE_BENCH_MUSIC_OGG) + ".result";
    const std::string command = std::string("\"") + SUNVALE_BENCH_VORBISFILE + "\" \"" +
                                SUNVALE_BENCH_MUSIC_OGG + "\" \"" + result + "\"";
    double total = 0;
    for (auto _ : state)
    {
        double seconds = 0;
        long frames = 0;
        std::FILE* file = nullptr;
        if (std::system(command.c_str()) != 0 || !(file = std::fopen(result.c_str(), "r")) ||
            std::fscanf(file, "%lf %ld", &seconds, &frames) != 2)
        {
            if (file)
                std::fclose(file);
            state.SkipWithError("the libvorbisfile helper failed");
            break;
        }
        std::fclose(file);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total);
}
BENCHMARK(BM_Libvorbisfile)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole road of one playing song: decode, convert to the output and mix, in mixes of the
// argument's frames (the music device pulls 8,192 at a time, the sound device 2,048).
void BM_OurPlayback(benchmark::State& state)
{
    const std::vector<uint8_t> music = Music();
    const auto frames = static_cast<uint32_t>(state.range(0));
    std::vector<int16_t> out(frames * 2);
    double total = 0;
    for (auto _ : state)
    {
        auto mixer = std::make_shared<platform::audio::Mixer>();
        Zest::MixerMusicBackend backend(mixer);
        const std::clock_t start = std::clock();
        const Zest::MusicHandle song = backend.CreateStream(music, "music.ogg");
        backend.Play(song, true);
        while (backend.State(song) == Zest::MusicState::Playing)
            mixer->mix(out.data(), frames);
        const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        state.SetIterationTime(took);
        total += took;
    }
    Report(state, total);
}
BENCHMARK(BM_OurPlayback)->Arg(1024)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
