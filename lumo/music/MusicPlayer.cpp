/*
 * Plays a list of tracks by keeping one current song and a list of songs still fading out.
 * Starting a track moves the current one to the fading list, loads the chosen file under a new id
 * and fades it in without looping. The regular update unloads faded songs and, when the current
 * one has ended, starts the next. Songs are reached through the host, so the player does not
 * depend on the application directly.
 */
#include "lumo/music/MusicPlayer.h"

#include "lumo/music/MusicFunctions.h"
#include "lumo/music/PlayList.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/random/Random.h"
#include "zest/app/ZestAppBase.h"
#include "zest/music/MusicInterface.h"
#include "zest/sound/SoundManager.h"

#include <list>
#include <vector>

namespace tavok::lumo
{

class MusicPlayer_Impl_
{
public:
    explicit MusicPlayer_Impl_(MusicHost host) : host(std::move(host)) {}

    // Hands the current song over to the fading list, where update later unloads it. It stays
    // loaded until then, because unloading now would cut off the fade.
    void fade_out_current()
    {
        if (current_id == -1)
            return;
        if (Zest::MusicInterface* music = host.music())
            music->FadeOut(current_id, true, fade_out_speed);
        fading_ids.push_back(current_id);
        current_id = -1;
    }

    // The next index, or -1 when the mode starts nothing.
    int choose_index() const
    {
        const int count = static_cast<int>(tracks.size());
        // With three tracks the index runs -1, 0, 1, 2, 0. An index beyond the end, possible after
        // a shorter list was loaded, also goes back to 0.
        if (mode == 0)
            return current_index >= 0 && current_index < count - 1 ? current_index + 1 : 0;
        // The list must not be empty, or this divides by zero; next checks that first. The same
        // track can come up twice in a row.
        if (mode == 1)
            return tavok::rand() % count;
        return -1;
    }

    MusicHost host;
    bool playing = false;
    bool paused = false;
    int mode = 0;
    std::vector<std::string> tracks;
    // -1 means that no song is current; fade_out_current and update then return early.
    int current_id = -1;
    // Survives loading another list, so sequential order continues from this position; -1 makes it
    // start at the first track.
    int current_index = -1;
    std::list<int> fading_ids;
    double fade_in_speed = 0.002;
    double fade_out_speed = 0.002;
    std::string playlist_name;
};

MusicHost MusicHost::application()
{
    return {application_music, []
            {
                Zest::SoundManager* sound = Zest::gApp ? Zest::gApp->sound.Manager() : nullptr;
                return sound && sound->Initialized();
            }};
}

MusicPlayer::MusicPlayer(MusicHost host) : impl_(std::make_unique<MusicPlayer_Impl_>(std::move(host))) {}

MusicPlayer::~MusicPlayer() = default;

bool MusicPlayer::load_playlist(const std::string& file_name)
{
    // Read into a local first, so that a file that cannot be opened leaves the old list and name
    // in place.
    std::optional<std::vector<std::string>> tracks = read_play_list(file_name);
    if (!tracks)
        return false;
    impl_->playlist_name = file_name;
    impl_->tracks = std::move(*tracks);
    return true;
}

void MusicPlayer::play()
{
    // Calling this during playback moves on to another track, since it goes through next.
    impl_->playing = true;
    next();
}

void MusicPlayer::stop()
{
    ProfileScope scope("MusicPlayer::stop()");
    impl_->playing = false;
    impl_->fade_out_current();
    impl_->current_index = -1;
}

void MusicPlayer::next()
{
    MusicPlayer_Impl_& s = *impl_;
    // Checked before anything changes: without a sound device the current song and index stay as
    // they are.
    if (!s.host.sound_ready())
        return;
    // Happens before the checks below, so an empty list or a mode that starts nothing still fades
    // out the old song.
    s.fade_out_current();
    if (s.tracks.empty())
        return;
    const int index = s.choose_index();
    if (index < 0)
        return;
    s.current_index = index;
    Zest::MusicInterface* music = s.host.music();
    s.current_id = load_music(music, s.tracks[static_cast<size_t>(index)]);
    // The last argument turns looping off; a looping song would never end and update would never
    // move on.
    if (music)
        music->FadeIn(s.current_id, 0, s.fade_in_speed, true);
}

void MusicPlayer::pause()
{
    impl_->paused = true;
    if (Zest::MusicInterface* music = impl_->host.music())
        music->PauseAllMusic();
}

void MusicPlayer::resume()
{
    impl_->paused = false;
    if (Zest::MusicInterface* music = impl_->host.music())
        music->ResumeAllMusic();
}

// Needs regular calls, as nothing else notices the end of a song or unloads the faded ones.
void MusicPlayer::update()
{
    MusicPlayer_Impl_& s = *impl_;
    Zest::MusicInterface* music = s.host.music();
    if (!s.playing || s.current_id == -1 || s.paused || !music)
        return;
    for (auto it = s.fading_ids.begin(); it != s.fading_ids.end();)
    {
        if (music->IsPlaying(*it))
        {
            ++it;
            continue;
        }
        music->UnloadMusic(*it);
        it = s.fading_ids.erase(it);
    }
    // The ended song also passes through the fading list, and a later update unloads it.
    if (!music->IsPlaying(s.current_id))
        next();
}

bool MusicPlayer::is_playing() const
{
    return impl_->playing;
}

bool MusicPlayer::is_paused() const
{
    return impl_->paused;
}

int MusicPlayer::mode() const
{
    return impl_->mode;
}

void MusicPlayer::set_mode(int mode)
{
    impl_->mode = mode;
}

void MusicPlayer::set_fade_in_speed(double speed)
{
    impl_->fade_in_speed = speed;
}

void MusicPlayer::set_fade_out_speed(double speed)
{
    impl_->fade_out_speed = speed;
}

const std::string& MusicPlayer::playlist_name() const
{
    return impl_->playlist_name;
}

} // namespace tavok::lumo
