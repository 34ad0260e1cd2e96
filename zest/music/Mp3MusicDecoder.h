#pragma once

#include "zest/music/ByteCursor.h"
#include "zest/music/MusicDecoder.h"

#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace Zest
{

// MPEG audio (MP3) from memory through libmpg123.
class Mp3MusicDecoder final : public MusicDecoder
{
public:
    // A SoundFileError naming the file when no playable frame is found.
    Mp3MusicDecoder(std::vector<uint8_t> bytes, const std::string& name);
    ~Mp3MusicDecoder() override;
    Mp3MusicDecoder(const Mp3MusicDecoder&) = delete;
    Mp3MusicDecoder& operator=(const Mp3MusicDecoder&) = delete;

    uint32_t Rate() const override { return rate_; }
    uint16_t Channels() const override { return channels_; }
    uint32_t Read(int16_t* out, uint32_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    ByteCursor cursor_;
    mpg123_handle_struct* handle_ = nullptr;
    uint32_t rate_ = 0;
    uint16_t channels_ = 0;
};

} // namespace Zest
