/*
 * Checks the mixer by comparing its output, sample by sample, with values worked out by hand or by
 * a reference formula. Most tests open a pulled system, whose sounds move on as the test pulls
 * frames, so exact samples and positions can be asserted. Some call Mixer::mix() directly with a
 * buffer of their own. The tests on an SDL device share the mixer with the device's thread, so
 * they poll for a state with a five-second limit instead of expecting it at once. Output is
 * interleaved stereo: frame k is at out[2 * k] and out[2 * k + 1].
 */
#include "../ScratchFolder.h"
#include "platform/audio/AudioResult.h"
#include "platform/audio/SoundSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::audio;

namespace
{

// A 16-bit mono tone of the given length in frames.
PcmData tone16(uint32_t frames, double cyclesPerFrame, double amplitude)
{
    PcmData data(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
    {
        const auto s = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * cyclesPerFrame * i)));
        // The low byte goes first, the order sample16() reads back: -2 is 0xFFFE and is stored as
        // FE FF.
        data[2 * i] = static_cast<uint8_t>(s & 0xFF);
        data[2 * i + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
    }
    return data;
}

// Reads one mono frame back. The two bytes are joined as an int, so FE FF first gives 65534, and
// the cast to 16 bits turns that into -2.
int16_t sample16(const PcmData& data, uint32_t frame)
{
    return static_cast<int16_t>(data[2 * frame] | (data[2 * frame + 1] << 8));
}

// The cast is not checked at run time, so pass only a system made by open_pulled(); one made by
// open_sdl() has another kind of device.
PulledAudioDevice& pulled(SoundSystem& system)
{
    return static_cast<PulledAudioDevice&>(system.device());
}

} // namespace

TEST(Mixer, ToneAtVolumePanAndRateMatchesTheReference)
{
    auto system = SoundSystem::open_pulled();
    const PcmData data = tone16(4000, 0.01, 20000);
    auto buffer = system->create_buffer({1, 22050, 16}, data);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->set_volume(-600), result::ok);
    ASSERT_EQ(buffer->set_pan(1000), result::ok);
    ASSERT_EQ(buffer->set_frequency(30000), result::ok);
    ASSERT_EQ(buffer->play(false), result::ok);
    const auto out = pulled(*system).pull(2000);

    // Volume and pan count hundredths of a decibel, hence the division by 2000: -600 is a gain of
    // about 0.501. A pan of 1000 leaves the right side alone and lowers the left by 10 dB more, to
    // about 0.158.
    const double gain = std::pow(10.0, -600 / 2000.0);
    const double right = gain;
    const double left = gain * std::pow(10.0, -1000 / 2000.0);
    for (uint32_t k = 0; k < 2000; ++k)
    {
        // The reference is linear interpolation at the frequency set above, not the format's
        // 22050. Output frame 3 falls on source position 2.04, so it is 0.96 of sample 2 plus 0.04
        // of sample 3. The last frame needs sample 1360, well inside the 4000 made.
        const double p = k * 30000.0 / 44100.0;
        const auto i = static_cast<uint32_t>(p);
        const double s = sample16(data, i) + (sample16(data, i + 1) - sample16(data, i)) * (p - i);
        // One step of tolerance leaves room for rounding to whole samples.
        ASSERT_NEAR(out[2 * k], s * left, 1.0) << k;
        ASSERT_NEAR(out[2 * k + 1], s * right, 1.0) << k;
    }
}

TEST(Mixer, EightBitStereoAtTheOutputRateIsCopiedExactly)
{
    auto system = SoundSystem::open_pulled();
    PcmData data = {0x80, 0x00, 0xFF, 0x81, 0x40, 0xC0};
    auto buffer = system->create_buffer({2, 44100, 8}, data);
    ASSERT_EQ(buffer->play(false), result::ok);
    const auto out = pulled(*system).pull(4);
    // Eight-bit samples are unsigned with 0x80 as silence, so each becomes (byte - 128) * 256:
    // 0x00 gives -32768 and 0x40 gives -64 * 256. The data holds three stereo frames; the fourth
    // frame pulled is silence, and by then the buffer has stopped by itself.
    const std::vector<int16_t> expected = {0, -32768, 127 * 256, 256, -64 * 256, 64 * 256, 0, 0};
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(buffer->is_playing());
}

