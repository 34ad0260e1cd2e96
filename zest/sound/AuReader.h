#pragma once

#include "zest/sound/DecodedSound.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Zest
{

// Reads Sun AU files in mu-law (to 16-bit PCM) or 8-bit linear encoding. Bad files throw
// SoundFileError.
class AuReader
{
public:
    // Nothing when there is no such file.
    static std::optional<DecodedSound> Read(const std::string& fileName);
    static DecodedSound Parse(std::span<const uint8_t> bytes, const std::string& fileName);

    // One mu-law code as a 16-bit sample.
    static int16_t MuLawSample(uint8_t code);
};

} // namespace Zest
