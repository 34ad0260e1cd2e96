#pragma once

#include "zest/sound/DecodedSound.h"

#include <cstdint>
#include <span>
#include <string>

namespace Zest
{

// Reads PCM WAV files, plain ones and the sound cache's (whose "dep " chunk must still match
// its source and whose "xor " chunk unscrambles the samples). Bad files throw SoundFileError.
class WavReader
{
public:
    enum class Status
    {
        Loaded,
        Missing, // no such file
        Stale,   // a cache file whose source has changed
    };
    struct Result
    {
        Status status = Status::Missing;
        DecodedSound sound;
    };

    static Result Read(const std::string& fileName);
    static Result Parse(std::span<const uint8_t> bytes, const std::string& fileName);
};

} // namespace Zest
