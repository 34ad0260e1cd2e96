#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::audio
{
namespace
{

constexpr Uint16 kSdlBufferFrames = 2048;

} // namespace

struct SdlAudioDevice::Keeper
{
    std::shared_ptr<Mixer> mixer;
    std::chrono::milliseconds idle_close{0};
    mutable std::mutex lock;
    std::condition_variable changed;
    SDL_AudioDeviceID id = 0;
    // A sound or a stream started.
    bool woken = false;
    // A mix found nothing to play.
    bool silent = false;
    // Told since the last start: the audio thread locks nothing while silence goes on.
    std::atomic<bool> silence_told{false};
    bool quit = false;
    std::thread thread;

    void run();
    bool open_output();
    void wake()
    {
        {
            std::lock_guard guard(lock);
            woken = true;
        }
        changed.notify_one();
    }
    void note_silence()
    {
        if (silence_told.exchange(true))
            return;
        {
            std::lock_guard guard(lock);
            silent = true;
        }
        changed.notify_one();
    }
    // Called with the lock held, when a start was seen: the next silence is told again.
    void take_start()
    {
        woken = false;
        silent = false;
        silence_told = false;
    }
};

namespace
{

void SDLCALL fill_sdl_output(void* userdata, Uint8* stream, int length)
{
    auto* keeper = static_cast<SdlAudioDevice::Keeper*>(userdata);
    keeper->mixer->mix(reinterpret_cast<int16_t*>(stream),
                       static_cast<uint32_t>(length) / (2 * kOutputChannels));
    if (!keeper->mixer->busy())
        keeper->note_silence();
}

} // namespace

// Opens a playing device pulling from the mixer; false when none opens.
bool SdlAudioDevice::Keeper::open_output()
{
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(kOutputChannels);
    // The audio thread wakes once a buffer: 2,048 frames (46 ms) halves its wake-ups while music
    // plays, and a sound effect still starts well inside the time a player would notice.
    want.samples = kSdlBufferFrames;
    want.callback = fill_sdl_output;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card plays.
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (opened != 0)
        SDL_PauseAudioDevice(opened, 0);
    std::lock_guard guard(lock);
    id = opened;
    return opened != 0;
}

// Sleeps until the mixer falls silent, closes the device when nothing starts for idle_close,
// then sleeps until something starts and opens it again. SDL is called unlocked, so that a sound
// started meanwhile never waits for it.
void SdlAudioDevice::Keeper::run()
{
    std::unique_lock guard(lock);
    while (!quit)
    {
        if (id == 0)
        {
            changed.wait(guard, [this] { return quit || woken; });
            if (quit)
                break;
            take_start();
            guard.unlock();
            open_output();
            guard.lock();
            continue;
        }
        changed.wait(guard, [this] { return quit || woken || silent; });
        if (quit)
            break;
        if (woken)
        {
            take_start();
            continue;
        }
        if (changed.wait_for(guard, idle_close, [this] { return quit || woken; }))
            continue;
        if (mixer->busy())
        {
            take_start();
            continue;
        }
        // Shown closed only once SDL's thread has stopped mixing.
        const SDL_AudioDeviceID closing = id;
        silent = false;
        guard.unlock();
        SDL_CloseAudioDevice(closing);
        guard.lock();
        id = 0;
    }
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::shared_ptr<Mixer> mixer, uint32_t idle_close_ms)
{
    if (!mixer || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    auto keeper = std::make_unique<Keeper>();
    keeper->mixer = std::move(mixer);
    keeper->idle_close = std::chrono::milliseconds(idle_close_ms);
    if (!keeper->open_output())
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Keeper* raw = keeper.get();
    keeper->mixer->set_wake_hook([raw] { raw->wake(); });
    keeper->thread = std::thread([raw] { raw->run(); });
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(keeper)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Keeper> keeper) : keeper_(std::move(keeper)) {}

SdlAudioDevice::~SdlAudioDevice()
{
    keeper_->mixer->set_wake_hook({});
    {
        std::lock_guard guard(keeper_->lock);
        keeper_->quit = true;
    }
    keeper_->changed.notify_one();
    keeper_->thread.join();
    if (keeper_->id != 0)
        SDL_CloseAudioDevice(keeper_->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::driver() const
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

bool SdlAudioDevice::pulling() const
{
    std::lock_guard guard(keeper_->lock);
    return keeper_->id != 0;
}

} // namespace platform::audio
