#pragma once

#include "zest/music/MusicPlayer.h"
#include "zest/music/MusicSampleCache.h"
#include "zest/music/SongFade.h"

#include <memory>
#include <optional>
#include <string>

namespace Zest
{

// One song of the sample player.
struct FModMusicInfo
{
    MusicHandle handle = 0;
    bool isSample = false;
    // Whether a sample song loops, fixed when it is loaded.
    bool sampleLoop = false;
    SongFade fade;
};

// The player that also plays sample songs: Ogg Vorbis files decoded whole (and cached as WAV
// files), alone or joined from an intro and a loop part. Any other file plays as module music.
class FModMusicInterface : public MusicPlayer<FModMusicInfo>
{
public:
    // Takes a reference to the shared library binding for its life.
    FModMusicInterface(std::shared_ptr<MusicBackend> backend, std::string cacheFolder);
    ~FModMusicInterface() override;

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int offset, bool noLoop) override;
    void ResumeMusic(int songId) override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopSong, double speed) override;
    void SetVolume(double volume) override;

    // One song from two names without extension, the loop part repeating after the intro;
    // false when either does not load or their formats differ.
    virtual bool LoadIntroLoopMusic(int songId, const std::string& introName, const std::string& loopName,
                                    bool sampleLoop);
    // A song from a name without extension.
    virtual bool LoadSampleMusic(int songId, const std::string& fileName, bool sampleLoop);
    // The decoded song of a name without extension, from the cache when it is fresh.
    std::optional<DecodedSound> LoadCachedSample(const std::string& name) const;

private:
    bool Record(int songId, MusicHandle handle, bool isSample, bool sampleLoop);
    void ApplyVolume(const FModMusicInfo& song) override;
    // Starts a sample song over, looping as it was loaded.
    void StartSample(const FModMusicInfo& song);

    MusicSampleCache cache_;
    double musicVolume_ = 1.0;
    int moduleVolumeScale_ = 100;
    int sampleVolumeScale_ = 100;
};

} // namespace Zest
