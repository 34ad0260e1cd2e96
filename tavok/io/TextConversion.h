#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavok
{

// Wide text (UTF-32 in memory) as UTF-16 code units, with surrogate pairs above U+FFFF.
std::u16string to_utf16(std::wstring_view text);
// UTF-16 code units back to wide text; an unpaired surrogate is kept as its own unit.
std::wstring from_utf16(std::u16string_view units);

// Narrow text is UTF-8 in this program, whatever code page the caller names. Both answer the
// units produced, or -1 (leaving out alone) when the input is invalid or gives nothing.
int narrow_text(const wchar_t* text, std::size_t count, std::string& out, unsigned code_page = 0);
int narrow_text(const wchar_t* text, std::string& out, unsigned code_page = 0);
int widen_text(const char* text, std::size_t count, std::wstring& out);

} // namespace tavok
