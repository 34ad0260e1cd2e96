#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavok
{

// Narrow text is UTF-8 in this program, whatever code page the caller names. Both answer the
// units produced, or -1 (leaving out alone) when the input gives nothing or, widening, is not
// UTF-8. Narrowing converts every character, U+FFFD standing for what is no character.
int narrow_text(const wchar_t* text, std::size_t count, std::string& out, unsigned code_page = 0);
int narrow_text(const wchar_t* text, std::string& out, unsigned code_page = 0);
int widen_text(const char* text, std::size_t count, std::wstring& out);

} // namespace tavok
