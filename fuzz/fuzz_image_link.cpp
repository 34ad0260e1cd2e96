// Reads arbitrary bytes as an image link file and resolves its texture beside it.
#include "zest/display/DDImage.h"
#include "zest/font/ImageLinkCache.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder =
        (std::filesystem::temp_directory_path() / ("fuzz_link_" + std::to_string(std::random_device{}())))
            .string();
    static const bool made = std::filesystem::create_directories(folder);
    (void)made;
    std::ofstream(folder + "/view.ilnk", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // A fresh cache each run: link files are read once per cache.
    Zest::ImageLinkCache cache(
        [](const std::string&, bool)
        {
            auto* texture = new Zest::DDImage();
            texture->Create(32, 32);
            return texture;
        },
        [](const std::string&) {});
    delete cache.GetImage(folder + "/view.png", false);
    Zest::ImageLinkCache::ParseLink(reinterpret_cast<const char*>(data), size);
    return 0;
}