TEST(Mixer, OneShotEndsAndLoopingWraps)
{
    auto system = SoundSystem::open_pulled();
    PcmData data = {0x10, 0x00, 0x20, 0x00, 0x30, 0x00};
    auto once = system->create_buffer({1, 44100, 16}, data);
    // The duplicate plays the same samples with its own pan, loop flag and position. Panned fully
    // to opposite sides, each of the two can be read alone from one output channel.
    auto loop = once->duplicate();
    loop->set_pan(kPanRight);
    once->set_pan(kPanLeft);
    once->play(false);
    loop->play(true);
    const auto out = pulled(*system).pull(7);
    const std::vector<int16_t> left = {0x10, 0x20, 0x30, 0, 0, 0, 0};
    const std::vector<int16_t> right = {0x10, 0x20, 0x30, 0x10, 0x20, 0x30, 0x10};
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_EQ(out[2 * k], left[k]) << k;
        EXPECT_EQ(out[2 * k + 1], right[k]) << k;
    }
    EXPECT_FALSE(once->is_playing());
    EXPECT_TRUE(loop->is_playing());
    // Positions are in bytes. Seven frames into a three-frame loop is frame 1, which starts at
    // byte 2.
    EXPECT_EQ(loop->position(), 2u);
}

TEST(Mixer, MasterVolumeScalesAndTheSumClamps)
{
    auto system = SoundSystem::open_pulled();
    PcmData loud = {0x00, 0x60}; // 24576
    auto a = system->create_buffer({1, 44100, 16}, loud);
    auto b = a->duplicate();
    // The sound is a single frame, so it has to loop to be heard in each of the pulls below.
    a->play(true);
    b->play(true);
    // The two voices add up to 49152, which must clamp to 32767 and not wrap round to a negative
    // sample.
    EXPECT_EQ(pulled(*system).pull(1), (std::vector<int16_t>{32767, 32767}));
    system->set_master_volume(32767);
    const auto half = pulled(*system).pull(1);
    // The master volume acts on the sum before the clamp: half of 49152 is 24576, while half of
    // the clamped 32767 would be only about 16383.
    EXPECT_NEAR(half[0], 24576, 1);
    system->set_master_volume(0);
    EXPECT_EQ(pulled(*system).pull(1), (std::vector<int16_t>{0, 0}));
}

TEST(Mixer, StopRewindAndReplay)
{
    auto system = SoundSystem::open_pulled();
    PcmData data = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
    auto buffer = system->create_buffer({1, 44100, 16}, data);
    buffer->play(false);
    pulled(*system).pull(2);
    buffer->stop();
    EXPECT_FALSE(buffer->is_playing());
    // Stopping keeps the position: two frames of two bytes were pulled, so it stands at byte 4
    // until the test rewinds it.
    EXPECT_EQ(buffer->position(), 4u);
    EXPECT_EQ(pulled(*system).pull(1)[0], 0);
    buffer->set_position(0);
    buffer->play(false);
    EXPECT_EQ(pulled(*system).pull(1)[0], 1);
}

