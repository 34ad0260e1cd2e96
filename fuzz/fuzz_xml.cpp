// Parses arbitrary bytes as an XML file to the end or the first error.
#include "zest/xml/XMLParser.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("fuzz_xml_" + std::to_string(std::random_device{}()) + ".xml"))
                                        .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Zest::XMLParser parser;
    if (!parser.OpenFile(path))
        return 0;
    Zest::XMLElement element;
    while (parser.NextElement(element))
    {
    }
    return 0;
}
