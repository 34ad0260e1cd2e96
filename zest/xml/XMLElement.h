#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Zest
{

// One piece of an XML file as XMLParser hands it out. The caller passes the same object to
// every call; each call refills it.
class XMLElement
{
public:
    // Other code compares these numbers.
    enum : int32_t
    {
        None = 0,
        Start = 1,
        End = 2,
        Text = 3,
        Instruction = 4,
        Comment = 5,
    };

    int32_t Kind = None;
    // The names of the elements open when this one began, joined by "/": for Start its
    // parent's path, for End the path that still holds the element being closed, for Text
    // the enclosing element's path.
    std::wstring ParentPath;
    // The element name (Start, End), the text (Text), the target (Instruction); entities decoded.
    std::wstring Value;
    // An instruction's text after its target (from the white space that ended the target),
    // without "?>"; not decoded.
    std::wstring Body;
    // Entities decoded; a name given twice keeps the later value.
    std::map<std::wstring, std::wstring> Attributes;
};

} // namespace Zest
