// Plain WAV files and the sound cache's own WAV files.
#include "zest/sound/SoundFileError.h"
#include "zest/sound/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        Zest::WavReader::Parse(std::span<const uint8_t>(data, size), "fuzz.wav");
    }
    catch (const Zest::SoundFileError&)
    {
    }
    return 0;
}
