/*
 * Decodes arbitrary bytes in memory as a TGA; ImageFileError ends the input normally, any other
 * exception escapes.
 */
#include "zest/imagefile/ImageFileError.h"
#include "zest/imagefile/TgaReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        ImageLib::DecodeTGA(std::span<const uint8_t>(data, size), "fuzz.tga");
    }
    catch (const ImageLib::ImageFileError&)
    {
    }
    return 0;
}
