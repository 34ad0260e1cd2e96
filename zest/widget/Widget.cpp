/*
 * Supplies the default behaviour of a widget: state setters that request redraws, input handlers
 * that mostly do nothing until overridden, and helpers for text, numbers and hit tests. Changes to
 * visibility or bounds also refresh what the mouse is over, since the pointer may not have moved.
 * Mouse codes are decoded here and passed on to the button handlers. A widget may have no manager,
 * so code that needs one tests for it first.
 */
#include "zest/widget/Widget.h"

#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/widget/WidgetHost.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Zest
{
namespace
{

constexpr int kTabKey = 9;
constexpr int kShiftKey = 16;

} // namespace

void Widget::ZOrderChanged() {}

void Widget::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    if (visible)
    {
        // A hidden widget is not drawn, so it keeps the mark it had when it went; a mark finds a
        // widget marked already and stops there. Shown, it is marked anew: its parent and what
        // lies over it are drawn with it.
        mDirty = false;
        MarkDirty();
    }
    else
        MarkAreaDirty();
    if (mWidgetManager)
        TreeRoot()->RefreshMouseOver();
}

// Replaces the whole table: entries beyond count are gone, and lookups there give the fallback or
// default colour.
void Widget::SetColorsRgba(const int colors[][4], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColorsRgb(const int colors[][3], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2]));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    // Setting an index past the end grows the table and fills the gap with default colours: index
    // 3 on an empty table leaves 0 to 2 as Color().
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1, Color());
    mColors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

Color Widget::GetColorOr(int index, const Color& fallback)
{
    // The fallback covers indexes outside the table; a gap filled by SetColor gives its default
    // colour instead.
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return fallback;
    return mColors[static_cast<size_t>(index)];
}

