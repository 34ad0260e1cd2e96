/*
 * Turns the mouse and update calls of a widget into listener events and draws the button from
 * them. The mIsDown and mIsOver flags are read here, not set; together with mDisabled and
 * mInverted they decide the pressed look. Entering and leaving prepare mOverAlpha, Update moves it
 * step by step, and DrawImageLook uses it as the strength of the over image. The listener is
 * called without a null check, so it must be set and must outlive the button's use.
 */
#include "zest/widget/ButtonWidget.h"

#include "zest/font/Font.h"
#include "zest/font/SysFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/widget/ButtonListener.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>

namespace Zest
{
namespace
{

// Colours are fetched by row position, GetColor(0) to GetColor(5), so the order matters and the
// count given in the constructor must match.
constexpr int kButtonColors[][3] = {
    {0, 0, 0},       // label
    {0, 0, 0},       // label under the mouse or pressed
    {0, 0, 0},       // dark bevel edge
    {255, 255, 255}, // light bevel edge
    {132, 132, 132}, // inner shadow edge
    {212, 212, 212}, // face
};

// Draws with images modulated by a white of the given strength, then restores the context.
template <typename DrawFn> void DrawFaded(Graphics* g, double alpha, DrawFn draw)
{
    const bool colorize = g->GetColorizeImages();
    const Color color = g->GetColor();
    g->SetColorizeImages(true);
    // The cast drops the fraction: an alpha of 0.5 gives 127.
    g->SetColor(Color(255, 255, 255, static_cast<int>(alpha * 255)));
    draw();
    g->SetColorizeImages(colorize);
    g->SetColor(color);
}

} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mButtonListener(listener)
{
    mHasAlpha = true;
    SetColorsRgb(kButtonColors, 6);
}

ButtonWidget::~ButtonWidget() = default;

void ButtonWidget::SetFont(Font* font)
{
    // The clone is made before the old font is deleted, so passing the button's own font works.
    // Null drops the font, and the next Draw makes the default one if there is a label.
    mFont.reset(font ? font->Clone() : nullptr);
}

bool ButtonWidget::IsButtonDown()
{
    return mIsDown && mIsOver && !mDisabled;
}

void ButtonWidget::EnsureLabelFont(int pointSize)
{
    if (!mFont && !mLabel.empty())
        mFont = std::make_unique<SysFont>("Arial Unicode MS", pointSize);
}

// Needs a font. For a width of 100 and a label of 40, justify 0 centres at 30, 1 aligns right at
// 60, and other values start at 0.
int ButtonWidget::LabelX() const
{
    const int labelWidth = mFont->StringWidth(mLabel);
    if (mLabelJustify == 0)
        return (mWidth - labelWidth) / 2;
    return mLabelJustify == 1 ? mWidth - labelWidth : 0;
}

int ButtonWidget::LabelY() const
{
    const int ascent = mFont->GetAscent();
    // For a height of 30 and an ascent of 12 this is (30 + 12 - 2 - 1) / 2 = 19.
    return (mHeight + ascent - ascent / 6 - 1) / 2;
}

void ButtonWidget::MarkDirtyOnHoverChange()
{
    if (mIsDown || HasOverImage() || GetColor(0) != GetColor(1))
        MarkDirty();
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver)
        mButtonListener->OnButtonHeld(mId);
    // Fades out only when the button is neither hovered nor held; a speed of 0 clears the strength
    // at once. Dragging off while pressed matches neither branch, so the strength stays where it
    // was until release.
    if (!mIsDown && !mIsOver && mOverAlpha > 0)
    {
        mOverAlpha = mOverAlphaSpeed > 0 ? std::max(0.0, mOverAlpha - mOverAlphaSpeed) : 0.0;
        MarkDirty();
    }
    else if (mIsOver && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1)
    {
        mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
        MarkDirty();
    }
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (HasDisabledImage())
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in, strength left from an unfinished fade-out would keep the over image half
    // transparent; at 0, drawing falls through to the full-strength hover case.
    if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    MarkDirtyOnHoverChange();
    mButtonListener->OnButtonEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    if (mOverAlphaSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    // With a fade-out but no fade-in the strength stayed 0 during the hover, so it starts from 1
    // to give Update something to lower.
    if (mOverAlphaSpeed > 0 && mOverAlpha == 0)
        mOverAlpha = 1;
    MarkDirtyOnHoverChange();
    mButtonListener->OnButtonLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    mButtonListener->OnButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDownButton(int, int, int, int clickCount)
{
    mButtonListener->OnButtonDown(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUpButton(int, int, int, int)
{
    // Releasing outside the button, or without focus, is no click. MarkDirty still runs
    // afterwards, so the listener must not delete the button inside this callback.
    if (mIsOver && mWidgetManager && mWidgetManager->mHasFocus)
        mButtonListener->OnButtonClick(mId);
    MarkDirty();
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& source, int x, int y)
{
    if (source.mWidth != 0)
    {
        if (mButtonImage)
            g->DrawImage(mButtonImage, x, y, source);
    }
    else if (image)
        g->DrawImage(image, x, y);
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    EnsureLabelFont(10);
    bool pressed = IsButtonDown();
    // Inversion changes only the drawn state; the listener events are unaffected.
    if (mInverted)
        pressed = !pressed;
    int labelX = 0, labelY = 0;
    if (mFont)
    {
        labelX = LabelX();
        labelY = LabelY();
        g->SetFont(mFont.get());
    }
    if (mButtonImage || mDownImage)
        DrawImageLook(g, pressed);
    else
        DrawBevelLook(g, pressed);
    if (!mFont)
        return;
    const int shift = pressed ? 1 : 0;
    g->SetColor(GetColor(pressed && (mButtonImage || mDownImage) ? 1 : (mIsOver ? 1 : 0)));
    g->DrawString(mLabel, labelX + shift, labelY + shift);
}

void ButtonWidget::DrawImageLook(Graphics* g, bool pressed)
{
    if (pressed)
    {
        // Without a down image, the over or normal image moved by one pixel shows the press.
        if (HasDownImage())
            DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
        else if (HasOverImage())
            DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
        else
            DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
        return;
    }
    if (mDisabled && HasDisabledImage())
        DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    else if (mOverAlpha > 0 && HasOverImage())
    {
        // The normal image lies beneath while the over image is partly transparent; at full
        // strength it is not drawn.
        if (HasNormalImage() && mOverAlpha < 1)
            DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        DrawFaded(g, mOverAlpha, [&] { DrawButtonImage(g, mOverImage, mOverRect, 0, 0); });
    }
    else if ((mIsOver || mIsDown) && HasOverImage())
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    else if (HasNormalImage())
        DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
}

void ButtonWidget::DrawBevelLook(Graphics* g, bool pressed)
{
    if (mFrameNoDraw)
        return;
    const int w = mWidth;
    const int h = mHeight;
    const auto fill = [g](const Color& color, int x, int y, int fw, int fh)
    {
        g->SetColor(color);
        g->FillRect(x, y, fw, fh);
    };
    fill(GetColor(5), 0, 0, w, h);
    // Swapping the light and dark edges makes the box look sunken. The top and left lines stop one
    // pixel short, leaving the shared corners to the bottom and right lines.
    const Color& topLeft = GetColor(pressed ? 2 : 3);
    const Color& bottomRight = GetColor(pressed ? 3 : 2);
    fill(topLeft, 0, 0, w - 1, 1);
    fill(topLeft, 0, 0, 1, h - 1);
    fill(bottomRight, 0, h - 1, w, 1);
    fill(bottomRight, w - 1, 0, 1, h);
    if (pressed)
    {
        fill(GetColor(4), 1, 1, w - 3, 1);
        fill(GetColor(4), 1, 1, 1, h - 3);
    }
    else
    {
        fill(GetColor(4), 1, h - 2, w - 2, 1);
        fill(GetColor(4), w - 2, 1, 1, h - 2);
    }
}

} // namespace Zest
