/*
 * Forwards music calls to the running application's music interface and hands out the ids they
 * use. The interface is looked up anew on every call, so the functions can be called before the
 * application exists or after it is gone.
 */
#include "lumo/music/MusicFunctions.h"

#include "zest/app/ZestAppBase.h"
#include "zest/music/MusicInterface.h"

#include <atomic>

namespace tavok::lumo
{
namespace
{

// Ids are never reused, so a song unloaded late cannot hit a newer one.
std::atomic<int> next_music_id{0};

} // namespace

Zest::MusicInterface* application_music()
{
    return Zest::gApp ? Zest::gApp->music.Player() : nullptr;
}

int invalid_music_id()
{
    return -1;
}

// Takes the interface from the caller, so a player with its own host draws ids from the same count
// as everyone else.
int load_music(Zest::MusicInterface* music, const std::string& file_name)
{
    const int id = next_music_id.load();
    if (!music || !music->LoadMusic(id, file_name))
        return -1;
    // The count moves on after a successful load only: if id 4 fails to load, the next attempt
    // uses 4 again.
    next_music_id.store(id + 1);
    return id;
}

int load_music(const std::string& file_name)
{
    return load_music(application_music(), file_name);
}

void unload_music(int id)
{
    if (Zest::MusicInterface* music = application_music())
        music->UnloadMusic(id);
}

void play_music(int id, int offset, bool no_loop)
{
    if (Zest::MusicInterface* music = application_music())
        music->PlayMusic(id, offset, no_loop);
}

void stop_music(int id)
{
    if (Zest::MusicInterface* music = application_music())
        music->StopMusic(id);
}

void pause_all_music()
{
    if (Zest::MusicInterface* music = application_music())
        music->PauseAllMusic();
}

void resume_all_music()
{
    if (Zest::MusicInterface* music = application_music())
        music->ResumeAllMusic();
}

// Without a music interface the answer is false, the same as for a song that has ended.
bool is_music_playing(int id)
{
    Zest::MusicInterface* music = application_music();
    return music && music->IsPlaying(id);
}

void fade_in_music(int id, int offset, double speed, bool no_loop)
{
    if (Zest::MusicInterface* music = application_music())
        music->FadeIn(id, offset, speed, no_loop);
}

void fade_out_music(int id, bool stop, double speed)
{
    if (Zest::MusicInterface* music = application_music())
        music->FadeOut(id, stop, speed);
}

void set_music_volume(int id, int percent)
{
    // The interface gets a fraction: 50 becomes 0.5. Dividing by 100 as an integer would turn
    // everything below 100 into 0.
    if (Zest::MusicInterface* music = application_music())
        music->SetSongVolume(id, percent / 100.0);
}

void set_music_max_volume(int id, int percent)
{
    if (Zest::MusicInterface* music = application_music())
        music->SetSongMaxVolume(id, percent / 100.0);
}

} // namespace tavok::lumo
