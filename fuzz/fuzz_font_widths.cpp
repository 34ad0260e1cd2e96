// Loads arbitrary bytes as a legacy font widths file over a 64 x 16 strip, then measures.
#include "zest/font/FontData.h"
#include "zest/font/ImageFont.h"
#include "zest/graphics/MemoryImage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("fuzz_widths_" + std::to_string(std::random_device{}()) + ".txt"))
                                        .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Zest::MemoryImage strip;
    strip.Create(64, 16);
    Zest::ImageFont font(&strip, path);
    font.StringWidth(L"AaBb \x00E9");
    font.StringWidthA("Ab\xE9\x80");
    return 0;
}
