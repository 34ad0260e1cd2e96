#pragma once

#include <string>

namespace Zest
{

// Background music by song id. This base plays nothing: it is the player of a run without
// sound. Volumes are 0 to 1; a speed is the volume change per Update; an offset is where to
// start (an order for module music, a byte for streams), -1 for none.
class MusicInterface
{
public:
    virtual ~MusicInterface();

    virtual bool LoadMusic(int songId, const std::string& fileName);
    virtual void PlayMusic(int songId, int offset, bool noLoop);
    virtual void StopMusic(int songId);
    virtual void PauseMusic(int songId);
    virtual void ResumeMusic(int songId);
    virtual void StopAllMusic();
    virtual void UnloadMusic(int songId);
    virtual void UnloadAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    virtual void FadeIn(int songId, int offset, double speed, bool noLoop);
    virtual void FadeOut(int songId, bool stopSong, double speed);
    virtual void FadeOutAll(bool stopSong, double speed);
    virtual void SetSongVolume(int songId, double volume);
    virtual void SetSongMaxVolume(int songId, double maxVolume);
    virtual bool IsPlaying(int songId);
    virtual void SetVolume(double volume);
    virtual void SetMusicAmplify(int songId, double amount);
    // Once per logic update: moves the fades on.
    virtual void Update();
};

} // namespace Zest
