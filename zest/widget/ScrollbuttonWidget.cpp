/*
 * Paints a scroll bar's arrow button from plain rectangles: a face, a raised or pressed edge, then
 * an arrow of four one-pixel strips. Press and hover state come from the base class; orientation
 * is set by the owning bar.
 */
#include "zest/widget/ScrollbuttonWidget.h"

#include "zest/graphics/Graphics.h"

namespace Zest
{
namespace
{

const Color kFace(212, 212, 212);
const Color kLight(255, 255, 255);
const Color kShadow(132, 132, 132);
const Color kBlack(0, 0, 0);

} // namespace

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int type)
    : ButtonWidget(id, listener), mType(type)
{
}

void ScrollbuttonWidget::Draw(Graphics* g)
{
    // The button looks raised again when the pointer is off it, even if still held. The offset d
    // shifts the arrow one pixel right and down while pressed.
    const bool pressed = mIsDown && mIsOver && !mDisabled;
    const int d = pressed ? 1 : 0;
    const int w = mWidth;
    const int h = mHeight;
    const auto fill = [g](const Color& color, int x, int y, int fw, int fh)
    {
        g->SetColor(color);
        g->FillRect(x, y, fw, fh);
    };
    fill(kFace, 0, 0, w, h);
    if (pressed)
    {
        g->SetColor(kShadow);
        g->DrawRect(0, 0, w - 1, h - 1);
    }
    else
    {
        fill(kLight, 1, 1, w - 2, 1);
        fill(kLight, 1, 1, 1, h - 2);
        fill(kBlack, 0, h - 1, w, 1);
        fill(kBlack, w - 1, 0, 1, h);
        fill(kShadow, 1, h - 2, w - 2, 1);
        fill(kShadow, w - 2, 1, 1, h - 2);
    }
    g->SetColor(mDisabled ? kShadow : kBlack);
    if (!mHorizontal && mType != 3 && mType != 4)
    {
        const bool down = mId != 0 && mType != 1;
        for (int b = 0; b < 4; ++b)
        {
            // Strips are 1, 3, 5 and 7 pixels long. At height 16 an up arrow runs from row 6 to 9,
            // while a down arrow starts with its tip on row 9 and widens upwards.
            const int y = down ? (h - 4) / 2 + d - b + 3 : (h - 4) / 2 + b + d;
            g->FillRect(w / 2 + d - b - 1, y, 2 * b + 1, 1);
        }
        return;
    }
    const bool right = mId != 0 && mType != 3;
    for (int a = 0; a < 4; ++a)
    {
        const int x = right ? (w - 4) / 2 + d - a + 3 : (w - 4) / 2 + a + d;
        g->FillRect(x, h / 2 + d - a - 1, 1, 2 * a + 1);
    }
}

} // namespace Zest
