/*
 * Implements sample loading for the built-in backend: the whole file is read into memory, handed
 * to the MP3 decoder and drained block by block into one 16-bit PCM buffer. A file that does not
 * open gives nothing, while one that opens but cannot be used throws.
 */
#include "zest/sound/FModLibrary.h"

#include "zest/music/Mp3MusicDecoder.h"
#include "zest/sound/SoundFileBytes.h"
#include "zest/sound/SoundFileError.h"

#include <vector>

namespace Zest
{

std::optional<DecodedSound> BuiltInFMod::LoadSample(const std::string& fileName)
{
    std::optional<std::vector<uint8_t>> bytes = SoundFileBytes::Read(fileName);
    if (!bytes)
        return std::nullopt;
    Mp3MusicDecoder decoder(std::move(*bytes), fileName);
    DecodedSound sound;
    sound.format.channels = decoder.Channels();
    sound.format.sample_rate = decoder.Rate();
    sound.format.bits = 16;
    if (!sound.format.playable())
        throw SoundFileError(fileName,
                             "unsupported sample format (" + std::to_string(decoder.Rate()) + " Hz)");
    const size_t frameBytes = sound.format.block_align();
    // Sized in samples, not frames: 4096 stereo frames need 8192 values.
    std::vector<int16_t> block(4096u * sound.format.channels);
    for (;;)
    {
        const uint32_t frames = decoder.Read(block.data(), 4096);
        if (frames == 0)
            break;
        const size_t bytesRead = frames * frameBytes;
        // Tested before the block is appended, so the buffer never grows past the mixer's limit. A
        // full stereo block adds 4096 * 4 = 16,384 bytes.
        if (sound.data.size() + bytesRead > platform::audio::kMaxBufferBytes)
            throw SoundFileError(fileName, "too long for a sound effect");
        const auto* first = reinterpret_cast<const uint8_t*>(block.data());
        sound.data.insert(sound.data.end(), first, first + bytesRead);
    }
    if (sound.data.empty())
        throw SoundFileError(fileName, "holds no sound");
    return sound;
}

} // namespace Zest
