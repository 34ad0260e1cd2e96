#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::audio
{
namespace
{

using Clock = std::chrono::steady_clock;

constexpr std::array<Mixer::Parts, 2> kEachPart = {Mixer::kVoices, Mixer::kStreams};

int part_index(Mixer::Parts part)
{
    return part == Mixer::kVoices ? 0 : 1;
}

} // namespace

struct SdlAudioDevice::Keeper
{
    // One SDL device; its callback reads what to mix from parts.
    struct Slot
    {
        Keeper* keeper = nullptr;
        Uint16 want_frames = 0;
        Uint16 frames = 0;
        SDL_AudioDeviceID id = 0;
        std::atomic<uint8_t> parts{0};
    };

    std::shared_ptr<Mixer> mixer;
    std::chrono::milliseconds idle_close{0};
    mutable std::mutex lock;
    std::condition_variable changed;
    Slot sounds;
    Slot music;
    // Parts started since the keeper last looked.
    uint8_t started = 0;
    // Parts a mix found silent since the keeper last looked.
    uint8_t silent = 0;
    // Parts told silent since their last start: the audio threads lock nothing while silence goes
    // on.
    std::atomic<uint8_t> silence_told{0};
    bool quit = false;
    std::thread thread;

    // Keeper thread only: when each part fell quiet, and the parts whose device would not open
    // (tried again when they start again).
    std::array<std::optional<Clock::time_point>, 2> quiet_since;
    uint8_t failed = 0;

    Keeper()
    {
        sounds.keeper = this;
        sounds.want_frames = kSoundFrames;
        music.keeper = this;
        music.want_frames = kMusicFrames;
    }

    void run();
    uint8_t wanted_parts(uint8_t fresh, std::optional<Clock::time_point>& deadline);
    void arrange(uint8_t wanted);
    void give_music_back(uint8_t wanted);
    bool open_slot(Slot& slot, uint8_t parts);
    bool start_slot(Slot& slot, uint8_t parts);
    void close_slot(Slot& slot);
    void set_parts(Slot& slot, uint8_t parts);
    bool merged() const { return sounds.id != 0 && (sounds.parts & Mixer::kStreams); }

    void wake(Mixer::Parts part)
    {
        {
            std::lock_guard guard(lock);
            started |= part;
        }
        changed.notify_one();
    }
    void note_silence(Mixer::Parts part)
    {
        if (silence_told.fetch_or(part) & part)
            return;
        {
            std::lock_guard guard(lock);
            silent |= part;
        }
        changed.notify_one();
    }
};

namespace
{

void SDLCALL fill_sdl_output(void* userdata, Uint8* stream, int length)
{
    auto* slot = static_cast<SdlAudioDevice::Keeper::Slot*>(userdata);
    const auto parts = static_cast<Mixer::Parts>(slot->parts.load());
    Mixer& mixer = *slot->keeper->mixer;
    mixer.mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / (2 * kOutputChannels),
              parts);
    for (const Mixer::Parts part : kEachPart)
        if ((parts & part) && !mixer.busy(part))
            slot->keeper->note_silence(part);
}

} // namespace

// Opens the slot's device mixing the parts, paused so that the caller can take the parts from
// another device first; false when it does not open.
bool SdlAudioDevice::Keeper::open_slot(Slot& slot, uint8_t parts)
{
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(kOutputChannels);
    want.samples = slot.want_frames;
    want.callback = fill_sdl_output;
    want.userdata = &slot;
    SDL_AudioSpec have{};
    slot.parts = parts;
    // No changes allowed: SDL converts to whatever the card plays.
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    std::lock_guard guard(lock);
    slot.id = opened;
    slot.frames = opened != 0 ? have.samples : 0;
    return opened != 0;
}

// Opens the slot's device mixing the parts and lets it play; false when it does not open.
bool SdlAudioDevice::Keeper::start_slot(Slot& slot, uint8_t parts)
{
    if (!open_slot(slot, parts))
        return false;
    SDL_PauseAudioDevice(slot.id, 0);
    return true;
}

void SdlAudioDevice::Keeper::close_slot(Slot& slot)
{
    if (slot.id == 0)
        return;
    // Shown closed only once SDL's thread has stopped mixing.
    SDL_CloseAudioDevice(slot.id);
    std::lock_guard guard(lock);
    slot.id = 0;
    slot.parts = 0;
}

// Waits for a mix under way, so that a part moving to another device is never mixed twice.
void SdlAudioDevice::Keeper::set_parts(Slot& slot, uint8_t parts)
{
    SDL_LockAudioDevice(slot.id);
    slot.parts = parts;
    SDL_UnlockAudioDevice(slot.id);
}

