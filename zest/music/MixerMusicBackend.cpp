/*
 * Implements the music backend on top of a shared mixer. Each handle maps to a song with its
 * channel, its volume and the mixer stream it holds, where a negative stream number means none.
 * Loading only creates the channel; Play attaches it to a mixer stream, and Stop, Free and the
 * destructor give the stream back. Pausing keeps it. Calls with an unknown handle change nothing.
 */
#include "zest/music/MixerMusicBackend.h"

#include "zest/music/ModuleMusicDecoder.h"
#include "zest/music/MusicChannel.h"
#include "zest/music/PcmMusicDecoder.h"
#include "zest/sound/SoundFileError.h"

#include <cstdio>
#include <new>

namespace Zest
{

MixerMusicBackend::MixerMusicBackend(std::shared_ptr<platform::audio::Mixer> mixer) : mixer_(std::move(mixer))
{
}

MixerMusicBackend::~MixerMusicBackend()
{
    // The mixer is shared and may outlive this object, so songs still attached must be taken off
    // it.
    for (auto& [handle, song] : songs_)
        Detach(song);
}

// Prints and keeps the message, and returns 0 so that a creating function can pass the refusal
// straight on as its handle.
MusicHandle MixerMusicBackend::Refuse(const std::string& fault)
{
    std::fprintf(stderr, "%s\n", fault.c_str());
    lastError_ = fault;
    return 0;
}

MusicHandle MixerMusicBackend::Add(std::shared_ptr<MusicChannel> channel)
{
    const MusicHandle handle = nextHandle_++;
    // Indexing creates the entry; the song holds no mixer stream until it is first played.
    songs_[handle].channel = std::move(channel);
    return handle;
}

// A decoder that cannot open the data throws; here that turns into handle 0 and a stored message.
MusicHandle MixerMusicBackend::CreateStream(std::vector<uint8_t> bytes, const std::string& name)
{
    try
    {
        return Add(std::make_shared<MusicChannel>(MusicDecoder::OpenStream(std::move(bytes), name), 0));
    }
    catch (const SoundFileError& error)
    {
        return Refuse(error.what());
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(name + ": out of memory");
    }
}

MusicHandle MixerMusicBackend::LoadModule(const std::vector<uint8_t>& bytes, const std::string& name)
{
    try
    {
        auto channel = std::make_shared<MusicChannel>(std::make_unique<ModuleMusicDecoder>(bytes, name), 0);
        // Modules loop unless told otherwise.
        channel->SetLooping(true);
        return Add(std::move(channel));
    }
    catch (const SoundFileError& error)
    {
        return Refuse(error.what());
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(name + ": out of memory");
    }
}

MusicHandle MixerMusicBackend::CreateSample(DecodedSound sound, uint32_t loopStart)
{
    // Data must consist of whole blocks: 10 bytes in blocks of 4 are refused. The format is tested
    // first, so the block size is used only when it is playable.
    if (!sound.format.playable() || sound.data.size() % sound.format.block_align() != 0)
        return Refuse("a sample in an unplayable format");
    return Add(
        std::make_shared<MusicChannel>(std::make_unique<PcmMusicDecoder>(std::move(sound)), loopStart));
}

MixerMusicBackend::Song* MixerMusicBackend::Find(MusicHandle song)
{
    const auto found = songs_.find(song);
    return found == songs_.end() ? nullptr : &found->second;
}

const MixerMusicBackend::Song* MixerMusicBackend::Find(MusicHandle song) const
{
    const auto found = songs_.find(song);
    return found == songs_.end() ? nullptr : &found->second;
}

// Resetting the number marks the song as detached, so a second call has no stream left to give
// back.
void MixerMusicBackend::Detach(Song& song)
{
    if (song.stream >= 0 && mixer_)
        mixer_->detach_stream(song.stream);
    song.stream = -1;
}

void MixerMusicBackend::ApplyGain(const Song& song)
{
    // The gain is the product of both volumes: 0.5 and 0.8 give 0.4. A detached song is skipped
    // and gets its gain when Play attaches it.
    if (song.stream >= 0 && mixer_)
        mixer_->set_stream_gain(song.stream, static_cast<float>(song.volume * globalVolume_));
}

void MixerMusicBackend::Free(MusicHandle handle)
{
    if (Song* song = Find(handle))
    {
        // Detaching comes first because the stream number is lost with the entry.
        Detach(*song);
        songs_.erase(handle);
    }
}

// A paused song still has its stream and goes on with it; a new or stopped one is attached first.
// Without a mixer the channel is still told to play, so its state can change.
void MixerMusicBackend::Play(MusicHandle handle, bool restart)
{
    Song* song = Find(handle);
    if (!song)
        return;
    if (song->stream < 0 && mixer_)
    {
        song->stream = mixer_->attach_stream(song->channel);
        // The channel is left unstarted and the number stays negative, so a later Play tries to
        // attach again.
        if (song->stream < 0)
        {
            Refuse("music: every mixer stream is taken");
            return;
        }
        // Volumes set while the song was detached have not reached the mixer yet.
        ApplyGain(*song);
    }
    song->channel->Play(restart);
}

void MixerMusicBackend::Stop(MusicHandle handle)
{
    if (Song* song = Find(handle))
    {
        song->channel->Stop();
        // A stopped song occupies no mixer stream, which leaves it free for another.
        Detach(*song);
    }
}

void MixerMusicBackend::Pause(MusicHandle handle)
{
    // The stream stays attached, so resuming cannot fail for want of a free one.
    if (Song* song = Find(handle))
        song->channel->Pause();
}

MusicState MixerMusicBackend::State(MusicHandle handle) const
{
    const Song* song = Find(handle);
    // An unknown handle reads as stopped, the same as a song that is not running.
    return song ? song->channel->State() : MusicState::Stopped;
}

void MixerMusicBackend::SetLooping(MusicHandle handle, bool looping)
{
    if (Song* song = Find(handle))
        song->channel->SetLooping(looping);
}

void MixerMusicBackend::SetVolume(MusicHandle handle, double volume)
{
    if (Song* song = Find(handle))
    {
        // Stored even while detached, so that Play can apply it later.
        song->volume = volume;
        ApplyGain(*song);
    }
}

void MixerMusicBackend::SetPosition(MusicHandle handle, uint64_t byte)
{
    if (Song* song = Find(handle))
        song->channel->SetPosition(byte);
}

void MixerMusicBackend::SetOrder(MusicHandle handle, int order)
{
    // Needs no mixer stream: the order goes to the channel, which exists from loading on.
    if (Song* song = Find(handle))
        song->channel->SetOrder(order);
}

void MixerMusicBackend::SetAmplify(MusicHandle handle, int amount)
{
    if (Song* song = Find(handle))
        song->channel->SetAmplify(amount);
}

void MixerMusicBackend::SetGlobalVolume(double volume)
{
    globalVolume_ = volume;
    // Each attached stream holds a finished product, so all of them are computed anew.
    for (const auto& [handle, song] : songs_)
        ApplyGain(song);
}

} // namespace Zest
