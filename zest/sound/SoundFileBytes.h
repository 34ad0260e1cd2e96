#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zest
{

// A sound file's bytes, read whole through the pak layer.
class SoundFileBytes
{
public:
    // Nothing when the file cannot be opened; a SoundFileError when it cannot be read whole.
    static std::optional<std::vector<uint8_t>> Read(const std::string& fileName);
};

} // namespace Zest
