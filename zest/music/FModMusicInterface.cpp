/*
 * Plays two kinds of song through a shared music backend: samples, decoded whole and fetched
 * through a cache, and modules. The kind is fixed when the song is recorded and decides which
 * volume scale applies and how play and fade-in behave. The music volume is kept here and
 * multiplied into each song's own volume, so a change to any factor has to go through ApplyVolume
 * to be heard.
 */
#include "zest/music/FModMusicInterface.h"

#include "zest/sound/FModInstance.h"
#include "zest/sound/SoundFileBytes.h"
#include "zest/sound/SoundFileError.h"

#include <cstdio>
#include <new>

namespace Zest
{

FModMusicInterface::FModMusicInterface(std::shared_ptr<MusicBackend> backend, std::string cacheFolder)
    : MusicPlayer(std::move(backend)), cache_(std::move(cacheFolder))
{
    // Paired with the FreeFModDLL call in the destructor.
    LoadFModDLL();
}

FModMusicInterface::~FModMusicInterface()
{
    FreeFModDLL();
}

bool FModMusicInterface::Record(int songId, MusicHandle handle, bool isSample, bool sampleLoop)
{
    FModMusicInfo song;
    song.handle = handle;
    song.isSample = isSample;
    song.sampleLoop = sampleLoop;
    // The qualified name is needed: this class's own Record hides the inherited one.
    return MusicPlayer::Record(songId, song);
}

std::optional<DecodedSound> FModMusicInterface::LoadCachedSample(const std::string& name) const
{
    return cache_.Load(name);
}

bool FModMusicInterface::LoadSampleMusic(int songId, const std::string& fileName, bool sampleLoop)
{
    std::optional<DecodedSound> sound = LoadCachedSample(fileName);
    // A name that does not load records nothing. Loop start 0 makes the whole sample repeat.
    return sound && Record(songId, backend_->CreateSample(std::move(*sound), 0), true, sampleLoop);
}

bool FModMusicInterface::LoadIntroLoopMusic(int songId, const std::string& introName,
                                            const std::string& loopName, bool sampleLoop)
{
    std::optional<DecodedSound> intro = LoadCachedSample(introName);
    std::optional<DecodedSound> loop = LoadCachedSample(loopName);
    // The two parts are joined as raw bytes under the intro's format, so the formats must be
    // equal.
    if (!intro || !loop || !(intro->format == loop->format))
        return false;
    // Counted before the loop part is appended, since the data grows there. With 4-byte blocks,
    // 176400 bytes of intro put the loop start at frame 44100.
    const auto introFrames = static_cast<uint32_t>(intro->data.size() / intro->format.block_align());
    intro->data.insert(intro->data.end(), loop->data.begin(), loop->data.end());
    // The loop part repeats whole: from the end of the intro to the end of the song.
    return Record(songId, backend_->CreateSample(std::move(*intro), introFrames), true, sampleLoop);
}

// Every file loaded this way is a module, whatever its extension. Both faults are printed and then
// share the final return.
bool FModMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    try
    {
        const std::optional<std::vector<uint8_t>> bytes = SoundFileBytes::Read(fileName);
        return bytes && Record(songId, backend_->LoadModule(*bytes, fileName), false, false);
    }
    catch (const SoundFileError& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf(stderr, "%s: out of memory\n", fileName.c_str());
    }
    return false;
}

void FModMusicInterface::ApplyVolume(const FModMusicInfo& song)
{
    const int scale = song.isSample ? sampleVolumeScale_ : moduleVolumeScale_;
    // The product is cut to whole hundredths: music volume 0.5, song volume 0.33 and scale 100
    // make 16.5, which is sent as 0.16.
    backend_->SetVolume(song.handle, static_cast<int>(musicVolume_ * song.fade.volume * scale) / 100.0);
}

void FModMusicInterface::StartSample(const FModMusicInfo& song)
{
    backend_->Play(song.handle, true);
    backend_->SetLooping(song.handle, song.sampleLoop);
}

// Jumps to the song's volume cap and cancels a running fade by clearing its step.
void FModMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    FModMusicInfo* song = Find(songId);
    if (!song)
        return;
    song->fade.volume = song->fade.cap;
    song->fade.step = 0;
    if (song->isSample)
    {
        // Sample songs start over and loop as they were loaded, whatever the call asks.
        StartSample(*song);
        ApplyVolume(*song);
        return;
    }
    ApplyVolume(*song);
    backend_->SetLooping(song->handle, !noLoop);
    backend_->Play(song->handle, true);
    // The order is set after Play, which has been told to restart. The offset is passed as it is,
    // -1 included; FadeIn skips this call for -1.
    backend_->SetOrder(song->handle, offset);
}

// The fade starts from the song's present volume, which is not reset to zero here.
void FModMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    FModMusicInfo* song = Find(songId);
    if (!song)
        return;
    song->fade.step = speed;
    const bool playing = backend_->State(song->handle) == MusicState::Playing;
    if (song->isSample)
    {
        // A sample already playing is not started over; only its fade direction changes. The
        // offset and noLoop have no effect on samples.
        if (!playing)
            StartSample(*song);
        ApplyVolume(*song);
        return;
    }
    // A module already playing goes on from where it is.
    ApplyVolume(*song);
    // Looping is updated even for a module that is already playing.
    backend_->SetLooping(song->handle, !noLoop);
    if (!playing)
        backend_->Play(song->handle, true);
    if (offset != -1)
        backend_->SetOrder(song->handle, offset);
}

void FModMusicInterface::FadeOut(int songId, bool stopSong, double speed)
{
    if (FModMusicInfo* song = Find(songId))
    {
        // Callers give a positive speed; the sign makes the volume fall.
        song->fade.step = -speed;
        song->fade.stopOnFade = stopSong;
    }
}

void FModMusicInterface::ResumeMusic(int songId)
{
    // Unpausing: a stopped song stays stopped.
    const FModMusicInfo* song = Find(songId);
    // The state test matters because Play would also start a stopped song.
    if (song && backend_->State(song->handle) == MusicState::Paused)
        backend_->Play(song->handle, false);
}

void FModMusicInterface::SetVolume(double volume)
{
    musicVolume_ = volume;
    // The music volume is a factor in each song's volume, so songs already loaded must be sent
    // their new product.
    for (const auto& [id, song] : songs_)
        ApplyVolume(song);
}

} // namespace Zest
