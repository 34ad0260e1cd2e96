// Feeds arbitrary archive layouts (written scrambled, so the fuzzer works on the plain bytes)
// to the pak layer and reads every entry it accepts with every operation.
#include "zest/pak/PakFormat.h"
#include "zest/pak/PakInterface.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{

const std::string& ArchivePath()
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("fuzz_pak_" + std::to_string(std::random_device{}()) + ".pak"))
                                        .string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> scrambled(data, data + size);
    Zest::PakScrambleCopy(scrambled.data(), data, size);
    std::ofstream(ArchivePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(scrambled.data()), static_cast<std::streamsize>(size));

    Zest::PakInterface pak;
    if (!pak.AddPakFile(ArchivePath()))
        return 0;
    std::vector<char> buffer(4096);
    for (const auto& [key, entry] : pak.Entries())
    {
        Zest::PakFilePtr file = pak.FOpen(key, "rb");
        if (!file)
            continue;
        while (pak.FRead(buffer.data(), 3, buffer.size() / 3, file.get()) > 0)
        {
        }
        pak.FSeek(file.get(), -7, SEEK_END);
        pak.UnGetC('x', file.get());
        while (pak.FGetS(buffer.data(), 17, file.get()))
        {
        }
        pak.FSeek(file.get(), 1, SEEK_SET);
        while (pak.FGetWC(file.get()) != 0xFFFF)
        {
        }
        pak.FClose(std::move(file));
    }
    Zest::FindData found;
    auto search = pak.FindFirstFile("*", found);
    for (int i = 0; search && i < 64 && pak.FindNextFile(search.get(), found); ++i)
    {
    }
    return 0;
}
