// Mixing 32 sound effects into 44.1 kHz stereo: our mixer beside SDL2_mixer in the same run.
// Both mix the same 16-bit stereo sounds at the output rate with per-voice volume and pan;
// ours also runs with every voice pitched (resampled), which SDL2_mixer cannot do.
// Counter "audio_x": seconds of audio mixed per second of CPU; the share of one core that
// real-time playback costs is 100 / audio_x percent.
#include "platform/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int kVoices = 32;
constexpr uint32_t kFrames = 1024;
constexpr uint32_t kSoundFrames = 44100;

std::vector<uint8_t> StereoTone(int index)
{
    std::vector<uint8_t> data(kSoundFrames * 4);
    for (uint32_t i = 0; i < kSoundFrames; ++i)
    {
        const auto s = static_cast<int16_t>(8000 * std::sin(0.01 * (index + 1) * i));
        for (int c = 0; c < 2; ++c)
        {
            data[4 * i + 2 * c] = static_cast<uint8_t>(s & 0xFF);
            data[4 * i + 2 * c + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
        }
    }
    return data;
}

void Report(benchmark::State& state)
{
    state.counters["audio_x"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrames / 44100.0, benchmark::Counter::kIsRate);
    state.counters["voices"] = kVoices;
}

void OurMixer(benchmark::State& state, bool pitched)
{
    platform::audio::Mixer mixer;
    for (int v = 0; v < kVoices; ++v)
    {
        auto data = std::make_shared<const platform::audio::PcmData>(StereoTone(v));
        const int voice = mixer.acquire_voice(data, {2, 44100, 16});
        mixer.set_gains(voice, 0.5f + 0.01f * v, 0.7f - 0.01f * v);
        if (pitched)
            mixer.set_frequency(voice, 46722);
        mixer.play(voice, true);
    }
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state)
    {
        mixer.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

void BM_OurMixer(benchmark::State& state)
{
    OurMixer(state, false);
}

void BM_OurMixerPitched(benchmark::State& state)
{
    OurMixer(state, true);
}

// SDL2_mixer mixes from the audio callback it hands to SDL; the stand-in below keeps that
// callback so that the benchmark can call it directly, without a device thread.
SDL_AudioCallback gCallback = nullptr;
void* gUserdata = nullptr;

} // namespace

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int)
{
    gCallback = desired->callback;
    gUserdata = desired->userdata;
    if (obtained)
        *obtained = *desired;
    return 2;
}

namespace
{

void BM_SdlMixer(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kFrames) != 0 || !gCallback)
    {
        state.SkipWithError("SDL2_mixer did not open");
        return;
    }
    Mix_AllocateChannels(kVoices);
    std::vector<std::vector<uint8_t>> sounds;
    std::vector<Mix_Chunk*> chunks;
    for (int v = 0; v < kVoices; ++v)
    {
        sounds.push_back(StereoTone(v));
        chunks.push_back(Mix_QuickLoad_RAW(sounds.back().data(), static_cast<Uint32>(sounds.back().size())));
        Mix_Volume(v, 64 + v);
        Mix_SetPanning(v, static_cast<Uint8>(128 + v), static_cast<Uint8>(180 - v));
        Mix_PlayChannel(v, chunks.back(), -1);
    }
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state)
    {
        gCallback(gUserdata, reinterpret_cast<Uint8*>(out.data()), static_cast<int>(out.size() * 2));
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_Quit();
}

} // namespace

BENCHMARK(BM_OurMixer);
BENCHMARK(BM_OurMixerPitched);
BENCHMARK(BM_SdlMixer);
