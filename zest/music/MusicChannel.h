#pragma once

#include "platform/audio/StreamSource.h"
#include "zest/music/MusicBackend.h"
#include "zest/music/MusicDecoder.h"

#include <array>
#include <memory>
#include <mutex>

namespace Zest
{

// One song playing into the mixer: decodes while it plays, converts to the output rate and to
// stereo, and loops from its loop start. The main thread steers it; the audio thread reads it.
class MusicChannel final : public platform::audio::StreamSource
{
public:
    MusicChannel(std::unique_ptr<MusicDecoder> decoder, uint64_t loopStart);

    uint32_t read(int16_t* out, uint32_t frames) override;

    // From the start when restart is set or the song had ended, else from where it was.
    void Play(bool restart);
    void Stop();
    void Pause();
    MusicState State() const;
    void SetLooping(bool looping);
    // A place in bytes of the decoded 16-bit samples.
    void SetPosition(uint64_t byte);
    bool SetOrder(int order);
    void SetAmplify(int amount);

private:
    static constexpr uint32_t kBlock = 512;

    // Output frames until the song's end; fewer than asked means it ended.
    uint32_t Produce(int16_t* out, uint32_t frames);
    // Source frames made stereo; 0 at the end.
    uint32_t ReadSource(int16_t* out, uint32_t frames);
    bool NextSourceFrame(int16_t* frame);
    void Rewind(uint64_t frame);

    mutable std::mutex lock_;
    std::unique_ptr<MusicDecoder> decoder_;
    const uint64_t loopStart_;
    MusicState state_ = MusicState::Stopped;
    bool looping_ = false;
    bool ended_ = false;

    // Rate conversion: linear between two source frames, the phase in 32.32 fixed point.
    const uint64_t step_;
    uint64_t phase_ = 0;
    bool primed_ = false;
    std::array<int16_t, 2> current_{};
    std::array<int16_t, 2> next_{};
    std::array<int16_t, 2 * kBlock> pending_{};
    uint32_t pendingCount_ = 0;
    uint32_t pendingIndex_ = 0;
    std::array<int16_t, 2 * kBlock> raw_{};
};

} // namespace Zest