// The parts that keep a device: those playing and those quiet for less than idle_close. The
// deadline is when the next of these quiet parts lets its device go.
uint8_t SdlAudioDevice::Keeper::wanted_parts(uint8_t fresh, std::optional<Clock::time_point>& deadline)
{
    const auto now = Clock::now();
    uint8_t wanted = 0;
    for (const Mixer::Parts part : kEachPart)
    {
        auto& since = quiet_since[part_index(part)];
        if ((fresh & part) || mixer->busy(part))
            since.reset();
        else if (!since)
            since = now;
        if (since && now - *since >= idle_close)
            continue;
        wanted |= part;
        if (since && (!deadline || *since + idle_close < *deadline))
            deadline = *since + idle_close;
    }
    return wanted;
}

// Sounds are over while the music plays on the one short device: music goes back to a long
// buffer, through a second device where one opens (no gap), else by reopening the one.
void SdlAudioDevice::Keeper::give_music_back(uint8_t wanted)
{
    if (!(wanted & Mixer::kStreams) || (failed & Mixer::kStreams))
        return;
    if (!open_slot(music, Mixer::kStreams))
    {
        close_slot(sounds);
        if (!open_slot(music, Mixer::kStreams))
        {
            failed |= Mixer::kStreams;
            start_slot(sounds, Mixer::kAllParts);
            return;
        }
    }
    if (sounds.id != 0)
        set_parts(sounds, Mixer::kVoices);
    SDL_PauseAudioDevice(music.id, 0);
}

void SdlAudioDevice::Keeper::arrange(uint8_t wanted)
{
    const bool want_sounds = wanted & Mixer::kVoices;
    const bool want_music = wanted & Mixer::kStreams;
    if (merged() && !want_sounds)
        give_music_back(wanted);
    if (sounds.id != 0 && !want_sounds && !(merged() && want_music))
        close_slot(sounds);
    if (music.id != 0 && !want_music)
        close_slot(music);

    if (want_music && music.id == 0 && !merged() && !(failed & Mixer::kStreams))
    {
        if (!start_slot(music, Mixer::kStreams))
        {
            if (sounds.id != 0)
                set_parts(sounds, Mixer::kAllParts);
            else
                failed |= Mixer::kStreams;
        }
    }
    if (want_sounds && sounds.id == 0 && !(failed & Mixer::kVoices))
    {
        if (start_slot(sounds, Mixer::kVoices))
            return;
        if (music.id == 0)
        {
            failed |= Mixer::kVoices;
            return;
        }
        // The driver opens one device: it mixes both on the short buffer while sounds play.
        close_slot(music);
        if (start_slot(sounds, Mixer::kAllParts))
            return;
        failed |= Mixer::kVoices;
        if (!start_slot(music, Mixer::kStreams))
            failed |= Mixer::kStreams;
    }
}

// Looks at what plays whenever something starts or falls silent and when a quiet part's time is
// up, and opens and closes the devices to match. SDL is called unlocked, so that a sound started
// meanwhile never waits for it.
void SdlAudioDevice::Keeper::run()
{
    std::unique_lock guard(lock);
    while (!quit)
    {
        const uint8_t fresh = started;
        started = 0;
        silent = 0;
        silence_told.fetch_and(static_cast<uint8_t>(~fresh));
        guard.unlock();
        failed &= static_cast<uint8_t>(~fresh);
        std::optional<Clock::time_point> deadline;
        arrange(wanted_parts(fresh, deadline));
        guard.lock();
        const auto woken = [this] { return quit || started != 0 || silent != 0; };
        if (deadline)
            changed.wait_until(guard, *deadline, woken);
        else
            changed.wait(guard, woken);
    }
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::shared_ptr<Mixer> mixer, uint32_t idle_close_ms)
{
    if (!mixer || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    auto keeper = std::make_unique<Keeper>();
    keeper->mixer = std::move(mixer);
    keeper->idle_close = std::chrono::milliseconds(idle_close_ms);
    // Opened at once to tell whether sound works at all; it closes after the first silence.
    if (!keeper->start_slot(keeper->sounds, Mixer::kAllParts))
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Keeper* raw = keeper.get();
    keeper->mixer->set_wake_hook([raw](Mixer::Parts part) { raw->wake(part); });
    keeper->thread = std::thread(
        [raw]
        {
            raw->run();
            // SDL keeps its error text per thread and frees it only for threads of its own.
            SDL_TLSCleanup();
        });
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
    keeper_->close_slot(keeper_->sounds);
    keeper_->close_slot(keeper_->music);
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
    return keeper_->sounds.id != 0 || keeper_->music.id != 0;
}

std::vector<SdlAudioDevice::Output> SdlAudioDevice::outputs() const
{
    std::lock_guard guard(keeper_->lock);
    std::vector<Output> open;
    for (const Keeper::Slot* slot : {&keeper_->sounds, &keeper_->music})
        if (slot->id != 0)
            open.push_back({slot->frames, static_cast<Mixer::Parts>(slot->parts.load())});
    return open;
}

} // namespace platform::audio
