/*
 * Draws a dialog button from a component image, or leaves the drawing to ButtonWidget when there
 * is none. Draw picks between the whole image for every state and, when mNormalRect has a width,
 * the state rectangles handled by DrawStateRects. The label comes last, so it lies on top, and a
 * pressed button shifts by mTranslateX and mTranslateY.
 */
#include "zest/dialog/DialogButton.h"

#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"

namespace Zest
{
namespace
{

constexpr int kDialogButtonColors[][3] = {
    {255, 255, 255}, // label
    {255, 255, 255}, // label under the mouse
    {0, 0, 0},       {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

} // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage)
{
    mDoFinger = true;
    SetColorsRgb(kDialogButtonColors, 6);
}

// Picks one state in order of precedence: disabled, pressed, fading, then over or normal. A
// disabled button without a disabled rectangle falls through to the other states.
void DialogButton::DrawStateRects(Graphics* g, bool pressed)
{
    const Rect whole(0, 0, mWidth, mHeight);
    if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0)
        g->DrawImageBox(mDisabledRect, whole, mComponentImage);
    else if (pressed)
        g->DrawImageBox(mDownRect, whole, mComponentImage);
    else if (mOverAlpha > 0)
    {
        // During a fade the normal state lies beneath the translucent over state. At mOverAlpha
        // 0.5 the latter is drawn with alpha 127.
        if (mOverAlpha < 1)
            g->DrawImageBox(mNormalRect, whole, mComponentImage);
        const bool colorize = g->GetColorizeImages();
        const Color color = g->GetColor();
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        g->DrawImageBox(mOverRect, whole, mComponentImage);
        // The colorizing state is put back, or later images would be tinted too.
        g->SetColorizeImages(colorize);
        g->SetColor(color);
    }
    else
        g->DrawImageBox(mIsOver ? mOverRect : mNormalRect, whole, mComponentImage);
}

void DialogButton::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    if (!mComponentImage)
    {
        ButtonWidget::Draw(g);
        return;
    }
    EnsureLabelFont(12);
    const bool pressed = IsButtonDown();
    if (mNormalRect.mWidth == 0)
    {
        // Here the image shifts together with the label; with state rectangles the shift comes
        // after the image, so only the label moves.
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawImageBox(Rect(0, 0, mWidth, mHeight), mComponentImage);
    }
    else
    {
        DrawStateRects(g, pressed);
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
    }
    if (mFont)
    {
        g->SetFont(mFont.get());
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        const int ascent = mFont->GetAscent();
        const int x = (mWidth - mFont->StringWidth(mLabel)) / 2 + mTextOffsetX;
        // Centers the visible letters by their baseline. For a height of 24, an ascent of 12 and a
        // padding of 2 this is (24 + 12 - 2 - 2 - 1) / 2 = 15.
        const int y = (mHeight + ascent - mFont->GetAscentPadding() - ascent / 6 - 1) / 2 + mTextOffsetY;
        g->DrawString(mLabel, x, y);
    }
    // Undoes the shift, so that the caller gets its origin back.
    if (pressed)
        g->Translate(-mTranslateX, -mTranslateY);
}

} // namespace Zest
