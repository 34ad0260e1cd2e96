#pragma once

#include <string>

namespace tavok::lumo
{

class SoundBoard;

// The engine's and the game's sound calls, on the running application's sound manager. Names
// are paths without extension under "data/sounds/", such as "data/sounds/day_start".

int invalid_sound_id();     // -1
int invalid_sound_handle(); // 0

// The loaded id, or -1; a missing sound is logged once and leaves a silent WAV file under its
// name (create_empty_wav).
int load_sound(const std::string& name);
// A handle from 1, or 0 when nothing plays (id -1, no free instance).
int play_sound(int sound_id, bool loop);
int play_sound(const std::string& name, bool loop);
// One of the numbered variants "name_0", "name_1" ... at random, or the name itself.
int play_random_sound_variant(const std::string& name, bool loop);
void stop_sound(int handle);
void set_sound_volume_percent(int handle, int percent);
void set_sound_volume(int handle, double volume);
double sound_volume(int handle);
// Rounded to the nearest percent.
int sound_volume_percent(int handle);
bool is_sound_playing(int handle);
void release_sound(int sound_id);
void release_non_playing();

// The application's effects and music volumes in whole percents (read values truncated).
void set_sfx_volume_percent(int percent);
int sfx_volume_percent();
void set_music_volume_percent(int percent);
int music_volume_percent();

// The process-wide board behind these functions.
SoundBoard& sound_board();

} // namespace tavok::lumo
