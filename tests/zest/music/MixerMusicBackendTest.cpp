/*
 * Plays songs through the music backend on a sound device that renders just the frames a test
 * pulls, so results depend on sample counts and not on time. The fixture owns the sound system and
 * a backend built on its shared mixer. A test loads a song, starts it with Play, pulls interleaved
 * stereo 16-bit blocks and compares them with the source samples, a level or a length. Broken
 * input is checked through the zero handle and LastError.
 */
#include "zest/music/MixerMusicBackend.h"

#include "MusicTestFiles.h"
#include "platform/ScratchFolder.h"
#include "platform/audio/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numeric>

namespace
{

using Zest::MusicState;

std::vector<uint8_t> Fixture(const std::string& name)
{
    const std::string bytes = ScratchFolder::read(std::string(SUNVALE_SOUND_FIXTURES) + "/" + name);
    return {bytes.begin(), bytes.end()};
}

class MixerMusicTest : public testing::Test
{
protected:
    // The backend is built from the system's mixer, so system must stay declared before backend:
    // it is then constructed first and destroyed last.
    MixerMusicTest() : system(platform::audio::SoundSystem::open_pulled()), backend(system->shared_mixer()) {}

    std::vector<int16_t> Pull(uint32_t frames)
    {
        // The cast is unchecked; it relies on the constructor having opened the system with
        // open_pulled.
        return static_cast<platform::audio::PulledAudioDevice&>(system->device()).pull(frames);
    }
    // Output frames up to the last one that sounds, pulled until the song stops.
    uint32_t PlayedLength(Zest::MusicHandle song, std::vector<int16_t>* all = nullptr)
    {
        std::vector<int16_t> out;
        // The size limit is 30 seconds of stereo at 44,100 Hz, 2,646,000 samples, so a song that
        // never stops fails its length check and does not hang the test.
        while (backend.State(song) == MusicState::Playing && out.size() < 44100u * 2 * 30)
        {
            const auto block = Pull(1024);
            out.insert(out.end(), block.begin(), block.end());
        }
        uint32_t last = 0;
        // Samples are interleaved, so index i belongs to frame i / 2. A last sound at index 44,099
        // gives 22,049 + 1 = 22,050 frames; pure silence gives 0.
        for (uint32_t i = 0; i < out.size(); ++i)
            if (out[i] != 0)
                last = i / 2 + 1;
        if (all)
            *all = std::move(out);
        return last;
    }
    // Root mean square of one channel over frames from up to, but not including, to. The range
    // must not be empty, since its length is the divisor, and out must hold at least 2 * to
    // samples.
    static double Rms(const std::vector<int16_t>& out, uint32_t from, uint32_t to, int channel)
    {
        double sum = 0;
        for (uint32_t k = from; k < to; ++k)
            sum += double(out[2 * k + channel]) * out[2 * k + channel];
        return std::sqrt(sum / (to - from));
    }

