#pragma once

#include "platform/audio/Mixer.h"
#include "platform/audio/PcmFormat.h"

#include <cstdint>
#include <memory>

namespace platform::audio
{

// One static sound buffer: PCM data with its own volume, pan, frequency and play position.
// Duplicates share the data and play it independently. Values outside the accepted ranges
// are refused with result::invalid_param and leave the setting unchanged.
class SoundBuffer
{
public:
    SoundBuffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format, std::shared_ptr<PcmData> data);
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // A buffer over the same data with this one's volume, pan and frequency.
    std::unique_ptr<SoundBuffer> duplicate() const;

    const PcmFormat& format() const { return format_; }
    uint32_t size() const { return static_cast<uint32_t>(data_->size()); }
    // The samples, shared with every duplicate.
    const uint8_t* bytes() const { return data_->data(); }

    // Hundredths of a decibel, -10000 (silent) to 0.
    int32_t set_volume(int32_t volume);
    int32_t volume() const { return volume_; }
    // Hundredths of a decibel taken off the other side: -10000 (left only) to 10000 (right only).
    int32_t set_pan(int32_t pan);
    int32_t pan() const { return pan_; }
    // Hz, 100 to 100000.
    int32_t set_frequency(uint32_t hz);
    uint32_t frequency() const { return frequency_; }

    // Plays from the current position; result::allocated when the mixer has no free voice.
    int32_t play(bool looping);
    void stop();
    // Position in bytes.
    void set_position(uint32_t byte);
    uint32_t position() const;
    bool is_playing() const;

    // Linear gains of a volume and a pan.
    static float left_gain(int32_t volume, int32_t pan);
    static float right_gain(int32_t volume, int32_t pan);

private:
    void apply_gains();
    int32_t set_gain_setting(int32_t& setting, int32_t value, int32_t low, int32_t high);

    std::shared_ptr<Mixer> mixer_;
    PcmFormat format_;
    std::shared_ptr<PcmData> data_;
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    uint32_t frequency_;
    // The mixer voice, taken at the first play.
    int voice_ = -1;
};

} // namespace platform::audio
