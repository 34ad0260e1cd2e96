/*
 * Plays songs through a shared music backend, with one record per song id holding its handle, its
 * kind and its fade state. The file extension decides at loading whether a song is a stream or a
 * module, and that choice later decides what a start offset means. Calls that start or fade a song
 * first update its fade state, then pass volume and transport commands to the backend.
 */
#include "zest/music/BassMusicInterface.h"

#include "zest/sound/SoundFileBytes.h"
#include "zest/sound/SoundFileError.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

namespace Zest
{
namespace
{

// Volumes reach the library in whole hundredths, cut toward zero.
double Hundredths(double value)
{
    // 0.999 becomes 0.99. Binary fractions can fall just short: 0.29 * 100 is 28.999..., so 0.29
    // becomes 0.28.
    return static_cast<int>(value * 100) / 100.0;
}

// Lower-cased, so that "Song.OGG" gives "ogg". A name without a dot gives an empty string, which
// LoadMusic treats as a module.
std::string Extension(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : StringToLower(fileName.substr(dot + 1));
}

} // namespace

BassMusicInterface::BassMusicInterface(std::shared_ptr<MusicBackend> backend)
    : MusicPlayer(std::move(backend))
{
}

// File faults and lack of memory end here as a line on stderr and false; neither exception reaches
// the caller.
bool BassMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    const std::string extension = Extension(fileName);
    const bool isStream = extension == "wav" || extension == "ogg" || extension == "mp3";
    MusicHandle handle = 0;
    try
    {
        std::optional<std::vector<uint8_t>> bytes = SoundFileBytes::Read(fileName);
        if (!bytes)
            return false;
        // A stream takes over the bytes, while a module is only lent them for the call. The handle
        // is not tested here: it goes to Record, whose result is the answer.
        handle = isStream ? backend_->CreateStream(std::move(*bytes), fileName)
                          : backend_->LoadModule(*bytes, fileName);
    }
    catch (const SoundFileError& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return false;
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf(stderr, "%s: out of memory\n", fileName.c_str());
        return false;
    }
    BassMusicInfo song;
    song.handle = handle;
    song.isStream = isStream;
    return Record(songId, song);
}

void BassMusicInterface::ApplyVolume(const BassMusicInfo& song)
{
    backend_->SetVolume(song.handle, Hundredths(song.fade.volume));
}

// For a stream, offset -1 goes on from the current position, 0 starts over, and a positive value
// starts over and then seeks to that byte.
void BassMusicInterface::Start(const BassMusicInfo& song, int offset, bool noLoop)
{
    if (song.isStream)
    {
        backend_->SetLooping(song.handle, !noLoop);
        backend_->Play(song.handle, offset != -1);
        // Follows Play, because the restart asked for there would otherwise compete with the seek.
        if (offset > 0)
            backend_->SetPosition(song.handle, static_cast<uint64_t>(offset));
        return;
    }
    // The order is the offset's low word; -1 names no order and the module goes on from
    // where it was.
    backend_->Stop(song.handle);
    // The mask turns -1 into 65535, and 0x20005 into order 5.
    backend_->SetOrder(song.handle, offset & 0xFFFF);
    backend_->SetLooping(song.handle, !noLoop);
    backend_->Play(song.handle, false);
}

// Starts at the song's full allowed volume; the zero step cancels any fade still under way.
void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    BassMusicInfo* song = Find(songId);
    if (!song)
        return;
    song->fade.volume = song->fade.cap;
    song->fade.step = 0;
    song->fade.stopOnFade = noLoop;
    ApplyVolume(*song);
    // Start stops only modules itself, so a stream has to be stopped here.
    backend_->Stop(song->handle);
    Start(*song, offset, noLoop);
}

// The volume is not reset: the fade climbs from wherever the last one left it, so a fade-in that
// interrupts a fade-out continues from that level.
void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    BassMusicInfo* song = Find(songId);
    if (!song)
        return;
    song->fade.step = speed;
    song->fade.stopOnFade = noLoop;
    backend_->Stop(song->handle);
    ApplyVolume(*song);
    // A module without an order starts over here, whereas PlayMusic lets it go on from its place.
    // This path leaves the module's looping setting as it was.
    if (!song->isStream && offset == -1)
        backend_->Play(song->handle, true);
    else
        Start(*song, offset, noLoop);
}

void BassMusicInterface::FadeOut(int songId, bool stopSong, double speed)
{
    BassMusicInfo* song = Find(songId);
    if (!song)
        return;
    // A silent song has nothing to fade, so its step stays; the stop flag below is set either way.
    if (song->fade.volume != 0)
        song->fade.step = -speed;
    song->fade.stopOnFade = stopSong;
}

void BassMusicInterface::ResumeMusic(int songId)
{
    if (const BassMusicInfo* song = Find(songId))
        backend_->Play(song->handle, false);
}

// Only playing songs are paused, which keeps stopped ones out of reach of ResumeAllMusic. That
// call goes by state alone, so it also wakes songs paused earlier.
void BassMusicInterface::PauseAllMusic()
{
    for (const auto& [id, song] : songs_)
        if (backend_->State(song.handle) == MusicState::Playing)
            backend_->Pause(song.handle);
}

void BassMusicInterface::ResumeAllMusic()
{
    for (const auto& [id, song] : songs_)
        if (backend_->State(song.handle) == MusicState::Paused)
            backend_->Play(song.handle, false);
}

void BassMusicInterface::UnloadMusic(int songId)
{
    BassMusicInfo* song = Find(songId);
    if (!song)
        return;
    // Stop and Free need the record, so it is erased last; song must not be used after that.
    Stop(*song);
    backend_->Free(song->handle);
    songs_.erase(songId);
}

void BassMusicInterface::UnloadAllMusic()
{
    StopAllMusic();
    // The handles are known from these records, so they are freed before the map is cleared.
    for (const auto& [id, song] : songs_)
        backend_->Free(song.handle);
    songs_.clear();
}

void BassMusicInterface::SetSongMaxVolume(int songId, double maxVolume)
{
    if (BassMusicInfo* song = Find(songId))
    {
        song->fade.cap = maxVolume;
        // Lowering the cap pulls the volume down at once; raising it does not lift it. A volume of
        // 0.8 under a cap of 0.5 becomes 0.5, and stays there if the cap returns to 1.
        song->fade.volume = std::min(song->fade.volume, maxVolume);
        ApplyVolume(*song);
    }
}

void BassMusicInterface::SetVolume(double volume)
{
    backend_->SetGlobalVolume(Hundredths(volume));
}

void BassMusicInterface::SetMusicAmplify(int songId, double amount)
{
    // The backend takes whole hundredths: 0.5 is passed as 50.
    if (const BassMusicInfo* song = Find(songId))
        backend_->SetAmplify(song->handle, static_cast<int>(amount * 100));
}

} // namespace Zest