    std::unique_ptr<platform::audio::SoundSystem> system;
    Zest::MixerMusicBackend backend;
};

TEST_F(MixerMusicTest, OggAndMp3StreamsPlayTheirLengthAtTheirLevel)
{
    const struct
    {
        const char* file;
        uint32_t frames; // at the output rate
        uint32_t slack;
        double amplitude;
    } cases[] = {
        // 11,025 frames at 22,050 Hz: twice as many at the output rate.
        {"tone_mono.ogg", 22050, 4, 0.5},
        {"tone_stereo.ogg", 4410, 2, 0.25},
        {"tone_stereo.mp3", 44100, 1152, 0.5},
    };
    for (const auto& c : cases)
    {
        const Zest::MusicHandle song = backend.CreateStream(Fixture(c.file), c.file);
        ASSERT_NE(song, 0u) << backend.LastError();
        backend.Play(song, true);
        std::vector<int16_t> out;
        const uint32_t length = PlayedLength(song, &out);
        EXPECT_NEAR(length, c.frames, c.slack) << c.file;
        // A sine of peak A has an RMS of A / sqrt(2): amplitude 0.5 gives about 11,585. The first
        // and last tenth are left out below, so that the edges of the tone do not pull the level
        // down.
        const double expected = c.amplitude * 32767 / std::sqrt(2.0);
        for (const int channel : {0, 1})
            EXPECT_NEAR(Rms(out, c.frames / 10, c.frames * 9 / 10, channel), expected, expected * 0.05)
                << c.file;
        backend.Free(song);
    }
}

TEST_F(MixerMusicTest, AModulePlaysOnePassUnlessItLoops)
{
    // The first row still takes the default six ticks of 20 ms before the speed drops to one.
    const double seconds = (6 + 63) * 0.02;
    Zest::MusicHandle song = backend.LoadModule(musictest::SquareModule(), "square.mod");
    ASSERT_NE(song, 0u) << backend.LastError();
    backend.SetLooping(song, false);
    backend.Play(song, true);
    std::vector<int16_t> out;
    const uint32_t length = PlayedLength(song, &out);
    // 69 ticks of 20 ms are 1.38 s, about 60,858 frames; the slack is one tick, 882 frames.
    EXPECT_NEAR(length, seconds * 44100, 0.02 * 44100);
    for (const int channel : {0, 1})
        EXPECT_GT(Rms(out, 4410, 44100, channel), 1500.0) << channel;

    // Modules loop unless told otherwise: a new one is still sounding after its pass.
    song = backend.LoadModule(musictest::SquareModule(), "square.mod");
    backend.Play(song, true);
    // Pulls 0.1 s beyond the end of the first pass, so the checks below fall in the second one.
    Pull(static_cast<uint32_t>(seconds * 44100) + 4410);
    EXPECT_EQ(backend.State(song), MusicState::Playing);
    EXPECT_GT(Rms(Pull(4410), 0, 4410, 0), 1500.0);
}

TEST_F(MixerMusicTest, WavStreamsPlayExactlyAtTheirVolumes)
{
    std::vector<int16_t> ramp(1000);
    // Runs from -500 to 499 in steps of one: each value occurs once, so a sample tells which frame
    // it came from.
    std::iota(ramp.begin(), ramp.end(), int16_t{-500});
    const Zest::MusicHandle song = backend.CreateStream(musictest::Wav(1, 44100, ramp), "ramp.wav");
    ASSERT_NE(song, 0u) << backend.LastError();
    backend.Play(song, true);
    auto out = Pull(100);
    for (uint32_t k = 0; k < 100; ++k)
        ASSERT_EQ(out[2 * k], ramp[k]) << k;

    backend.SetVolume(song, 0.5);
    backend.SetGlobalVolume(0.5);
    // The change ramps across the next mix, so that a fade's steps are not heard.
    out = Pull(100);
    // The two volumes multiply to 0.25. This block holds source frames 100 to 199, and its last
    // frame must have reached the new level: -301 * 0.25 is about -75.
    EXPECT_NEAR(out[2 * 99 + 1], ramp[199] * 0.25, 1.0);
    out = Pull(100);
    for (uint32_t k = 0; k < 100; ++k)
        ASSERT_NEAR(out[2 * k + 1], ramp[200 + k] * 0.25, 1.0) << k;
}

TEST_F(MixerMusicTest, StopPauseAndPositionsKeepTheirPlace)
{
    std::vector<int16_t> ramp(1000);
    // Starts at 1, so no source sample is zero and a zero in the output can only mean silence.
    // Frame k holds k + 1.
    std::iota(ramp.begin(), ramp.end(), int16_t{1});
    const Zest::MusicHandle song = backend.CreateStream(musictest::Wav(1, 44100, ramp), "ramp.wav");
    backend.Play(song, true);
    Pull(100);
    backend.Stop(song);
    EXPECT_EQ(Pull(10)[0], 0) << "stopped";
    // With false the song resumes at its kept place; with true, as further down, it starts over.
    // The ten frames pulled while it was stopped must not have moved that place.
    backend.Play(song, false);
    EXPECT_EQ(Pull(1)[0], ramp[100]) << "goes on from where it stopped";
    backend.Pause(song);
    EXPECT_EQ(backend.State(song), MusicState::Paused);
    EXPECT_EQ(Pull(10)[0], 0);
    backend.Play(song, false);
    EXPECT_EQ(Pull(1)[0], ramp[101]);
    backend.Play(song, true);
    EXPECT_EQ(Pull(1)[0], ramp[0]);

    // Byte 400 of 16-bit mono is frame 200.
    backend.SetPosition(song, 400);
    EXPECT_EQ(Pull(1)[0], ramp[200]);
    // A place 4 GiB further on does not wrap round to byte 400.
    backend.SetPosition(song, (uint64_t{1} << 32) + 400);
    // The song has 2,000 bytes of data, so a place beyond them ends it.
    EXPECT_EQ(backend.State(song), MusicState::Stopped);
    EXPECT_EQ(Pull(1)[0], 0);
    // A song that ended starts again when played.
    backend.Play(song, false);
    EXPECT_EQ(Pull(1)[0], ramp[0]);
}

TEST_F(MixerMusicTest, ASampleLoopsFromItsLoopStart)
{
    Zest::DecodedSound sound;
    sound.format = {1, 44100, 16};
    // Three levels mark the parts: an intro of 100 frames at 1000, a single 3000 at the loop
    // start, then 49 frames at 2000.
    std::vector<int16_t> samples(100, 1000);
    samples.resize(150, 2000);
    samples[100] = 3000;
    sound.data.resize(samples.size() * 2);
    std::memcpy(sound.data.data(), samples.data(), sound.data.size());
    const Zest::MusicHandle song = backend.CreateSample(std::move(sound), 100);
    backend.SetLooping(song, true);
    backend.Play(song, true);
    const auto out = Pull(300);
    EXPECT_EQ(out[2 * 99], 1000);
    EXPECT_EQ(out[2 * 100], 3000);
    EXPECT_EQ(out[2 * 150], 3000) << "the loop part again, not the intro";
    // 300 frames are the intro and four passes of the 50-frame loop, so frame 299 is source frame
    // 149, the last of the loop.
    EXPECT_EQ(out[2 * 299], 2000);
    EXPECT_EQ(backend.State(song), MusicState::Playing);
}

TEST_F(MixerMusicTest, BadFilesAreRefusedNamingTheFile)
{
    const std::string ogg = "OggS" + std::string(60, '\x01');
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    const std::string wav("RIFF\x40\0\0\0WAVEfmt ", 16);
    const struct
    {
        const char* name;
        std::string bytes;
        bool module;
    } cases[] = {
        {"bad.ogg", ogg, false},
        {"noise.mp3", std::string(3000, '\x55'), false},
        {"short.wav", wav, false},
        {"empty.mp3", "", false},
        {"bad.xm", "Extended Module: but nothing else", true},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        const Zest::MusicHandle song =
            c.module ? backend.LoadModule(bytes, c.name) : backend.CreateStream(bytes, c.name);
        EXPECT_EQ(song, 0u) << c.name;
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with the file name.
        EXPECT_EQ(backend.LastError().rfind(c.name, 0), 0u) << backend.LastError();
    }
}

TEST_F(MixerMusicTest, ADamagedFileIsReportedAsWhatItsNameSays)
{
    std::vector<uint8_t> ogg = Fixture("tone_stereo.ogg");
    std::fill_n(ogg.begin(), 64, uint8_t{0}); // the first page is lost
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* fault;
    } cases[] = {
        {"menu.ogg", ogg, "not an Ogg Vorbis stream"},
        {"cut.OGG", {'O', 'g', 'g'}, "not an Ogg Vorbis stream"},
        {"empty.ogg", {}, "not an Ogg Vorbis stream"},
        {"theme.wav", std::vector<uint8_t>(200, 0x20), "not a WAV file"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(backend.CreateStream(c.bytes, c.name), 0u) << c.name;
        EXPECT_EQ(backend.LastError().rfind(std::string(c.name) + ": " + c.fault, 0), 0u)
            << backend.LastError();
    }
    // The extension settles how a failure is worded, not whether the data is accepted.
    const Zest::MusicHandle song = backend.CreateStream(Fixture("tone_stereo.mp3"), "misnamed.ogg");
    EXPECT_NE(song, 0u) << "a sound stream under another extension still plays: " << backend.LastError();
    backend.Free(song);
}

} // namespace
