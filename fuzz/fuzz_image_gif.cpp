/*
 * Decodes each input from memory as a GIF; an ImageFileError ends it normally, any other exception
 * escapes.
 */
#include "zest/imagefile/GifDecoder.h"
#include "zest/imagefile/ImageFileError.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        ImageLib::DecodeGIF(std::span<const uint8_t>(data, size), "fuzz.gif");
    }
    catch (const ImageLib::ImageFileError&)
    {
    }
    return 0;
}
