#pragma once

#include "zest/sound/SoundManager.h"

#include <memory>

namespace platform::audio
{
class Mixer;
}

namespace Zest
{

// The application's part that owns the sound manager and plays one-shot effects.
class AppSound
{
public:
    AppSound();
    ~AppSound();
    AppSound(const AppSound&) = delete;
    AppSound& operator=(const AppSound&) = delete;

    // Creates the manager over the desktop's audio device; silent when noSound is set or no
    // device opens.
    void Start(bool noSound, bool useFMod);
    // Deletes the manager and its sounds.
    void Stop();

    // Null before Start.
    SoundManager* Manager() const { return manager_.get(); }
    // The mixer the effects play on, for the music; null when the run is silent.
    std::shared_ptr<platform::audio::Mixer> Mixer() const { return mixer_; }
    void SetEffectsVolume(double volume);
    // Plays the sound once, released at its end; nothing when it is not loaded or every
    // instance slot is busy.
    void PlaySample(int soundId, const int* pan);
    // 1.0 before Start.
    double GetMasterVolume() const;
    void SetMasterVolume(double volume);

private:
    std::unique_ptr<SoundManager> manager_;
    std::shared_ptr<platform::audio::Mixer> mixer_;
};

} // namespace Zest
