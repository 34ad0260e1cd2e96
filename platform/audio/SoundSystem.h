#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"

#include <cstdint>
#include <memory>

namespace platform::audio
{

// The sound service: makes sound buffers that play through one mixer on one output device,
// and keeps the master volume.
class SoundSystem
{
public:
    // Over SDL's audio device; null when none can be opened, so that the caller runs silent.
    static std::unique_ptr<SoundSystem> open_sdl();
    // Over a device the caller pulls from.
    static std::unique_ptr<SoundSystem> open_pulled();

    SoundSystem(std::shared_ptr<Mixer> mixer, std::unique_ptr<AudioDevice> device);

    // A buffer over the data; null when the format cannot be played or the data is too large.
    std::unique_ptr<SoundBuffer> create_buffer(const PcmFormat& format, PcmData data) const;
    // A second buffer sharing the source's data; a result code like the other buffer calls.
    int32_t duplicate(const SoundBuffer& source, std::unique_ptr<SoundBuffer>& copy) const;

    // The output gain, 0 to 65535.
    uint16_t master_volume() const { return mixer_->master_volume(); }
    void set_master_volume(uint16_t value) { mixer_->set_master_volume(value); }

    Mixer& mixer() { return *mixer_; }
    std::shared_ptr<Mixer> shared_mixer() const { return mixer_; }
    AudioDevice& device() { return *device_; }

private:
    std::shared_ptr<Mixer> mixer_;
    // Declared after the mixer: the device stops pulling before the mixer goes.
    std::unique_ptr<AudioDevice> device_;
};

} // namespace platform::audio
