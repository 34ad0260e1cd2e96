// A linker map file lying in the working folder is outside data: any bytes must be read, and the
// crash report's pairs named from them, without harm. The bytes up to the first NUL are the map
// file, the rest (when there is a NUL) the report to name.
#include "FuzzInputFile.h"
#include "zest/crash/MapFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, '\0', size));
    const size_t mapSize = end != nullptr ? static_cast<size_t>(end - data) : size;
    std::string report = end != nullptr
                             ? std::string(reinterpret_cast<const char*>(end) + 1, size - mapSize - 1)
                             : std::string("Logical Address: 0001:00000014\r\n"
                                           "00401014  0001:00000014 game\r\n"
                                           "00402000  0002:00000000 game\r\n");
    const FuzzInputFile input("fuzz_crash_map_", ".map", data, mapSize);
    Zest::MapFile map;
    std::string error;
    map.Load(input.path(), &error);
    map.Resolve(report);
    return 0;
}
