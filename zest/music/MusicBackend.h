#pragma once

#include "zest/sound/DecodedSound.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zest
{

// A loaded song of a music backend; 0 is no song.
using MusicHandle = uint32_t;

// What a song's channel is doing, numbered as the players compare them.
enum class MusicState
{
    Stopped = 0,
    Playing = 1,
    Paused = 3,
};

// The music library both music players play through: streams decoded while they play, module
// music and decoded samples, each on a channel of its own. A handle that is not loaded is
// ignored.
class MusicBackend
{
public:
    virtual ~MusicBackend() = default;

    // A stream over a whole WAV, Ogg Vorbis or MP3 file (told by its content); 0 when refused,
    // the fault logged with the name.
    virtual MusicHandle CreateStream(std::vector<uint8_t> bytes, const std::string& name) = 0;
    // Module music from a whole file; 0 when refused.
    virtual MusicHandle LoadModule(const std::vector<uint8_t>& bytes, const std::string& name) = 0;
    // Decoded samples; when looping, the song goes on from loopStart (in frames) after its end.
    virtual MusicHandle CreateSample(DecodedSound sound, uint32_t loopStart) = 0;
    virtual void Free(MusicHandle song) = 0;

    // Plays from the start when restart is set, else from where the song was.
    virtual void Play(MusicHandle song, bool restart) = 0;
    // Stops where it is: a later play without restart goes on from there.
    virtual void Stop(MusicHandle song) = 0;
    virtual void Pause(MusicHandle song) = 0;
    virtual MusicState State(MusicHandle song) const = 0;
    virtual void SetLooping(MusicHandle song, bool looping) = 0;
    // 0 (silent) to 1 (full).
    virtual void SetVolume(MusicHandle song, double volume) = 0;
    // A stream's or sample's place in bytes of its decoded 16-bit samples.
    virtual void SetPosition(MusicHandle song, uint64_t byte) = 0;
    // A module's place by its order number; one the module does not have is ignored.
    virtual void SetOrder(MusicHandle song, int order) = 0;
    // A module's loudness, 0 to 100 with 50 unchanged.
    virtual void SetAmplify(MusicHandle song, int amount) = 0;
    // The volume of every song, 0 to 1.
    virtual void SetGlobalVolume(double volume) = 0;
};

} // namespace Zest
