#pragma once

#include "platform/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio
{

// Where the mixer's output goes. The device pulls from the mixer on its own thread.
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    // The name of the driver playing the output.
    virtual std::string driver() const = 0;
};

// The desktop's sound card through SDL (or SDL's dummy and disk drivers when set). SDL's audio
// thread wakes once a buffer even for silence: music, which needs no short latency, plays through
// a device with a long buffer, sounds through a second one with a short buffer; where the driver
// opens only one device, that one mixes both on the short buffer while sounds play. A device is
// closed once its part has been silent for a while and opened again when a sound or a stream
// starts; a thread of its own keeps them, asleep on a condition while nothing changes.
class SdlAudioDevice final : public AudioDevice
{
public:
    static constexpr uint16_t kSoundFrames = 2048;
    static constexpr uint16_t kMusicFrames = 8192;

    // Null when no audio device can be opened.
    static std::unique_ptr<SdlAudioDevice> open(std::shared_ptr<Mixer> mixer, uint32_t idle_close_ms = 2000);
    ~SdlAudioDevice() override;

    std::string driver() const override;
    // Whether an SDL device is open and pulling from the mixer.
    bool pulling() const;

    // An open SDL device: its buffer and what it mixes.
    struct Output
    {
        uint16_t frames = 0;
        Mixer::Parts parts{};
        bool operator==(const Output&) const = default;
    };
    // The open devices, the short buffer's first.
    std::vector<Output> outputs() const;

    struct Keeper;

private:
    explicit SdlAudioDevice(std::unique_ptr<Keeper> keeper);

    std::unique_ptr<Keeper> keeper_;
};

// A device without a thread: the caller pulls the output (tests and benchmarks).
class PulledAudioDevice final : public AudioDevice
{
public:
    explicit PulledAudioDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

    std::string driver() const override { return "pulled"; }
    // The next frames of interleaved stereo output.
    std::vector<int16_t> pull(uint32_t frames);

private:
    std::shared_ptr<Mixer> mixer_;
};

} // namespace platform::audio
