/*
 * Mixes the requested frames on the caller's own thread and returns them as interleaved stereo.
 */
#include "platform/audio/AudioDevice.h"

namespace platform::audio
{

std::vector<int16_t> PulledAudioDevice::pull(uint32_t frames)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * kOutputChannels);
    mixer_->mix(out.data(), frames);
    return out;
}

} // namespace platform::audio
