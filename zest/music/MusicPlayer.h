#pragma once

#include "zest/music/MusicBackend.h"
#include "zest/music/MusicInterface.h"
#include "zest/music/SongFade.h"

#include <map>
#include <memory>

namespace Zest
{

// What both music players do alike over their backend: songs by id, each with a handle and a
// fade, faded once per update and stopped, paused and measured the same way. Info is the
// player's song record, with a handle and a fade.
template <class Info> class MusicPlayer : public MusicInterface
{
public:
    ~MusicPlayer() override
    {
        // The songs go with the player, whether or not they were unloaded.
        for (auto& [id, song] : songs_)
        {
            backend_->Stop(song.handle);
            backend_->Free(song.handle);
        }
    }

    void StopMusic(int songId) override
    {
        if (Info* song = Find(songId))
            Stop(*song);
    }
    void StopAllMusic() override
    {
        for (auto& [id, song] : songs_)
            Stop(song);
    }
    void PauseMusic(int songId) override
    {
        if (const Info* song = Find(songId))
            backend_->Pause(song->handle);
    }
    void FadeOutAll(bool stopSong, double speed) override
    {
        for (auto& [id, song] : songs_)
        {
            song.fade.step = -speed;
            song.fade.stopOnFade = stopSong;
        }
    }
    void SetSongVolume(int songId, double volume) override
    {
        if (Info* song = Find(songId))
        {
            song->fade.volume = volume;
            ApplyVolume(*song);
        }
    }
    bool IsPlaying(int songId) override
    {
        const Info* song = Find(songId);
        return song && backend_->State(song->handle) == MusicState::Playing;
    }
    void Update() override
    {
        for (auto& [id, song] : songs_)
        {
            const SongFade::Result result = song.fade.Advance();
            if (result == SongFade::Result::Unchanged)
                continue;
            if (result == SongFade::Result::Ended && song.fade.stopOnFade)
                backend_->Stop(song.handle);
            ApplyVolume(song);
        }
    }

    // The song of an id, null when there is none.
    const Info* Song(int songId) const
    {
        const auto found = songs_.find(songId);
        return found == songs_.end() ? nullptr : &found->second;
    }

protected:
    explicit MusicPlayer(std::shared_ptr<MusicBackend> backend) : backend_(std::move(backend)) {}

    Info* Find(int songId)
    {
        const auto found = songs_.find(songId);
        return found == songs_.end() ? nullptr : &found->second;
    }
    // Records a loaded song; an id keeps its first song, and a second one is not left loaded
    // behind it. False when nothing was loaded.
    bool Record(int songId, const Info& song)
    {
        if (song.handle == 0)
            return false;
        if (Find(songId))
            backend_->Free(song.handle);
        else
            songs_.emplace(songId, song);
        return true;
    }
    void Stop(Info& song)
    {
        song.fade.volume = 0;
        backend_->Stop(song.handle);
    }
    virtual void ApplyVolume(const Info& song) = 0;

    std::shared_ptr<MusicBackend> backend_;
    std::map<int, Info> songs_;
};

} // namespace Zest
