#pragma once

#include "zest/graphics/Rect.h"

#include <cstdint>
#include <string>

namespace Zest
{

class Graphics;

// The drawing context's text layout over its current font: justified lines with inline colour
// codes, word-wrapped paragraphs and their height. Every operation does nothing and returns 0
// when the context has no font.
class TextLayout
{
public:
    // Justification 0 centres in width, 1 aligns right, anything else left. A negative length
    // means to the end; oldColor -1 stands for the current colour. Returns the width.
    static int DrawJustifiedString(Graphics& g, const std::wstring& text, int x, int y, int width,
                                   int justification, bool draw, int offset, int length, int32_t oldColor);
    // As DrawJustifiedString, but stops at the character limit; -1 when nothing is left.
    static int DrawJustifiedStringClipped(Graphics& g, const std::wstring& text, int x, int y, int width,
                                          int justification, bool draw, int offset, int length,
                                          int32_t oldColor, int charLimit);
    // Returns the height used; lineSpacing -1 is the font's, a negative limit the whole text.
    static int DrawWordWrapped(Graphics& g, const Rect& rect, const std::wstring& text, int lineSpacing,
                               int justification, int* maxWidth, int charLimit, int* lastLineWidth);
    static int GetWordWrappedHeight(const Graphics& g, int width, const std::wstring& text, int lineSpacing,
                                    int* maxWidth);
};

} // namespace Zest
