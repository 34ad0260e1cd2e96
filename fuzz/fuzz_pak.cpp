// Feeds arbitrary archive layouts (written scrambled, so the fuzzer works on the plain bytes)
// to the pak layer, looks every stored name up the ways callers do, which runs it through
// name normalisation, and reads every entry it accepts with every operation.
#include "FuzzInputFile.h"
#include "zest/pak/PakFormat.h"
#include "zest/pak/PakInterface.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> scrambled(data, data + size);
    Zest::PakScrambleCopy(scrambled.data(), data, size);
    const FuzzInputFile archive("fuzz_pak_", ".pak", scrambled.data(), size);

    Zest::PakInterface pak;
    if (!pak.AddPakFile(archive.path()))
        return 0;
    std::vector<char> buffer(4096);
    Zest::FindData found;
    for (const auto& [key, entry] : pak.Entries())
    {
        pak.FileExists(entry.name);
        pak.IsInPak(entry.name);
        if (auto search = pak.FindFirstFile(entry.name + "*", found))
            pak.FindClose(std::move(search));
        Zest::PakFilePtr file = pak.FOpen(entry.name, "rb");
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
    auto search = pak.FindFirstFile("*", found);
    for (int i = 0; search && i < 64 && pak.FindNextFile(search.get(), found); ++i)
    {
    }
    return 0;
}