TEST(Mixer, RefusesOutOfRangeSettingsAndKeepsTheOldOnes)
{
    auto system = SoundSystem::open_pulled();
    auto buffer = system->create_buffer({1, 22050, 16}, PcmData(4));
    struct Case
    {
        // The lambdas capture nothing, so they convert to plain function pointers and one table
        // can hold calls to different setters.
        const char* what;
        int32_t (*call)(SoundBuffer&);
    };
    // Each value is one step past a limit, so a range check that is off by one shows up here.
    const Case cases[] = {
        {"volume above 0", [](SoundBuffer& b) { return b.set_volume(1); }},
        {"volume below silence", [](SoundBuffer& b) { return b.set_volume(-10001); }},
        {"pan past right", [](SoundBuffer& b) { return b.set_pan(10001); }},
        {"pan past left", [](SoundBuffer& b) { return b.set_pan(-10001); }},
        {"frequency below 100", [](SoundBuffer& b) { return b.set_frequency(99); }},
        {"frequency above 100000", [](SoundBuffer& b) { return b.set_frequency(100001); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(*buffer), result::invalid_param) << c.what;
    // A refused call must leave the setting untouched. No setter has succeeded on this buffer, so
    // volume and pan are still 0 and the frequency is the format's own.
    EXPECT_EQ(buffer->volume(), 0);
    EXPECT_EQ(buffer->pan(), 0);
    EXPECT_EQ(buffer->frequency(), 22050u);
}

TEST(Mixer, RefusesUnplayableBuffers)
{
    auto system = SoundSystem::open_pulled();
    // The first three sizes are whole frames of their format, so the format alone is at fault:
    // three channels, 24 bits, and 50 Hz, which is under the lowest frequency of 100. The last has
    // a good format, but 6 bytes do not divide into 4-byte stereo frames.
    EXPECT_FALSE(system->create_buffer({3, 22050, 16}, PcmData(6)));
    EXPECT_FALSE(system->create_buffer({1, 22050, 24}, PcmData(6)));
    EXPECT_FALSE(system->create_buffer({1, 50, 16}, PcmData(2)));
    EXPECT_FALSE(system->create_buffer({2, 22050, 16}, PcmData(6))) << "not whole frames";
}

TEST(Mixer, RunsOutOfVoicesAndGetsThemBackWhenBuffersGo)
{
    auto system = SoundSystem::open_pulled();
    // This buffer is never played. All kMaxVoices duplicates still find a voice beside it, so a
    // voice is taken by playing and not by creating a buffer.
    auto source = system->create_buffer({1, 44100, 16}, PcmData(2));
    std::vector<std::unique_ptr<SoundBuffer>> playing;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
    {
        playing.push_back(source->duplicate());
        // Looping keeps every voice taken; nothing ends by itself before the extra buffer asks for
        // one.
        ASSERT_EQ(playing.back()->play(true), result::ok);
    }
    auto extra = source->duplicate();
    EXPECT_EQ(extra->play(false), result::allocated);
    // Destroying a playing buffer gives its voice back, and the buffer refused a moment ago can
    // then play without being made again.
    playing.pop_back();
    EXPECT_EQ(extra->play(false), result::ok);
}

TEST(Mixer, SdlDeviceMixesOnItsOwnThreadAndReleasesVoicesSafely)
{
    // The driver is picked when the device opens, so the variable has to be set first. The dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto system = SoundSystem::open_sdl();
    ASSERT_TRUE(system) << "the dummy driver always opens";
    EXPECT_EQ(system->device().driver(), "dummy");
    auto source = system->create_buffer({1, 22050, 16}, tone16(22050, 0.01, 1000));
    const auto start = std::chrono::steady_clock::now();
    while (system->mixer().mix_count() < 3 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    {
        // Voices come and go while the device mixes them.
        auto copy = source->duplicate();
        // The copy is still looping when it goes out of scope at the end of the pass, so its voice
        // is released while the device's thread may be mixing.
        copy->play(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The loop also ends at its time limit, so the count is checked again to tell success from a
    // device that never mixed.
    EXPECT_GE(system->mixer().mix_count(), 3u);
}

// Waits up to five seconds for the condition.
template <class Condition> bool sdl_device_soon(Condition condition)
{
    const auto start = std::chrono::steady_clock::now();
    // The condition is tested before the clock, so one that already holds returns without
    // sleeping, and one that never holds gives false instead of hanging the test.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(Mixer, SdlDeviceStopsPullingWhileSilentAndStartsAgainForASoundOrAStream)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = std::make_shared<Mixer>();
    auto device = SdlAudioDevice::open(mixer, 50);
    ASSERT_TRUE(device);
    ASSERT_TRUE(sdl_device_soon([&] { return !device->pulling(); })) << "silence closes the device";
    // Taken once the device has stopped pulling, so a count that still moves during the sleep
    // means that something mixes without need.
    const uint64_t still = mixer->mix_count();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(mixer->mix_count(), still) << "nothing mixes while closed";

    auto data = std::make_shared<const PcmData>(tone16(44100, 0.01, 1000));
    const int voice = mixer->acquire_voice(data, {1, 44100, 16});
    mixer->play(voice, true);
    // Asking for three more mixes shows that the device keeps running, not just that it mixed once
    // on opening.
    ASSERT_TRUE(sdl_device_soon([&] { return mixer->mix_count() > still + 2; })) << "a sound opens it again";
    EXPECT_TRUE(device->pulling());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(device->pulling()) << "a looping sound keeps it open";

    mixer->stop(voice);
    ASSERT_TRUE(sdl_device_soon([&] { return !device->pulling(); }));
    const uint64_t before = mixer->mix_count();
    // A stream of zeros that always fills the request never runs dry. The device must therefore
    // open because a stream is attached, not because there is something to hear.
    class Quiet final : public StreamSource
    {
    public:
        uint32_t read(int16_t* out, uint32_t frames) override
        {
            std::fill_n(out, 2 * frames, int16_t{0});
            return frames;
        }
    };
    const int stream = mixer->attach_stream(std::make_shared<Quiet>());
    EXPECT_TRUE(sdl_device_soon([&] { return mixer->mix_count() > before + 2; }))
        << "a stream opens it again";
    mixer->detach_stream(stream);
    mixer->release_voice(voice);
}

// Music plays on a long buffer, sounds on a short one: through two devices where the driver opens
// two (disk), else through the one, on the short buffer while sounds play (dummy).
TEST(Mixer, SdlDeviceGivesMusicALongBufferAndSoundsAShortOne)
{
    using Output = SdlAudioDevice::Output;
    const Output music{SdlAudioDevice::kMusicFrames, Mixer::kStreams};
    const Output sounds{SdlAudioDevice::kSoundFrames, Mixer::kVoices};
    // With a single device everything shares the short buffer, since a long one would delay the
    // sounds.
    const Output both{SdlAudioDevice::kSoundFrames, Mixer::kAllParts};
    struct Case
    {
        const char* driver;
        std::vector<Output> while_sounds_play;
    };
    // The lists are compared in order, so with two devices the one for sounds comes first.
    const Case cases[] = {{"disk", {sounds, music}}, {"dummy", {both}}};
    ScratchFolder folder;
    // The disk driver writes the sound to a file. Putting it in the scratch folder gets it removed
    // at the end, and the folder outlives each device of the loop.
    setenv("SDL_DISKAUDIOFILE", folder.path("out.raw").c_str(), 1);
    class Quiet final : public StreamSource
    {
    public:
        uint32_t read(int16_t* out, uint32_t frames) override
        {
            std::fill_n(out, 2 * frames, int16_t{0});
            return frames;
        }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        auto mixer = std::make_shared<Mixer>();
        auto device = SdlAudioDevice::open(mixer, 100);
        ASSERT_TRUE(device);
        ASSERT_EQ(device->driver(), c.driver);
        // Devices open and close some time after the mixer's state changes, so the list of outputs
        // is polled, never compared just once.
        const auto soon = [&](const std::vector<Output>& expected)
        { return sdl_device_soon([&] { return device->outputs() == expected; }); };

        const int stream = mixer->attach_stream(std::make_shared<Quiet>());
        EXPECT_TRUE(soon({music})) << "music alone: the long buffer";
        auto data = std::make_shared<const PcmData>(tone16(44100, 0.01, 1000));
        const int voice = mixer->acquire_voice(data, {1, 44100, 16});
        mixer->play(voice, true);
        EXPECT_TRUE(soon(c.while_sounds_play)) << "a sound starts";
        const uint64_t mixes = mixer->mix_count();
        EXPECT_TRUE(sdl_device_soon([&] { return mixer->mix_count() > mixes + 2; }));
        EXPECT_TRUE(mixer->is_playing(voice)) << "the looping sound is mixed and goes on";

        mixer->stop(voice);
        EXPECT_TRUE(soon({music})) << "the sounds' silence gives the music its long buffer back";
        // Without looping, the one-second tone ends by itself, so this covers the way back to the
        // long buffer without a call to stop().
        mixer->play(voice, false);
        EXPECT_TRUE(soon(c.while_sounds_play)) << "a second sound";
        ASSERT_TRUE(sdl_device_soon([&] { return !mixer->is_playing(voice); })) << "a one-shot ends";
        EXPECT_TRUE(soon({music}));
        mixer->detach_stream(stream);
        EXPECT_TRUE(soon({})) << "silence closes every device";
        mixer->release_voice(voice);
    }
    unsetenv("SDL_DISKAUDIOFILE");
}

namespace
{

// Writes a constant for a given number of frames, then nothing; can be made to take processor
// time.
class ConstantStream final : public StreamSource
{
public:
    ConstantStream(int16_t value, uint32_t frames) : value_(value), left_(frames) {}
    uint32_t read(int16_t* out, uint32_t frames) override
    {
        const std::clock_t start = std::clock();
        // std::clock() counts processor time, which sleeping would hardly advance, so the wait has
        // to spin. With delay_ms at 0 the loop is skipped.
        while (delay_ms && std::clock() - start < delay_ms * CLOCKS_PER_SEC / 1000)
        {
        }
        // A request larger than what is left gets a short count, and later ones get 0; this is how
        // the stream tells the mixer that it has run dry.
        const uint32_t count = std::min(frames, left_);
        std::fill_n(out, 2 * count, value_);
        left_ -= count;
        return count;
    }
    // Public, so that a test can slow the stream down between two mixes.
    int delay_ms = 0;

private:
    int16_t value_;
    uint32_t left_;
};

} // namespace

TEST(Mixer, StreamsAddAtTheirGainUntilTheyRunDryOrAreDetached)
{
    auto system = SoundSystem::open_pulled();
    Mixer& mixer = system->mixer();
    const int a = mixer.attach_stream(std::make_shared<ConstantStream>(1000, 700));
    const int b = mixer.attach_stream(std::make_shared<ConstantStream>(-400, 100000));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    mixer.set_stream_gain(b, 0.5f);
    auto out = pulled(*system).pull(1024);
    // 1000 + -400 * 0.5 = 800, already in the first frame: a gain set before a stream's first mix
    // applies at once, without the ramp that a later change gets.
    EXPECT_EQ(out[0], 800);
    // The right sample of frame 699, the last of the 700 frames the first stream had.
    EXPECT_EQ(out[2 * 699 + 1], 800);
    EXPECT_EQ(out[2 * 700], -200) << "the first stream wrote no more: the rest of it is silent";
    mixer.detach_stream(b);
    out = pulled(*system).pull(16);
    EXPECT_EQ(out[0], 0);

    for (int i = 0; i < Mixer::kMaxStreams; ++i)
        mixer.attach_stream(std::make_shared<ConstantStream>(1, 1));
    // No mix runs while the slots are filled, so none of these one-frame streams has run dry
    // before the last one asks.
    EXPECT_EQ(mixer.attach_stream(std::make_shared<ConstantStream>(1, 1)), -1) << "every slot taken";
}

TEST(Mixer, AMixSlowerThanItsSoundCountsAsLate)
{
    Mixer mixer;
    auto slow = std::make_shared<ConstantStream>(1, 1000000);
    mixer.attach_stream(slow);
    std::vector<int16_t> out(2 * 441);
    mixer.mix(out.data(), 441); // 10 ms of sound
    EXPECT_EQ(mixer.late_mixes(), 0u);
    // 30 ms of work for 10 ms of sound. The mix before it, with no delay, shows that a quick one
    // is not counted.
    slow->delay_ms = 30;
    mixer.mix(out.data(), 441);
    EXPECT_EQ(mixer.late_mixes(), 1u);
}

TEST(Mixer, AMixOfSomePartsLeavesTheOthersAlone)
{
    struct Case
    {
        Mixer::Parts parts;
        int16_t first;
        bool voice_moves;
    };
    // The voice writes 1000 at full gain, the stream 300.
    const Case cases[] = {
        {Mixer::kAllParts, 1300, true}, {Mixer::kVoices, 1000, true}, {Mixer::kStreams, 300, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.parts));
        // Each case gets a new mixer, so its voice starts at position 0 and its stream is full.
        Mixer mixer;
        PcmData pcm(2 * 1000);
        for (uint32_t i = 0; i < 1000; ++i)
        {
            pcm[2 * i] = 1000 & 0xFF;
            pcm[2 * i + 1] = 1000 >> 8;
        }
        const int voice =
            mixer.acquire_voice(std::make_shared<const PcmData>(std::move(pcm)), {1, 44100, 16});
        mixer.play(voice, false);
        mixer.attach_stream(std::make_shared<ConstantStream>(300, 100000));
        // Both parts have something to play before the mix, so a part missing from the output was
        // left out by choice.
        EXPECT_TRUE(mixer.busy(Mixer::kVoices));
        EXPECT_TRUE(mixer.busy(Mixer::kStreams));
        std::vector<int16_t> out(2 * 100);
        mixer.mix(out.data(), 100, c.parts);
        EXPECT_EQ(out[0], c.first);
        // 100 frames of two bytes move the voice to byte 200. A mix of the streams alone must not
        // move it, or the sound would skip ahead unheard.
        EXPECT_EQ(mixer.position(voice), c.voice_moves ? 200u : 0u);
    }
}

TEST(Mixer, AStreamGainChangeRampsAcrossTheNextMix)
{
    Mixer mixer;
    const int stream = mixer.attach_stream(std::make_shared<ConstantStream>(1000, 100000));
    std::vector<int16_t> out(2 * 100);
    mixer.mix(out.data(), 100);
    EXPECT_EQ(out[198], 1000);
    mixer.set_stream_gain(stream, 0.0f);
    mixer.mix(out.data(), 100);
    // The gain falls in equal steps and reaches its target on the last frame: of 100 frames, frame
    // 0 gets 0.99, frame 49 (out[98]) gets 0.50 and frame 99 gets 0.
    EXPECT_EQ(out[0], 990) << "a step of a fade spreads over the buffer";
    EXPECT_EQ(out[98], 500);
    EXPECT_EQ(out[199], 0);
    // Read backwards the samples never fall, so forwards they never rise: the fade has no jump
    // back up that could be heard as a click.
    EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend()));
    mixer.mix(out.data(), 100);
    EXPECT_EQ(out[0], 0) << "then it holds";
}
