// Parses arbitrary bytes as an XML file to the end or the first error.
#include "FuzzInputFile.h"
#include "zest/xml/XMLParser.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile input("fuzz_xml_", ".xml", data, size);
    Zest::XMLParser parser;
    if (!parser.OpenFile(input.path()))
        return 0;
    Zest::XMLElement element;
    while (parser.NextElement(element))
    {
    }
    return 0;
}
