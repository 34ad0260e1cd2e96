#pragma once

#include "zest/sound/DecodedSound.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zest
{

// Songs decoded from Ogg Vorbis in full, kept as plain WAV files in a folder. A cache file is
// named after the song's whole path, so songs of the same name in different folders keep
// apart, and it is used only while it is newer than its source.
class MusicSampleCache
{
public:
    explicit MusicSampleCache(std::string folder) : folder_(std::move(folder)) {}

    // The decoded song of a name without extension: its cache file when fresh, else the
    // name's ".ogg" decoded and cached. Nothing when neither loads (the fault is logged).
    std::optional<DecodedSound> Load(const std::string& name) const;

    // Where a name is cached; nothing for a name that would climb out of the folder.
    std::optional<std::string> CacheName(const std::string& name) const;

    // A plain PCM WAV file: the 44-byte header and the samples.
    static std::vector<uint8_t> Encode(const platform::audio::PcmFormat& format,
                                       std::span<const uint8_t> samples);

private:
    std::optional<DecodedSound> ReadFresh(const std::string& cacheName, const std::string& sourceName) const;
    static void Write(const std::string& cacheName, const DecodedSound& sound);

    std::string folder_;
};

} // namespace Zest
