#pragma once

#include <cstdint>

namespace platform::audio
{

// Sound made while it plays (music): the mixer pulls it on the audio thread, so read() must be
// quick and must guard whatever the main thread changes.
class StreamSource
{
public:
    virtual ~StreamSource() = default;
    // Writes up to frames of 44,100 Hz interleaved stereo; the frames it does not write are
    // silent.
    virtual uint32_t read(int16_t* out, uint32_t frames) = 0;
};

} // namespace platform::audio
