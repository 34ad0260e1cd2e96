// The Ogg Vorbis reader reads through the file layer: each input is written to a file first.
#include "zest/sound/OggReader.h"
#include "zest/sound/SoundFileError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/fuzz_sound_ogg_" + std::to_string(getpid()) + ".ogg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    try
    {
        Zest::OggReader::Read(path);
    }
    catch (const Zest::SoundFileError&)
    {
    }
    return 0;
}
