#pragma once

#include "zest/sound/DecodedSound.h"

#include <optional>
#include <string>

namespace Zest
{

// Decodes Ogg Vorbis files in full to 16-bit PCM with the integer decoder, reading through
// the pak layer. Bad files throw SoundFileError.
class OggReader
{
public:
    // Nothing when there is no such file.
    static std::optional<DecodedSound> Read(const std::string& fileName);
};

} // namespace Zest
