#pragma once

#include <cstdint>
#include <string>

namespace Zest
{

class PakArchive;

// One file inside an archive. The interface that loaded it owns it; pointers stay valid while
// that interface lives.
struct PakEntry
{
    const PakArchive* archive = nullptr;
    // The name as stored in the directory, with "/" between folders, letter case untouched.
    std::string name;
    // Windows file time: 100-nanosecond intervals since 1 January 1601 UTC.
    uint64_t fileTime = 0;
    // Where the entry's (scrambled) bytes start in the archive file, and how many there are;
    // always inside the file.
    uint64_t offset = 0;
    uint32_t size = 0;
    // The entry's first byte in the archive's mapped view.
    const uint8_t* data = nullptr;
};

} // namespace Zest
