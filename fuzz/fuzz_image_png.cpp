/*
 * Decodes arbitrary bytes in memory as a PNG; an ImageFileError is an accepted refusal, any other
 * exception escapes.
 */
#include "zest/imagefile/ImageFileError.h"
#include "zest/imagefile/ImageLib.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        ImageLib::DecodePNG(std::span<const uint8_t>(data, size), "fuzz.png");
    }
    catch (const ImageLib::ImageFileError&)
    {
    }
    return 0;
}
