/*
 * Builds a mixer with an output device around it, then creates the buffers that play through that
 * mixer. The SDL and pulled variants differ only in the device. Each buffer shares ownership of
 * the mixer, so the mixer lives on while a buffer still needs it.
 */
#include "platform/audio/SoundSystem.h"

#include "platform/audio/AudioResult.h"

#include <utility>

namespace platform::audio
{

std::unique_ptr<SoundSystem> SoundSystem::open_sdl()
{
    auto mixer = std::make_shared<Mixer>();
    auto device = SdlAudioDevice::open(mixer);
    if (!device)
        return nullptr;
    return std::make_unique<SoundSystem>(std::move(mixer), std::move(device));
}

std::unique_ptr<SoundSystem> SoundSystem::open_pulled()
{
    auto mixer = std::make_shared<Mixer>();
    auto device = std::make_unique<PulledAudioDevice>(mixer);
    return std::make_unique<SoundSystem>(std::move(mixer), std::move(device));
}

SoundSystem::SoundSystem(std::shared_ptr<Mixer> mixer, std::unique_ptr<AudioDevice> device)
    : mixer_(std::move(mixer)), device_(std::move(device))
{
}

std::unique_ptr<SoundBuffer> SoundSystem::create_buffer(const PcmFormat& format, PcmData data) const
{
    // playable() must come first: it limits block_align() to 1, 2 or 4, so the remainder never
    // divides by zero. For 16-bit stereo the block is 4 bytes, so 10 bytes of data are refused.
    if (!format.playable() || data.size() > kMaxBufferBytes || data.size() % format.block_align() != 0)
        return nullptr;
    return std::make_unique<SoundBuffer>(mixer_, format, std::make_shared<PcmData>(std::move(data)));
}

int32_t SoundSystem::duplicate(const SoundBuffer& source, std::unique_ptr<SoundBuffer>& copy) const
{
    copy = source.duplicate();
    return copy ? result::ok : result::out_of_memory;
}

} // namespace platform::audio
