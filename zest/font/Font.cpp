/*
 * Defaults in which both character widths end in the virtual StringWidth, so overriding that one
 * serves all three.
 */
#include "zest/font/Font.h"

namespace Zest
{

int Font::StringWidth(const std::wstring&)
{
    return 0;
}

int Font::CharWidth(wchar_t c)
{
    return StringWidth(std::wstring(1, c));
}

int Font::CharWidthKerned(wchar_t c, wchar_t)
{
    return CharWidth(c);
}

// Text stays invisible unless a derived font overrides this.
void Font::DrawString(Graphics*, int, int, const std::wstring&, const Color&, const Rect&) {}

} // namespace Zest
