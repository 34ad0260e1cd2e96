// Reads arbitrary bytes as an image link file and resolves its texture beside it.
#include "FuzzInputFile.h"
#include "zest/display/DDImage.h"
#include "zest/font/ImageLinkCache.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The link of a picture lies beside it under the picture's name.
    const FuzzInputFile input("fuzz_link_", ".ilnk", data, size);
    const std::string& link = input.path();

    // A fresh cache each run: link files are read once per cache.
    Zest::ImageLinkCache cache(
        [](const std::string&, bool)
        {
            auto* texture = new Zest::DDImage();
            texture->Create(32, 32);
            return texture;
        },
        [](const std::string&) {});
    delete cache.GetImage(link.substr(0, link.size() - 5) + ".png", false);
    Zest::ImageLinkCache::ParseLink(reinterpret_cast<const char*>(data), size);
    return 0;
}
