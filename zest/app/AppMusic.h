#pragma once

#include "zest/music/MusicInterface.h"

#include <memory>
#include <string>

namespace platform::audio
{
class Mixer;
}

namespace Zest
{

// The application's part that owns the music player.
class AppMusic
{
public:
    AppMusic();
    ~AppMusic();
    AppMusic(const AppMusic&) = delete;
    AppMusic& operator=(const AppMusic&) = delete;

    // The player a run asks for: silent without sound or without a mixer to play on, the
    // sample player when useFMod is set, else the streaming player; both play on the mixer.
    static std::unique_ptr<MusicInterface> Create(std::shared_ptr<platform::audio::Mixer> mixer, bool noSound,
                                                  bool useFMod, const std::string& cacheFolder);

    void Start(std::unique_ptr<MusicInterface> player);
    // Deletes the player and its songs.
    void Stop();
    // Null before Start.
    MusicInterface* Player() const { return player_.get(); }

    // Each does nothing before Start.
    void Update();
    void SetVolume(double volume);
    void StopAll();

private:
    std::unique_ptr<MusicInterface> player_;
};

} // namespace Zest
