#pragma once

#include <string>
#include <string_view>

namespace tavok::lumo::xml
{

// Replaces the characters that the XML reader would take as markup by the entities it
// decodes ("&amp;", "&quot;", "&lt;", "&gt;", "&apos;", and "&cr;" for a line feed), so that
// any attribute value reads back as it was written.
template <class Char> std::basic_string<Char> escape_xml(std::basic_string_view<Char> text)
{
    std::basic_string<Char> out;
    out.reserve(text.size());
    for (const Char c : text)
    {
        const char* entity = nullptr;
        switch (c)
        {
        case Char('&'):
            entity = "&amp;";
            break;
        case Char('"'):
            entity = "&quot;";
            break;
        case Char('<'):
            entity = "&lt;";
            break;
        case Char('>'):
            entity = "&gt;";
            break;
        case Char('\''):
            entity = "&apos;";
            break;
        case Char('\n'):
            entity = "&cr;";
            break;
        default:
            break;
        }
        if (!entity)
        {
            out += c;
            continue;
        }
        for (const char* e = entity; *e; ++e)
            out += Char(*e);
    }
    return out;
}

inline std::string escape_xml(const std::string& text)
{
    return escape_xml<char>(text);
}
inline std::wstring escape_xml(const std::wstring& text)
{
    return escape_xml<wchar_t>(text);
}

// Element text is trimmed and has its white-space runs collapsed by the reader; spaces that
// would be lost are written as "&nbsp;", which reads back as a space.
std::wstring escape_xml_text(const std::wstring& text);

} // namespace tavok::lumo::xml
