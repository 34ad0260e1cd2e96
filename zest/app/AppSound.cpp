/*
 * Opens the audio device, gives it to a new sound manager and keeps a share of its mixer, then
 * forwards volume changes and one-shot effects to that manager. After Stop, as before Start, there
 * is no manager: plays and volume changes do nothing.
 */
#include "zest/app/AppSound.h"

#include "platform/audio/SoundSystem.h"
#include "zest/sound/DSoundManager.h"
#include "zest/sound/SoundInstance.h"

namespace Zest
{

AppSound::AppSound() = default;

AppSound::~AppSound() = default;

void AppSound::Start(bool noSound, bool useFMod)
{
    std::unique_ptr<platform::audio::SoundSystem> system =
        noSound ? nullptr : platform::audio::SoundSystem::open_sdl();
    // The mixer must be fetched before the next line, because moving the system into the manager
    // leaves this pointer null.
    mixer_ = system ? system->shared_mixer() : nullptr;
    manager_ = std::make_unique<DSoundManager>(std::move(system), useFMod);
}

void AppSound::Stop()
{
    manager_.reset();
    mixer_.reset();
}

void AppSound::SetEffectsVolume(double volume)
{
    if (manager_)
        manager_->SetVolume(volume);
}

void AppSound::PlaySample(int soundId, const int* pan)
{
    if (!manager_)
        return;
    SoundInstance* instance = manager_->CreateInstance(static_cast<unsigned>(soundId));
    if (!instance)
        return;
    if (pan)
        instance->SetPan(*pan);
    instance->Play(false, true);
}

double AppSound::GetMasterVolume() const
{
    return manager_ ? manager_->GetMasterVolume() : 1.0;
}

void AppSound::SetMasterVolume(double volume)
{
    if (manager_)
        manager_->SetMasterVolume(volume);
}

} // namespace Zest
