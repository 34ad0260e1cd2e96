#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Zest
{
class MusicInterface;
}

namespace tavok::lumo
{

class MusicPlayer_Impl_;

// What the player plays on: the music interface, and whether a sound device exists.
struct MusicHost
{
    std::function<Zest::MusicInterface*()> music;
    std::function<bool()> sound_ready;

    // The running application's.
    static MusicHost application();
};

// Plays the tracks of a play list one after another, in list order or at random, fading each
// in when it starts and out when it is replaced or stopped, and unloading tracks once they
// have faded out.
class MusicPlayer
{
public:
    explicit MusicPlayer(MusicHost host = MusicHost::application());
    // Neither stops nor unloads what plays.
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Replaces the track list; the track playing goes on. False, with nothing changed, when
    // the file cannot be opened.
    bool load_playlist(const std::string& file_name);
    void play();
    // Fades out; a later play starts sequential order from the first track.
    void stop();
    // Fades out the current track and starts the next one.
    void next();
    // Pauses and resumes all music of the application.
    void pause();
    void resume();
    // Once per framework update: unloads faded tracks and follows a finished track with the next.
    void update();

    bool is_playing() const;
    bool is_paused() const;
    // 0 sequential, 1 random; other values start nothing.
    int mode() const;
    void set_mode(int mode);
    void set_fade_in_speed(double speed);
    void set_fade_out_speed(double speed);
    const std::string& playlist_name() const;

private:
    std::unique_ptr<MusicPlayer_Impl_> impl_;
};

} // namespace tavok::lumo
