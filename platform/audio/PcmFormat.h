#pragma once

#include <cstdint>

namespace platform::audio
{

// The output every sound is mixed into: 44,100 Hz, signed 16-bit, stereo.
constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kOutputChannels = 2;

// Frequencies a sound buffer accepts, in Hz.
constexpr uint32_t kMinFrequency = 100;
constexpr uint32_t kMaxFrequency = 100000;

// The largest sound buffer in bytes.
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// The layout of one sound's PCM data: 8-bit samples are unsigned, 16-bit ones signed
// little-endian, channels interleaved.
struct PcmFormat
{
    uint16_t channels = 1;
    uint32_t sample_rate = 22050;
    uint16_t bits = 16;

    uint16_t block_align() const { return static_cast<uint16_t>(channels * bits / 8); }
    // What the mixer plays: mono or stereo, 8 or 16 bits, at a rate it can step through.
    bool playable() const
    {
        return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
               sample_rate >= kMinFrequency && sample_rate <= kMaxFrequency;
    }

    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

} // namespace platform::audio
