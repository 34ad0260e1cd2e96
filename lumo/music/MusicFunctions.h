#pragma once

#include <string>

namespace Zest
{
class MusicInterface;
}

namespace tavok::lumo
{

// The engine's music calls, by running music ids handed out by load_music. Each acts on the
// running application's music interface and does nothing without one.

// The application's music interface; null without an application or music.
Zest::MusicInterface* application_music();

int invalid_music_id(); // -1
// The next id when the interface loads the file (the count then moves on), else -1.
int load_music(const std::string& file_name);
int load_music(Zest::MusicInterface* music, const std::string& file_name);
void unload_music(int id);
void play_music(int id, int offset, bool no_loop);
void stop_music(int id);
void pause_all_music();
void resume_all_music();
bool is_music_playing(int id);
void fade_in_music(int id, int offset, double speed, bool no_loop);
void fade_out_music(int id, bool stop, double speed);
void set_music_volume(int id, int percent);
void set_music_max_volume(int id, int percent);

} // namespace tavok::lumo
