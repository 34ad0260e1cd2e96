#pragma once

#include "zest/music/MusicPlayer.h"
#include "zest/music/SongFade.h"

#include <memory>

namespace Zest
{

// One song of the streaming player.
struct BassMusicInfo
{
    MusicHandle handle = 0;
    bool isStream = false;
    SongFade fade;
};

// The streaming music player: WAV, Ogg Vorbis and MP3 files play as streams from memory, any
// other file as module music.
class BassMusicInterface : public MusicPlayer<BassMusicInfo>
{
public:
    explicit BassMusicInterface(std::shared_ptr<MusicBackend> backend);

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int offset, bool noLoop) override;
    void ResumeMusic(int songId) override;
    void UnloadMusic(int songId) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopSong, double speed) override;
    void SetSongMaxVolume(int songId, double maxVolume) override;
    void SetVolume(double volume) override;
    void SetMusicAmplify(int songId, double amount) override;

private:
    void ApplyVolume(const BassMusicInfo& song) override;
    // Starts a song as play and fade-in do: modules seek to the offset's order, streams to its
    // byte.
    void Start(const BassMusicInfo& song, int offset, bool noLoop);
};

} // namespace Zest
