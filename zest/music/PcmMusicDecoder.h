#pragma once

#include "zest/music/MusicDecoder.h"
#include "zest/sound/DecodedSound.h"

namespace Zest
{

// Plays samples decoded already: WAV files and joined samples.
class PcmMusicDecoder final : public MusicDecoder
{
public:
    // The format must be playable.
    explicit PcmMusicDecoder(DecodedSound sound);

    uint32_t Rate() const override { return sound_.format.sample_rate; }
    uint16_t Channels() const override { return sound_.format.channels; }
    uint32_t Read(int16_t* out, uint32_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    DecodedSound sound_;
    uint64_t frames_;
    uint64_t position_ = 0;
};

} // namespace Zest
