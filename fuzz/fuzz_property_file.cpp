// Feeds arbitrary bytes to the property manager's binary file reader.
#include "tavok/io/Failure.h"
#include "tavok/properties/PropertyManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file =
        (std::filesystem::temp_directory_path() / "fuzz_property_file.dat").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try
    {
        tavok::properties::PropertyManager manager;
        manager.open(file);
        manager.set_read_only();
    }
    catch (const tavok::io::Failure&)
    {
        // Only a file that cannot be opened may be reported to the caller.
    }
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".bad");
    return 0;
}
