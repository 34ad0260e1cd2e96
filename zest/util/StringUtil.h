#pragma once

#include <cstdarg>
#include <string>

// String, number and formatting helpers of the framework. Narrow strings are UTF-8 byte strings;
// wide strings hold one character per element. Everything here is pure and thread-safe.
namespace Zest
{

// Letter case through the C library's "C" locale rules (ASCII letters only for narrow text).
std::string StringToUpper(const std::string& text);
std::string StringToLower(const std::string& text);
std::wstring WStringToUpper(const std::wstring& text);

// Narrow to wide: valid UTF-8 is decoded; any other text widens byte by byte (ISO 8859-1),
// so every narrow text gives a result.
std::wstring StringToWString(const std::string& text);
std::wstring& StringToWString(const std::string& text, std::wstring& out);
// Wide to UTF-8; a surrogate pair held in two elements is one character, and anything else
// that is no character (a lone surrogate, a value above U+10FFFF) becomes U+FFFD.
std::string WStringToString(const std::wstring& text);
std::string& WStringToString(const std::wstring& text, std::string& out);
std::wstring WStringFromChars(const std::wstring& text);

// Drops leading and trailing white space.
std::string Trim(const std::string& text);

// Decimal with "," between groups of three digits (1234567 gives "1,234,567"); negative
// numbers give an empty text, as callers only pass counts and sizes.
std::wstring IntToWString(int value);

// Replaces &lt; &amp; &gt; &quot; &apos; &nbsp; (a space) and &cr; (a line feed); any other
// name between "&" and ";" gives a lone "&". An "&" without a later ";" stays.
std::wstring DecodeXmlEntities(const std::wstring& text);

// Decimal, or hexadecimal after "0x"/"0X", with an optional leading "-". Any other character
// gives false and 0. No overflow check.
bool StringToInt(const std::string& text, int* result);
bool WStringToInt(const std::wstring& text, int* result);
// Decimal with an optional "-" and ".", no exponent; false and 0 on anything else.
bool WStringToDouble(const std::wstring& text, double* result);

// printf-style formatting into a string of any length, in the "C" locale. Wide formats follow
// the C library: "%ls" for a wide string argument, "%s" for a narrow one.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::wstring FormatWString(const wchar_t* format, ...);
std::wstring VFormatWString(const wchar_t* format, va_list args);

} // namespace Zest
