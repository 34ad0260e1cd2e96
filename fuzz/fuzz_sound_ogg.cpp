// The Ogg Vorbis reader reads through the file layer: each input is written to a file first.
#include "FuzzInputFile.h"
#include "zest/sound/OggReader.h"
#include "zest/sound/SoundFileError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile input("fuzz_sound_ogg_", ".ogg", data, size);
    try
    {
        Zest::OggReader::Read(input.path());
    }
    catch (const Zest::SoundFileError&)
    {
    }
    return 0;
}
