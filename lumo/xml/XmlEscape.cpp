#include "lumo/xml/XmlEscape.h"

namespace tavok::lumo::xml
{

std::wstring escape_xml_text(const std::wstring& text)
{
    const std::wstring escaped = escape_xml(text);
    std::wstring out;
    out.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i)
    {
        const wchar_t c = escaped[i];
        // A single space between two other characters survives; any other space does not.
        const bool lone_inner_space =
            c == L' ' && i > 0 && i + 1 < escaped.size() && escaped[i - 1] != L' ' && escaped[i + 1] != L' ';
        if (c == L' ' && !lone_inner_space)
            out += L"&nbsp;";
        else
            out += c;
    }
    return out;
}

} // namespace tavok::lumo::xml
