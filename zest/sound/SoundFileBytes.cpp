/*
 * Loads a whole sound file into memory: it seeks to the end to learn the size, returns to the
 * start and reads everything in one call.
 */
#include "zest/sound/SoundFileBytes.h"

#include "zest/pak/PakAccess.h"
#include "zest/sound/SoundFileError.h"

#include <cstdio>

namespace Zest
{

std::optional<std::vector<uint8_t>> SoundFileBytes::Read(const std::string& fileName)
{
    const PakFilePtr file = PakFOpen(fileName, "rb");
    if (!file)
        return std::nullopt;
    if (PakFSeek(file.get(), 0, SEEK_END) != 0)
        throw SoundFileError(fileName, "cannot be read");
    const int size = PakFTell(file.get());
    PakFSeek(file.get(), 0, SEEK_SET);
    if (size < 0)
        throw SoundFileError(fileName, "cannot be read");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A short read is an error, so callers never get a buffer whose tail is only zero fill.
    if (PakFRead(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw SoundFileError(fileName, "cannot be read whole");
    return bytes;
}

} // namespace Zest
