// Parses arbitrary bytes as a source file whose every line carries tweakable markers.
#include "zest/devtools/ModValParser.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Zest::ModValRecord record;
    std::string error;
    Zest::ModValParser::Parse(
        in, "fuzz.cpp", [&](int) { return &record; }, &error);
    return 0;
}
