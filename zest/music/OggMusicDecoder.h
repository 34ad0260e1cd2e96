#pragma once

#include "zest/music/ByteCursor.h"
#include "zest/music/MusicDecoder.h"

#include <string>
#include <vector>

struct OggVorbis_File;

namespace Zest
{

// Ogg Vorbis from memory through the integer decoder.
class OggMusicDecoder final : public MusicDecoder
{
public:
    // A SoundFileError naming the file when the stream cannot be played.
    OggMusicDecoder(std::vector<uint8_t> bytes, const std::string& name);
    ~OggMusicDecoder() override;
    OggMusicDecoder(const OggMusicDecoder&) = delete;
    OggMusicDecoder& operator=(const OggMusicDecoder&) = delete;

    uint32_t Rate() const override { return rate_; }
    uint16_t Channels() const override { return channels_; }
    uint32_t Read(int16_t* out, uint32_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    ByteCursor cursor_;
    std::unique_ptr<OggVorbis_File> vorbis_;
    uint32_t rate_ = 0;
    uint16_t channels_ = 0;
};

} // namespace Zest
