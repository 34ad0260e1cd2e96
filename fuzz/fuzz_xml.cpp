// Parses arbitrary bytes as an XML file to the end or the first error, and asks whether it
// ended with every element closed.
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
    // A failed parse is never taken as whole, and a refusal always leaves the parse failed.
    const bool failed = parser.HasFailed();
    const bool closed = parser.CheckDocumentClosed();
    if ((failed && closed) || closed == parser.HasFailed())
        __builtin_trap();
    return 0;
}
