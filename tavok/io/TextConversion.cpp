/*
 * Converts between wide text and UTF-8 through the platform layer, replacing out only on success.
 */
#include "tavok/io/TextConversion.h"

#include "platform/text/TextEncoding.h"

#include <cwchar>

namespace tavok
{

int narrow_text(const wchar_t* text, std::size_t count, std::string& out, unsigned)
{
    // Returning here means text is not touched when count is 0, so the overload below can pass a
    // null pointer.
    if (count == 0)
        return -1;
    out = platform::wide_to_utf8(std::wstring_view(text, count));
    return static_cast<int>(out.size());
}

int narrow_text(const wchar_t* text, std::string& out, unsigned code_page)
{
    return narrow_text(text, text ? std::wcslen(text) : 0, out, code_page);
}

int widen_text(const char* text, std::size_t count, std::wstring& out)
{
    // A local takes the conversion, so a failure cannot leave partial text in out.
    std::wstring result;
    if (count == 0 || !platform::utf8_to_wide(std::string_view(text, count), result))
        return -1;
    out = std::move(result);
    return static_cast<int>(out.size());
}

} // namespace tavok
