/*
 * Turns calls into text lines and keeps just enough state to answer questions about songs. The
 * three creating calls go through Load, which hands out handles counting up from 1; Play, Stop and
 * Pause then change the state stored under such a handle. A test drives the code that uses the
 * backend, compares the lines from Take and may look into the public maps.
 */
#include "zest/music/RecordingMusicBackend.h"

#include <cstdio>
#include <utility>

namespace Zest
{
namespace
{

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

// The line is recorded before a refusal, so refused attempts show up too. A refusal returns 0,
// which is no handle since counting starts at 1, and uses up no number.
MusicHandle RecordingMusicBackend::Load(const std::string& line)
{
    calls_.push_back(line);
    if (refuseLoads)
        return 0;
    states[next_] = MusicState::Stopped;
    return next_++;
}

MusicHandle RecordingMusicBackend::CreateStream(std::vector<uint8_t> bytes, const std::string& name)
{
    return Load("CreateStream " + name + " " + std::to_string(bytes.size()));
}

MusicHandle RecordingMusicBackend::LoadModule(const std::vector<uint8_t>& bytes, const std::string& name)
{
    return Load("LoadModule " + name + " " + std::to_string(bytes.size()));
}

MusicHandle RecordingMusicBackend::CreateSample(DecodedSound sound, uint32_t loopStart)
{
    const MusicHandle handle =
        Load("CreateSample " + std::to_string(sound.data.size()) + " " + std::to_string(loopStart));
    // A refused load leaves no entry under handle 0.
    if (handle != 0)
    {
        samples[handle] = std::move(sound);
        loopStarts[handle] = loopStart;
    }
    return handle;
}

void RecordingMusicBackend::Free(MusicHandle song)
{
    calls_.push_back("Free " + std::to_string(song));
    // State answers Stopped for a freed song, while its entries in samples and loopStarts stay
    // readable.
    states.erase(song);
}

void RecordingMusicBackend::Play(MusicHandle song, bool restart)
{
    calls_.push_back("Play " + std::to_string(song) + (restart ? " restart" : ""));
    states[song] = MusicState::Playing;
}

void RecordingMusicBackend::Stop(MusicHandle song)
{
    calls_.push_back("Stop " + std::to_string(song));
    states[song] = MusicState::Stopped;
}

void RecordingMusicBackend::Pause(MusicHandle song)
{
    calls_.push_back("Pause " + std::to_string(song));
    // Only a playing song can become paused; a stopped one stays stopped.
    if (states[song] == MusicState::Playing)
        states[song] = MusicState::Paused;
}

MusicState RecordingMusicBackend::State(MusicHandle song) const
{
    const auto found = states.find(song);
    return found == states.end() ? MusicState::Stopped : found->second;
}

void RecordingMusicBackend::SetLooping(MusicHandle song, bool looping)
{
    calls_.push_back("SetLooping " + std::to_string(song) + (looping ? " on" : " off"));
}

void RecordingMusicBackend::SetVolume(MusicHandle song, double volume)
{
    calls_.push_back("SetVolume " + std::to_string(song) + " " + Number(volume));
}

void RecordingMusicBackend::SetPosition(MusicHandle song, uint64_t byte)
{
    calls_.push_back("SetPosition " + std::to_string(song) + " " + std::to_string(byte));
}

void RecordingMusicBackend::SetOrder(MusicHandle song, int order)
{
    calls_.push_back("SetOrder " + std::to_string(song) + " " + std::to_string(order));
}

void RecordingMusicBackend::SetAmplify(MusicHandle song, int amount)
{
    calls_.push_back("SetAmplify " + std::to_string(song) + " " + std::to_string(amount));
}

void RecordingMusicBackend::SetGlobalVolume(double volume)
{
    calls_.push_back("SetGlobalVolume " + Number(volume));
}

std::vector<std::string> RecordingMusicBackend::Take()
{
    // The exchange leaves an empty list, so the next Take holds only later calls; handles and
    // states carry on.
    return std::exchange(calls_, {});
}

} // namespace Zest
