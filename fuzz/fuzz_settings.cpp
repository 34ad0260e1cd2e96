#include "platform/settings/FileSettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Settings files are written by the program but read back from the user's folder: any text
// must parse or fail with SettingsFormatError, and what parses must format and parse the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        const auto entries = platform::FileSettingsStore::parse(text, "fuzz.reg");
        const auto again =
            platform::FileSettingsStore::parse(platform::FileSettingsStore::format(entries), "fuzz.reg");
        if (again != entries)
            __builtin_trap();
    }
    catch (const platform::SettingsFormatError&)
    {
    }
    return 0;
}
