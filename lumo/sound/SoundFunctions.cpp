/*
 * Offers the board's operations as free functions on one shared SoundBoard, while the effects and
 * music volumes go straight to the application object. Without an application, loading gives -1,
 * starting a sound gives 0, and the two application volumes read 0 and ignore what is set.
 */
#include "lumo/sound/SoundFunctions.h"

#include "lumo/sound/SoundBoard.h"
#include "zest/app/ZestAppBase.h"

namespace tavok::lumo
{

SoundBoard& sound_board()
{
    // The lambda looks at gApp on each call instead of keeping a manager, so the board may be
    // created before the application exists.
    static SoundBoard board([]() -> Zest::SoundManager*
                            { return Zest::gApp ? Zest::gApp->sound.Manager() : nullptr; });
    return board;
}

int invalid_sound_id()
{
    return -1;
}

int invalid_sound_handle()
{
    return 0;
}

int load_sound(const std::string& name)
{
    return sound_board().load(name);
}

int play_sound(int sound_id, bool loop)
{
    return sound_board().play(sound_id, loop);
}

int play_sound(const std::string& name, bool loop)
{
    return sound_board().play(name, loop);
}

int play_random_sound_variant(const std::string& name, bool loop)
{
    return sound_board().play_random_variant(name, loop);
}

void stop_sound(int handle)
{
    sound_board().stop(handle);
}

void set_sound_volume_percent(int handle, int percent)
{
    // The divisor is a double on purpose: 50 / 100 in integers would be 0, not 0.5.
    sound_board().set_volume(handle, percent / 100.0);
}

void set_sound_volume(int handle, double volume)
{
    sound_board().set_volume(handle, volume);
}

double sound_volume(int handle)
{
    return sound_board().volume(handle);
}

int sound_volume_percent(int handle)
{
    return sound_board().volume_percent(handle);
}

bool is_sound_playing(int handle)
{
    return sound_board().is_playing(handle);
}

void release_sound(int sound_id)
{
    sound_board().release(sound_id);
}

void release_non_playing()
{
    sound_board().release_non_playing();
}

void set_sfx_volume_percent(int percent)
{
    if (Zest::gApp)
        Zest::gApp->SetSfxVolume(percent / 100.0);
}

int sfx_volume_percent()
{
    // The cast cuts the fraction off: a volume of 0.999 reads as 99.
    return Zest::gApp ? static_cast<int>(Zest::gApp->GetSfxVolume() * 100) : 0;
}

void set_music_volume_percent(int percent)
{
    if (Zest::gApp)
        Zest::gApp->SetMusicVolume(percent / 100.0);
}

int music_volume_percent()
{
    return Zest::gApp ? static_cast<int>(Zest::gApp->GetMusicVolume() * 100) : 0;
}

} // namespace tavok::lumo
