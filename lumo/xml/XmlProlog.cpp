/*
 * Tests narrow text for bytes beyond ASCII and builds the XML declaration for either encoding.
 */
#include "lumo/xml/XmlProlog.h"

#include <algorithm>

namespace tavok::lumo::xml
{

bool needs_utf8(std::string_view text)
{
    // Where plain char is signed, no byte could reach 0x80 without the cast.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string xml_prolog(bool utf8)
{
    return utf8 ? "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                : "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
}

} // namespace tavok::lumo::xml
