#include "platform/audio/AudioDevice.h"

#include <SDL.h>

namespace platform::audio
{
namespace
{

constexpr Uint16 kBufferFrames = 2048;

void SDLCALL fill(void* userdata, Uint8* stream, int length)
{
    auto* mixer = static_cast<Mixer*>(userdata);
    mixer->mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / (2 * kOutputChannels));
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::shared_ptr<Mixer> mixer)
{
    if (!mixer || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(kOutputChannels);
    // The audio thread wakes once a buffer: 2,048 frames (46 ms) halves its wake-ups while music
    // plays, and a sound effect still starts well inside the time a player would notice.
    want.samples = kBufferFrames;
    want.callback = fill;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card plays.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(mixer), id));
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<Mixer> mixer, uint32_t id) : mixer_(std::move(mixer)), id_(id)
{
}

SdlAudioDevice::~SdlAudioDevice()
{
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::driver() const
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

} // namespace platform::audio