const Color& Widget::GetColor(int index)
{
    // Static so that the returned reference stays valid after the call. A reference into the table
    // lasts only until the table is cleared or grows.
    static const Color kDefault;
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return kDefault;
    return mColors[static_cast<size_t>(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (disabled == mDisabled)
        return;
    mDisabled = disabled;
    if (disabled && mWidgetManager)
        mWidgetManager->DisableWidget(this);
    MarkDirty();
    // A widget enabled under a resting pointer would get no mouse event, so the last position is
    // sent to the manager again.
    if (!disabled && mWidgetManager && Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->SetMousePosition(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::SetHandCursor(bool hand)
{
    if (mWidgetManager && mWidgetManager->mHost)
        mWidgetManager->mHost->SetWidgetCursor(hand ? 1 : 0);
}

void Widget::ResizeRect(const Rect& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (x == mX && y == mY && width == mWidth && height == mHeight)
        return;
    // Must come before the new bounds are stored, so that the old area is redrawn; MarkDirty
    // afterwards covers the new one.
    MarkAreaDirty();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mWidgetManager)
        TreeRoot()->RefreshMouseOver();
}

void Widget::Move(int x, int y)
{
    // Goes through the virtual Resize, so an override of it sees moves too.
    Resize(x, y, mWidth, mHeight);
}

bool Widget::WantsFocus()
{
    return mWantsFocus;
}

// Ignores the priority; override this one to draw differently by priority.
void Widget::DrawOverlayAt(Graphics* g, int)
{
    DrawOverlay(g);
}

void Widget::DrawOverlay(Graphics*) {}

void Widget::GotFocus()
{
    mHasFocus = true;
}

void Widget::LostFocus()
{
    mHasFocus = false;
}

void Widget::KeyChar(wchar_t) {}

void Widget::KeyDown(int key)
{
    if (key != kTabKey || !mWidgetManager)
        return;
    // Tab follows the links set in mTabNext, or mTabPrev with shift down. A null link leaves the
    // focus where it is.
    Widget* next = mWidgetManager->mKeyDown[kShiftKey] ? mTabPrev : mTabNext;
    if (next)
        mWidgetManager->SetFocus(next);
}

void Widget::KeyUp(int) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int, int) {}
void Widget::MouseDownButton(int, int, int, int) {}

void Widget::DecodeClickCode(int clickCode, int& button, int& clickCount)
{
    // Tested first, so 3 means one middle click and not three left ones. Negative codes are the
    // right button: -2 is a right double click.
    if (clickCode == 3)
    {
        button = 2;
        clickCount = 1;
    }
    else if (clickCode < 0)
    {
        button = 1;
        clickCount = -clickCode;
    }
    else
    {
        button = 0;
        clickCount = clickCode;
    }
}

// An override of this that does not call the base gets no MouseDownButton.
void Widget::MouseDown(int x, int y, int clickCode)
{
    int button = 0, count = 0;
    DecodeClickCode(clickCode, button, count);
    MouseDownButton(x, y, button, count);
}

void Widget::MouseUpButton(int, int, int, int) {}

void Widget::MouseUp(int x, int y, int clickCode)
{
    // A release reaches both handlers, the one without button details first, so a subclass can
    // override whichever suits it.
    MouseUpAt(x, y);
    int button = 0, count = 0;
    DecodeClickCode(clickCode, button, count);
    MouseUpButton(x, y, button, count);
}

void Widget::MouseUpAt(int, int) {}
void Widget::MouseDrag(int, int) {}
void Widget::MouseWheel(int) {}

bool Widget::HitTest(int, int)
{
    // The whole rectangle counts as hit; override for widgets of another shape.
    return true;
}

Rect Widget::DrawCenteredLineShadowed(Graphics* g, int y, const std::wstring& text, const Color& textColor,
                                      const Color& shadowColor, int offsetX, int offsetY)
{
    Font* font = g->GetFont();
    if (!font)
        return Rect();
    const int w = font->StringWidth(text);
    const int x = (mWidth - w) / 2;
    g->SetColor(shadowColor);
    g->DrawString(text, x + offsetX, y + offsetY);
    g->SetColor(textColor);
    g->DrawString(text, x, y);
    // Covers text and shadow together. A negative offset moves the start and a positive one just
    // widens: x 50, width 100 and offset -2 give 48 and 102.
    return Rect(x + std::min(offsetX, 0), y + std::min(offsetY, 0) - font->GetAscent(), w + std::abs(offsetX),
                font->GetHeight() + std::abs(offsetY));
}

Rect Widget::DrawCenteredLine(Graphics* g, int y, const std::wstring& text)
{
    Font* font = g->GetFont();
    if (!font)
        return Rect();
    const int w = font->StringWidth(text);
    const int x = (mWidth - w) / 2;
    g->DrawString(text, x, y);
    return Rect(x, y - font->GetAscent(), w, font->GetHeight());
}

int Widget::WriteString(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
                        bool draw, int offset, int length)
{
    // The caller's colour code setting is saved and put back, because the context is shared with
    // later drawing.
    const bool codes = g->mColorCodesEnabled;
    g->mColorCodesEnabled = true;
    const int result = g->DrawJustifiedString(text, x, y, width, justification, draw, offset, length, -1);
    g->mColorCodesEnabled = codes;
    return result;
}

int Widget::WriteWordWrapped(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing,
                             int justification)
{
    const bool codes = g->mColorCodesEnabled;
    g->mColorCodesEnabled = true;
    const int result = g->DrawWordWrapped(rect, text, lineSpacing, justification);
    g->mColorCodesEnabled = codes;
    return result;
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing)
{
    return g->GetWordWrappedHeight(width, text, lineSpacing);
}

int Widget::CountDigits(int number)
{
    int digits = 1;
    // The power is 64 bits wide so that it can pass the largest int without overflow. Zero and
    // negative numbers count as one digit.
    for (long long power = 10; power <= number; power *= 10)
        ++digits;
    return digits;
}

// Expects a strip of ten equally wide cells, 0 to 9 from left to right. Negative numbers are drawn
// as 0.
int Widget::DrawNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing)
{
    const int celWidth = strip->GetWidth() / 10;
    const int digits = CountDigits(number);
    long long divisor = 1;
    for (int i = 1; i < digits; ++i)
        divisor *= 10;
    const long long value = number < 0 ? 0 : number;
    for (int j = 0; j < digits; ++j, divisor /= 10)
    {
        // Digits come out from the highest down: 305 starts with divisor 100 and gives 3, 0, 5.
        const int digit = static_cast<int>((value / divisor) % 10);
        const int place = x + j * (spacing + celWidth);
        // A new copy for each digit, since clips intersected on one context would leave nothing
        // after the first.
        Graphics cel(*g);
        cel.IntersectClipRect(place, y, celWidth, strip->GetHeight());
        // The strip is shifted left until the wanted cell lies in the clip: digit 3 with 12-pixel
        // cells starts 36 pixels before its place.
        cel.DrawImage(strip, place - celWidth * digit, y);
    }
    return digits;
}

bool Widget::Contains(int x, int y)
{
    // The right and bottom edges are outside, so widgets side by side do not share a pixel: x 5
    // and width 10 cover 5 to 14.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

Rect Widget::GetInsetRect()
{
    // Width 100 with insets 10 left and 5 right gives 85, starting 10 further in. Insets larger
    // than the widget give a negative size.
    return Rect(mX + mInsets.mLeft, mY + mInsets.mTop, mWidth - mInsets.mLeft - mInsets.mRight,
                mHeight - mInsets.mTop - mInsets.mBottom);
}

} // namespace Zest
