// Feeds arbitrary bytes to the property manager's binary file reader.
#include "FuzzInputFile.h"
#include "tavok/io/Failure.h"
#include "tavok/properties/PropertyManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile input("fuzz_property_file_", ".dat", data, size);
    try
    {
        tavok::properties::PropertyManager manager;
        manager.open(input.path());
        manager.set_read_only();
    }
    catch (const tavok::io::Failure&)
    {
        // Only a file that cannot be opened may be reported to the caller.
    }
    // A damaged file is set aside beside the input.
    std::filesystem::remove(input.path() + ".bad");
    return 0;
}
