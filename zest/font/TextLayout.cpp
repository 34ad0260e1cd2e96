/*
 * Draws and measures text on one line or wrapped to a width, obeying colour codes that begin with
 * a caret. DrawJustifiedString cuts the text into segments at the codes; DrawWordWrapped chooses
 * the line breaks and passes each line on through the clipped variant, which applies the character
 * limit. The colour of the Graphics is shared state: a code changes it for the text that follows,
 * across lines too, until DrawWordWrapped restores it at its end.
 */
#include "zest/font/TextLayout.h"

#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

namespace Zest
{

namespace
{

constexpr wchar_t kCaret = L'^';
// A code is the caret, six characters and one more that is skipped.
constexpr int kCodeLength = 8;

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    // Other characters count as 0, so a malformed code still yields a colour.
    return 0;
}

// The colour a code starting at the caret at index i selects.
Color CodeColor(const std::wstring& text, size_t i, uint32_t oldColor, int alpha)
{
    // Six characters must follow the caret; DrawJustifiedString checks this before calling.
    const std::wstring_view code(text.data() + i + 1, 6);
    if (code == L"oldclr")
    {
        const Color old(oldColor);
        return Color(old.mRed, old.mGreen, old.mBlue, alpha);
    }
    if (code[0] == L'o')
        return Color(0, 0, 0, alpha);
    // Two hex digits per channel: "FF8000" gives 255, 128, 0. Alpha comes from the caller, as a
    // code carries none.
    auto channel = [&](int k) { return HexDigit(code[k]) * 16 + HexDigit(code[k + 1]); };
    return Color(channel(0), channel(2), channel(4), alpha);
}

} // namespace

int TextLayout::DrawJustifiedString(Graphics& g, const std::wstring& text, int x, int y, int width,
                                    int justification, bool draw, int offset, int length, int32_t oldColor)
{
    Font* font = g.GetFont();
    if (!font)
        return 0;
    if (oldColor == -1)
        oldColor = static_cast<int32_t>(g.GetColor().ToInt());
    if (draw && (justification == 0 || justification == 1))
    {
        // A first pass without drawing finds the width. With a width of 100 and text of 40,
        // centring (0) moves x by 30 and right alignment (1) by 60.
        const int w =
            DrawJustifiedString(g, text, x, y, width, justification, false, offset, length, oldColor);
        x += justification == 0 ? (width - w) / 2 : width - w;
    }
    const size_t size = text.size();
    const size_t start = std::min(static_cast<size_t>(std::max(offset, 0)), size);
    // A negative length runs to the end of the text; offset 4 with length 3 covers indexes 4 to 6.
    size_t end = size;
    if (length >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(length) < size)
        end = std::max(start, static_cast<size_t>(offset) + static_cast<size_t>(length));

    std::wstring segment;
    int running = 0;
    auto flush = [&]
    {
        if (draw && !segment.empty())
            font->DrawString(&g, x + running, y, segment, g.GetColor(), g.GetClipRect());
        running += font->StringWidth(segment);
        segment.clear();
    };
    for (size_t i = start; i < end;)
    {
        const wchar_t c = text[i];
        if (c != kCaret || !g.mColorCodesEnabled)
        {
            segment += c;
            ++i;
            continue;
        }
        // A doubled caret stands for one plain caret.
        if (i + 1 < end && text[i + 1] == kCaret)
        {
            segment += kCaret;
            i += 2;
            continue;
        }
        // A code cut off by the end stops the loop: "ab^ff" draws "ab" and drops the rest.
        if (end - i - 1 < kCodeLength - 1)
            break;
        const Color next = CodeColor(text, i, static_cast<uint32_t>(oldColor), g.GetColor().mAlpha);
        if (draw)
        {
            // Drawn before SetColor, so the text ahead of the code keeps its old colour.
            if (!segment.empty())
                font->DrawString(&g, x + running, y, segment, g.GetColor(), g.GetClipRect());
            g.SetColor(next);
        }
        running += font->StringWidth(segment);
        segment.clear();
        i += kCodeLength;
    }
    flush();
    return running;
}

int TextLayout::DrawJustifiedStringClipped(Graphics& g, const std::wstring& text, int x, int y, int width,
                                           int justification, bool draw, int offset, int length,
                                           int32_t oldColor, int charLimit)
{
    // The limit is an index into the raw text, codes included. Offset 10 with length 8 and limit
    // 15 draws 5 characters; limit 10 gives -1, which tells DrawWordWrapped to stop.
    if (charLimit < offset + length)
    {
        length = charLimit - offset;
        if (length <= 0)
            return -1;
    }
    return DrawJustifiedString(g, text, x, y, width, justification, draw, offset, length, oldColor);
}

