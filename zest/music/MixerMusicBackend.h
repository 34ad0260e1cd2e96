#pragma once

#include "platform/audio/Mixer.h"
#include "zest/music/MusicBackend.h"

#include <map>
#include <memory>
#include <string>

namespace Zest
{

class MusicChannel;

// Our music library: each song is a channel the mixer pulls while the song is started, so that
// loaded songs that do not play cost nothing.
class MixerMusicBackend final : public MusicBackend
{
public:
    explicit MixerMusicBackend(std::shared_ptr<platform::audio::Mixer> mixer);
    ~MixerMusicBackend() override;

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

    // The last refused file, naming it and the fault.
    const std::string& LastError() const { return lastError_; }

private:
    struct Song
    {
        std::shared_ptr<MusicChannel> channel;
        double volume = 1.0;
        // The mixer's stream slot while the song is started, else -1.
        int stream = -1;
    };

    MusicHandle Add(std::shared_ptr<MusicChannel> channel);
    Song* Find(MusicHandle song);
    const Song* Find(MusicHandle song) const;
    void Detach(Song& song);
    void ApplyGain(const Song& song);
    MusicHandle Refuse(const std::string& fault);

    std::shared_ptr<platform::audio::Mixer> mixer_;
    std::map<MusicHandle, Song> songs_;
    MusicHandle nextHandle_ = 1;
    double globalVolume_ = 1.0;
    std::string lastError_;
};

} // namespace Zest
