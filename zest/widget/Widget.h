#pragma once

#include "zest/graphics/Color.h"
#include "zest/widget/WidgetContainer.h"

#include <string>
#include <vector>

namespace Zest
{

class Image;

// Margins that shrink a widget's hit rectangle.
struct Insets
{
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mRight = 0;
    int32_t mBottom = 0;
};

// Everything on screen that receives input: visibility, disabled state, focus and mouse state,
// a colour table, insets, tab order and the input handlers the widget manager calls.
class Widget : public WidgetContainer
{
public:
    Widget() = default;

    virtual void ZOrderChanged();
    virtual void SetVisible(bool visible);
    virtual void SetColorsRgba(const int colors[][4], int count);
    virtual void SetColorsRgb(const int colors[][3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColorOr(int index, const Color& fallback);
    virtual const Color& GetColor(int index);
    virtual void SetDisabled(bool disabled);
    virtual void SetHandCursor(bool hand);
    virtual void ResizeRect(const Rect& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    virtual void DrawOverlayAt(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* g);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t ch);
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    virtual void MouseDownButton(int x, int y, int button, int clickCount);
    virtual void MouseDown(int x, int y, int clickCode);
    virtual void MouseUpButton(int x, int y, int button, int clickCount);
    virtual void MouseUp(int x, int y, int clickCode);
    virtual void MouseUpAt(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int delta);
    virtual bool HitTest(int x, int y);
    // Text helpers over the drawing context's font; y is the baseline. The shadow is drawn first,
    // moved by the offset; both return the rectangle covered.
    virtual Rect DrawCenteredLineShadowed(Graphics* g, int y, const std::wstring& text,
                                          const Color& textColor, const Color& shadowColor, int offsetX,
                                          int offsetY);
    virtual Rect DrawCenteredLine(Graphics* g, int y, const std::wstring& text);
    // Justified text with colour codes on for the call; returns its width.
    virtual int WriteString(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
                            bool draw = true, int offset = 0, int length = -1);
    // Word-wrapped text with colour codes on for the call; returns the height used.
    virtual int WriteWordWrapped(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing,
                                 int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing);
    virtual int CountDigits(int number);
    virtual int DrawNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing);
    virtual bool Contains(int x, int y);
    virtual Rect GetInsetRect();

    // The button (0 left, 1 right, 2 middle) and click count of a click code.
    static void DecodeClickCode(int clickCode, int& button, int& clickCount);

    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false;
    std::vector<Color> mColors;
    Insets mInsets;
    bool mDoFinger = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
};

} // namespace Zest
