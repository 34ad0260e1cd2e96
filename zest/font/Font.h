#pragma once

#include "zest/graphics/Color.h"
#include "zest/graphics/Rect.h"

#include <string>

namespace Zest
{

class Graphics;

// The abstract font: four metrics and the measuring and drawing operations that the drawing
// context's text layout is built on. Text is wide; y is the baseline.
class Font
{
public:
    Font() = default;
    Font(const Font& other) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    virtual int GetAscent() const { return mAscent; }
    virtual int GetAscentPadding() const { return mAscentPadding; }
    virtual int GetDescent() const { return mHeight - mAscent; }
    virtual int GetHeight() const { return mHeight; }
    virtual int GetLineSpacingOffset() const { return mLineSpacingOffset; }
    virtual int GetLineSpacing() const { return mHeight + mLineSpacingOffset; }

    virtual int StringWidth(const std::wstring& text);
    virtual int CharWidth(wchar_t c);
    // The previous character is ignored unless a font kerns.
    virtual int CharWidthKerned(wchar_t c, wchar_t previous);
    virtual void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                            const Rect& clip);
    // A new font of the same class; the caller owns it.
    virtual Font* Clone() const = 0;

protected:
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
};

} // namespace Zest
