#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{

// Turns one song into 16-bit samples while it plays. Read and Seek run on the audio thread
// under the channel's lock; a fault there ends the song, it never throws.
class MusicDecoder
{
public:
    virtual ~MusicDecoder() = default;

    virtual uint32_t Rate() const = 0;
    // 1 or 2.
    virtual uint16_t Channels() const = 0;
    // Up to frames of interleaved samples; 0 at the end.
    virtual uint32_t Read(int16_t* out, uint32_t frames) = 0;
    // Moves to a frame; false when the song cannot go there.
    virtual bool Seek(uint64_t frame) = 0;
    // Moves a module to an order; false for anything else.
    virtual bool SeekOrder(int) { return false; }
    // A module's loudness, 0 to 100 with 50 unchanged.
    virtual void SetAmplify(int) {}

    // A decoder for a whole WAV, Ogg Vorbis or MP3 file, told by its content; a
    // SoundFileError naming the file when none can read it.
    static std::unique_ptr<MusicDecoder> OpenStream(std::vector<uint8_t> bytes, const std::string& name);
};

} // namespace Zest
