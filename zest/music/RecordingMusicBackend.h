#pragma once

#include "zest/music/MusicBackend.h"

#include <map>
#include <string>
#include <vector>

namespace Zest
{

// A music backend that plays nothing and writes down every call, one line each (such as
// "Play 1 restart" or "SetVolume 2 0.40"), for tests of the players.
class RecordingMusicBackend final : public MusicBackend
{
public:
    MusicHandle CreateStream(std::vector<uint8_t> bytes, const std::string& name) override;
    MusicHandle LoadModule(const std::vector<uint8_t>& bytes, const std::string& name) override;
    MusicHandle CreateSample(DecodedSound sound, uint32_t loopStart) override;
    void Free(MusicHandle song) override;

    void Play(MusicHandle song, bool restart) override;
    void Stop(MusicHandle song) override;
    void Pause(MusicHandle song) override;
    MusicState State(MusicHandle song) const override;
    void SetLooping(MusicHandle song, bool looping) override;
    void SetVolume(MusicHandle song, double volume) override;
    void SetPosition(MusicHandle song, uint64_t byte) override;
    void SetOrder(MusicHandle song, int order) override;
    void SetAmplify(MusicHandle song, int amount) override;
    void SetGlobalVolume(double volume) override;

    // The calls so far, and forgets them.
    std::vector<std::string> Take();

    // Loads are refused while set.
    bool refuseLoads = false;
    // What State answers per handle; Play, Pause and Stop keep it up to date.
    std::map<MusicHandle, MusicState> states;
    // What the samples were made of, by handle.
    std::map<MusicHandle, DecodedSound> samples;
    std::map<MusicHandle, uint32_t> loopStarts;

private:
    MusicHandle Load(const std::string& line);

    std::vector<std::string> calls_;
    MusicHandle next_ = 1;
};

} // namespace Zest
