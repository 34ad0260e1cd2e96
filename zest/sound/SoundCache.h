#pragma once

#include "zest/sound/DecodedSound.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Zest
{

// The decoded-sound cache: WAV files that remember their source ("dep " chunk: its name and
// last-write time) and carry their samples scrambled by one byte ("xor " chunk).
class SoundCache
{
public:
    // The byte this program scrambles cached samples with.
    static constexpr uint8_t kScramble = 0x5A;

    // Where the sound of a relative name is cached; nothing for absolute names, and for
    // names that would climb out of the cache folder.
    static std::optional<std::string> CacheName(const std::string& cacheFolder, const std::string& name);

    // The source's last-write time as a Windows file time: an archive entry's own time, else
    // the plain file's; 0 when it cannot be found.
    static uint64_t FileWriteTime(const std::string& name);

    // Writes the cache file for a sound decoded from the source; false when it cannot be
    // written (the cache is then simply missing).
    static bool Write(const std::string& cacheName, const platform::audio::PcmFormat& format,
                      std::span<const uint8_t> samples, const std::string& sourceName);

    // The bytes of a cache file.
    static std::vector<uint8_t> Encode(const platform::audio::PcmFormat& format,
                                       std::span<const uint8_t> samples, const std::string& sourceName,
                                       uint64_t sourceTime, uint8_t scramble);
};

} // namespace Zest