int TextLayout::DrawWordWrapped(Graphics& g, const Rect& rect, const std::wstring& text, int lineSpacing,
                                int justification, int* maxWidth, int charLimit, int* lastLineWidth)
{
    Font* font = g.GetFont();
    if (!font)
        return 0;
    const Color startColor = g.GetColor();
    uint32_t packed = startColor.ToInt();
    // Opaque white would otherwise pack to -1, which DrawJustifiedString takes as "use the current
    // colour", and that may already have been changed by a code.
    if (startColor.mAlpha == 255)
        packed &= 0x00FFFFFF;
    const auto oldColor = static_cast<int32_t>(packed);
    if (lineSpacing == -1)
        lineSpacing = font->GetLineSpacing();
    const int size = static_cast<int>(text.size());
    if (charLimit < 0)
        charLimit = size;

    int yOffset = font->GetAscent() - font->GetAscentPadding();
    int lineStart = 0;
    int pos = 0;
    int currentWidth = 0;
    wchar_t previous = 0;
    int breakPos = -1;
    int largest = 0;
    int xOffset = 0;
    // Continues a line begun by an earlier call: the first line starts after that width and has
    // that much less room.
    if (lastLineWidth)
        xOffset = currentWidth = *lastLineWidth;
    wchar_t c = 0;
    const Rect clip = g.GetClipRect();

    auto drawLine = [&](int from, int to)
    {
        return DrawJustifiedStringClipped(g, text, rect.mX + xOffset, rect.mY + yOffset, rect.mWidth,
                                          justification, true, from, to - from, oldColor, charLimit);
    };
    auto report = [&](int lineWidth)
    {
        if (maxWidth && lineWidth > *maxWidth)
            *maxWidth = lineWidth;
        if (lastLineWidth)
            *lastLineWidth = lineWidth;
    };

    while (pos < size)
    {
        c = text[pos];
        if (c == kCaret && g.mColorCodesEnabled && pos + 1 < size)
        {
            if (text[pos + 1] != kCaret)
            {
                // Codes add no width. For a doubled caret, the step below moves to the second one,
                // which is measured as a character.
                pos += kCodeLength;
                continue;
            }
            ++pos;
        }
        if (c == L' ')
            breakPos = pos;
        else if (c == L'\n')
        {
            // Pushes the width past the rectangle, so the line is ended below with the newline as
            // its break.
            currentWidth = rect.mWidth + 1;
            breakPos = pos;
            ++pos;
        }
        currentWidth += font->CharWidthKerned(c, previous);
        previous = c;
        if (currentWidth <= rect.mWidth)
        {
            ++pos;
            continue;
        }
        int lineWidth = 0;
        if (breakPos < 0)
        {
            // No space to break at, so the word is cut before the character that did not fit. A
            // line takes at least one character, or the loop would never advance.
            if (pos <= lineStart)
                ++pos;
            lineWidth = drawLine(lineStart, pos);
            if (lineWidth < 0)
                break;
            report(lineWidth);
        }
        else
        {
            const int lineTop =
                static_cast<int>(std::trunc(static_cast<float>(rect.mY + yOffset) + g.mTransY));
            // yOffset starts from the ascent, so letters rise above it; the lower bound therefore
            // reaches one spacing further. A clip from 0 to 100 with a spacing of 20 draws lines
            // up to 119.
            if (lineTop >= clip.mY && lineTop <= clip.mY + clip.mHeight + lineSpacing - 1)
                drawLine(lineStart, breakPos);
            lineWidth = currentWidth + xOffset;
            if (lineWidth < 0)
                break;
            pos = breakPos + 1;
            // Spaces after a wrap are swallowed, while those after a newline stay as indentation.
            if (c != L'\n')
                while (pos < size && text[pos] == L' ')
                    ++pos;
        }
        largest = std::max(largest, lineWidth);
        // The next line starts fresh, with no kerning across the break and no offset from an
        // earlier call.
        lineStart = pos;
        breakPos = -1;
        currentWidth = 0;
        previous = 0;
        xOffset = 0;
        yOffset += lineSpacing;
    }

    if (lineStart < size)
    {
        const int lineWidth = drawLine(lineStart, size);
        if (lineWidth >= 0)
        {
            largest = std::max(largest, lineWidth);
            report(lineWidth);
            yOffset += lineSpacing;
        }
    }
    else if (c == L'\n')
    {
        // Text ending in a newline counts one more empty line, and a following call starts at its
        // left edge.
        yOffset += lineSpacing;
        if (lastLineWidth)
            *lastLineWidth = 0;
    }
    g.SetColor(startColor);
    if (maxWidth)
        *maxWidth = largest;
    // yOffset has moved past the last line, so one spacing comes off: a start of 12, a spacing of
    // 20 and a descent of 4 give 16 for one line.
    return font->GetDescent() + yOffset - lineSpacing;
}

int TextLayout::GetWordWrappedHeight(const Graphics& g, int width, const std::wstring& text, int lineSpacing,
                                     int* maxWidth)
{
    Graphics measure;
    measure.SetFont(g.GetFont());
    // Codes are enabled whatever g says, so they take no width here; justification -1 spares the
    // extra measuring pass.
    measure.mColorCodesEnabled = true;
    return DrawWordWrapped(measure, Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth, -1, nullptr);
}

} // namespace Zest
