/*
 * Parses arbitrary bytes in memory as an AU sound; SoundFileError is the one exception accepted as
 * an outcome.
 */
#include "zest/sound/AuReader.h"
#include "zest/sound/SoundFileError.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        Zest::AuReader::Parse(std::span<const uint8_t>(data, size), "fuzz.au");
    }
    catch (const Zest::SoundFileError&)
    {
    }
    return 0;
}
