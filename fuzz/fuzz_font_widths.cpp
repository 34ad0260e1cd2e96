// Loads arbitrary bytes as a legacy font widths file over a 64 x 16 strip, then measures.
#include "FuzzInputFile.h"
#include "zest/font/FontData.h"
#include "zest/font/ImageFont.h"
#include "zest/graphics/MemoryImage.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile input("fuzz_widths_", ".txt", data, size);
    Zest::MemoryImage strip;
    strip.Create(64, 16);
    Zest::ImageFont font(&strip, input.path());
    font.StringWidth(L"AaBb \x00E9");
    font.StringWidthA("Ab\xE9\x80");
    return 0;
}
