#pragma once

#include "zest/util/Buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zest
{

struct DemoMarker
{
    std::string name;
    int32_t update = 0;
};

// Everything a demo file holds besides the commands' meaning.
struct DemoFile
{
    static constexpr uint32_t kMagic = 0x42BEEF78;
    static constexpr int32_t kVersion = 2;

    int32_t version = kVersion;
    int32_t seed = 0;
    std::string productVersion;
    std::vector<DemoMarker> markers;
    int32_t totalUpdates = 0;
    Buffer stream;

    // Parses a whole file image. On failure returns false with the text the player is shown:
    // "Invalid demo file." or "This demo file appears to be for '<version>'".
    bool Parse(const std::vector<uint8_t>& bytes, const std::string& expectedProductVersion,
               std::string* error);
    // The file image: version 2, the marker block, the total updates, the stream's bytes.
    std::vector<uint8_t> Serialize() const;

    // Reads and parses `path`; a missing file gives "Demo file not found: <path>".
    bool Read(const std::string& path, const std::string& expectedProductVersion, std::string* error);
    // Writes the file; false with the reason when it could not be written whole.
    bool Write(const std::string& path, std::string* error) const;
};

} // namespace Zest
