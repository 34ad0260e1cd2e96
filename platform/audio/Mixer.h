#pragma once

#include "platform/audio/PcmFormat.h"
#include "platform/audio/StreamSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio
{

using PcmData = std::vector<uint8_t>;

// Mixes up to kMaxVoices playing sounds and kMaxStreams streams into 44.1 kHz signed 16-bit
// stereo. Voices and streams are set up from the main thread; mix() runs on an audio thread,
// allocates nothing and holds the lock only while it copies the voices in and writes their
// positions back. Two devices may pull different parts (sounds on a short buffer, music on a long
// one); their mixes take turns.
class Mixer
{
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kMaxStreams = 16;

    // What a mix takes in, as bits.
    enum Parts : uint8_t
    {
        kVoices = 1,
        kStreams = 2,
        kAllParts = kVoices | kStreams,
    };

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // A voice over shared PCM data that must stay unchanged while the voice plays; -1 when
    // every voice is taken or the format is not playable.
    int acquire_voice(std::shared_ptr<const PcmData> data, const PcmFormat& format);
    void release_voice(int voice);

    // Linear gains per output channel.
    void set_gains(int voice, float left, float right);
    // The rate the voice's samples are read at, in Hz.
    void set_frequency(int voice, uint32_t hz);
    // Starts from the current position.
    void play(int voice, bool looping);
    void stop(int voice);
    // Position in bytes of the voice's data.
    void set_position(int voice, uint32_t byte);
    uint32_t position(int voice) const;
    bool is_playing(int voice) const;

    // A stream pulled from every mix until it is detached; -1 when every stream slot is taken.
    int attach_stream(std::shared_ptr<StreamSource> source);
    void detach_stream(int stream);
    // Linear gain of a stream.
    void set_stream_gain(int stream, float gain);

    // Output gain 0 (silent) to 65535 (unchanged).
    void set_master_volume(uint16_t value);
    uint16_t master_volume() const;

    // Whether a voice of the parts plays or a stream of them is attached: whether their mix can
    // make anything but silence.
    bool busy(Parts parts = kAllParts) const;
    // Called on the caller's thread, outside the lock, with the part that started whenever a
    // voice starts playing or a stream is attached: an output device that stopped pulling while
    // all was silent restarts.
    void set_wake_hook(std::function<void(Parts)> hook);

    // Fills frames of interleaved stereo output with the parts.
    void mix(int16_t* out, uint32_t frames, Parts parts = kAllParts);
    // Mixes completed so far.
    uint64_t mix_count() const;
    // Mixes whose processor time exceeded the length of the sound they made: mixing that cannot
    // keep up, so that a real device would run dry.
    uint64_t late_mixes() const;

    // One voice as the mixing loop sees it.
    struct Work
    {
        const uint8_t* bytes = nullptr;
        uint32_t frames = 0;
        uint8_t kind = 0; // bits 8 or 16, times mono or stereo
        bool looping = false;
        bool playing = false;
        float left = 1;
        float right = 1;
        uint64_t step = 0;     // source frames per output frame, 32.32 fixed point
        uint64_t position = 0; // source frame, 32.32 fixed point
        uint32_t serial = 0;   // changes when the main thread moves or stops the voice
    };

private:
    struct Voice
    {
        bool in_use = false;
        std::shared_ptr<const PcmData> data;
        PcmFormat format;
        Work work;
    };
    struct Stream
    {
        std::shared_ptr<StreamSource> source;
        float gain = 1;
        // The gain the last mix ended at: a mix ramps from it, so that a fade made of gain steps
        // stays smooth on a long buffer.
        float mixed_gain = 1;
        bool mixed = false;
    };
    struct Retired
    {
        std::shared_ptr<const PcmData> data;
        std::shared_ptr<StreamSource> source;
        uint64_t after_mix;
    };

    Voice* voice_at(int voice);
    const Voice* voice_at(int voice) const;
    void free_retired();
    void wake(Parts part) const;

    mutable std::mutex lock_;
    // Held through a whole mix, so that two devices' mixes never share the work arrays below.
    std::mutex mix_lock_;
    std::array<Voice, kMaxVoices> voices_;
    // The audio thread's copy; only mix() touches it.
    std::array<Work, kMaxVoices> snapshot_;
    std::array<Stream, kMaxStreams> streams_;
    std::array<float, 2 * 512> accumulator_;
    std::array<int16_t, 2 * 512> stream_block_;
    std::function<void(Parts)> wake_hook_;
    uint16_t master_ = 65535;
    bool mixing_ = false;
    uint64_t mix_count_ = 0;
    uint64_t late_mixes_ = 0;
    // Data of released voices and detached streams that a mix under way may still read.
    std::vector<Retired> retired_;
};

} // namespace platform::audio
