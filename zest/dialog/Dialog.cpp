/*
 * Lays out, draws and runs a message box whose buttons are siblings in the widget manager, not
 * children of the dialog. The constructor creates the buttons, OnAddedToManager and
 * OnRemovedFromManager take them in and out along with the dialog, and Resize and ZOrderChanged
 * keep them on it and in front of it. A click reaches OnButtonClick, which sets mResult and tells
 * the listener; WaitForResult runs the main loop until it sees that result. GetPreferredHeight and
 * Draw share one vertical layout, so a change to the spacing of one needs the same change in the
 * other.
 */
#include "zest/dialog/Dialog.h"

#include "zest/app/ZestAppBase.h"
#include "zest/dialog/DialogButton.h"
#include "zest/font/Font.h"
#include "zest/font/SysFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/widget/DialogListener.h"
#include "zest/widget/WidgetHostOf.h"

#include <algorithm>

namespace Zest
{
namespace
{

const Color kPlainFace(80, 80, 80);
const Color kPlainOutline(255, 255, 255);
const Color kShadow(0, 0, 0, 128);

// Keeps value in [low, high]; a range that is empty gives low.
int KeepWithin(int value, int low, int high)
{
    // The low bound is applied last and therefore wins: 50 kept within -8 and -20 becomes -20,
    // then -8.
    return std::max(low, std::min(value, high));
}

// The labels of the two buttons of each button mode.
struct ButtonLabels
{
    const wchar_t* yes;
    const wchar_t* no;
};

// In mode 3 the label points into footer, so the result may be used only while that string lives
// unchanged.
ButtonLabels LabelsOf(int buttonMode, const std::wstring& footer)
{
    switch (buttonMode)
    {
    case 1:
        return {L"YES", L"NO"};
    case 2:
        return {L"OK", L"CANCEL"};
    case 3:
        return {footer.c_str(), nullptr};
    default:
        return {nullptr, nullptr};
    }
}

} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal,
               const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
               int buttonMode)
    : mDialogListener(gApp), mComponentImage(componentImage), mDialogHeader(header), mDialogFooter(footer),
      mDialogLines(lines), mButtonMode(buttonMode),
      mButtonHeight(buttonComponentImage ? buttonComponentImage->GetHeight() : 24), mId(id), mIsModal(isModal)
{
    mHasTransparencies = true;
    mHasAlpha = true;
    const ButtonLabels labels = LabelsOf(buttonMode, footer);
    if (labels.yes)
    {
        mYesButton = std::make_unique<DialogButton>(buttonComponentImage, kYesButtonId, this);
        mYesButton->mLabel = labels.yes;
    }
    if (labels.no)
    {
        mNoButton = std::make_unique<DialogButton>(buttonComponentImage, kNoButtonId, this);
        mNoButton->mLabel = labels.no;
    }
    // Labels are white over a button image and black on the plain button.
    const int label = buttonComponentImage ? 255 : 0;
    const int colors[][3] = {
        {255, 255, 255},       // header
        {255, 255, 0},         // lines
        {255, 255, 255},       // footer
        {label, label, label}, // button labels
        {label, label, label}, // button labels under the mouse
        {80, 80, 80},          // face of the plain look
        {255, 255, 255},       // outline of the plain look
    };
    SetColorsRgb(colors, 7);
}

Dialog::~Dialog()
{
    // The record is shared with a WaitForResult that may still be running further up the stack;
    // the result is copied there because the members are about to go.
    mLife->alive = false;
    mLife->result = mResult;
    // The buttons are siblings: they must not stay in a tree once they are gone.
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button && button->mParent)
            button->mParent->RemoveWidget(button);
}

// Creates the default fonts on first need. A font set before then is kept, and setting a null font
// brings the default back at the next measuring or drawing.
void Dialog::EnsureFonts()
{
    if (!mHeaderFont)
        mHeaderFont = std::make_unique<SysFont>("Arial Unicode MS", 14);
    if (!mLinesFont)
        mLinesFont = std::make_unique<SysFont>("Arial Unicode MS", 12);
}

// Needs mLinesFont, so EnsureFonts must have run before.
int Dialog::LinesSpacing() const
{
    return mLinesFont->GetLineSpacing() + mLineSpacingOffset;
}

void Dialog::SetButtonFont(Font* font)
{
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            button->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font)
{
    // The dialog owns a clone, so the caller keeps its own font.
    mHeaderFont.reset(font ? font->Clone() : nullptr);
}

void Dialog::SetLinesFont(Font* font)
{
    mLinesFont.reset(font ? font->Clone() : nullptr);
}

// Adds up the height the texts and buttons take at the given width, skipping empty parts. A gap is
// added only when something stands above it, which is what before records.
int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    const int left = mBackgroundInsets.mLeft + mContentInsets.mLeft;
    const int right = mBackgroundInsets.mRight + mContentInsets.mRight;
    int height =
        mBackgroundInsets.mTop + mContentInsets.mTop + mBackgroundInsets.mBottom + mContentInsets.mBottom;
    bool before = false;
    if (!mDialogHeader.empty())
    {
        height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        before = true;
    }
    if (!mDialogLines.empty())
    {
        if (before)
            height += mSpaceAfterHeader;
        Graphics measure;
        measure.SetFont(mLinesFont.get());
        // The 4 pixels are the 2 that Draw leaves free on each side of the lines; another width
        // here would wrap the text differently from what is drawn.
        height += GetWordWrappedHeight(&measure, width - left - right - 4, mDialogLines, LinesSpacing());
        before = true;
    }
    if (!mDialogFooter.empty() && mButtonMode != 3)
    {
        height += (before ? 8 : 0) + mHeaderFont->GetLineSpacing();
        before = true;
    }
    // One test is enough for both buttons, as they share a row. With a height of 24 and text
    // above, the row adds 8 + 24 + 8 = 40.
    if (mYesButton)
        height += (before ? 8 : 0) + mButtonHeight + 8;
    return height;
}

void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int left = mBackgroundInsets.mLeft + mContentInsets.mLeft;
    const int right = mBackgroundInsets.mRight + mContentInsets.mRight;
    const int bottom = mBackgroundInsets.mBottom + mContentInsets.mBottom;
    // Being siblings, the buttons are placed in the dialog's parent coordinates, hence mX and mY
    // in their positions.
    const int buttonY = mY + mHeight - bottom - mButtonHeight;
    if (mYesButton && mNoButton)
    {
        // For a width of 300, side insets of 24, no side padding and a spacing of 8, each button
        // gets (300 - 48 - 8) / 2 = 122. They start at 24 and 154, and the second ends at 276,
        // just at the right inset.
        const int w = (mWidth - left - right - 2 * mButtonSidePadding - mButtonHorzSpacing) / 2;
        const int yesX = mX + left + mButtonSidePadding;
        mYesButton->Resize(yesX, buttonY, w, mButtonHeight);
        mNoButton->Resize(yesX + w + mButtonHorzSpacing, buttonY, w, mButtonHeight);
    }
    else if (mYesButton)
        mYesButton->Resize(mX + left, buttonY, mWidth - left - right, mButtonHeight);
}

void Dialog::DrawPlainBackground(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(GetColorOr(6, kPlainOutline));
    g->DrawRect(12, 12, w - 25, h - 25);
    g->SetColor(GetColorOr(5, kPlainFace));
    g->FillRect(13, 13, w - 26, h - 26);
    // The shadow is translucent, so its two strips must not overlap or the corner would be
    // darkened twice. The right strip ends at 24 + h - 36 = h - 12, where the bottom one begins.
    g->SetColor(kShadow);
    g->FillRect(w - 12, 24, 12, h - 36);
    g->FillRect(24, h - 12, w - 24, 12);
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const Insets& bg = mBackgroundInsets;
    if (mComponentImage)
        g->DrawImageBox(
            Rect(bg.mLeft, bg.mTop, mWidth - bg.mLeft - bg.mRight, mHeight - bg.mTop - bg.mBottom),
            mComponentImage);
    else
        DrawPlainBackground(g);
    const int left = bg.mLeft + mContentInsets.mLeft;
    const int right = bg.mRight + mContentInsets.mRight;
    int y = mContentInsets.mTop + bg.mTop;
    if (!mDialogHeader.empty())
    {
        // Text is drawn from its baseline, so y goes down from the top edge by the ascent, less
        // the empty padding above the letters. After the header the rest of the font height and
        // the gap follow.
        y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColor(0));
        DrawCenteredLine(g, y, mDialogHeader);
        y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
    }
    g->SetFont(mLinesFont.get());
    g->SetColor(GetColor(1));
    y += WriteWordWrapped(g, Rect(left + 2, y, mWidth - left - right - 4, 0), mDialogLines, LinesSpacing(),
                          mTextAlign);
    // In mode 3 the footer is already the label of the button.
    if (!mDialogFooter.empty() && mButtonMode != 3)
    {
        y += 8 + mHeaderFont->GetLineSpacing();
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColor(2));
        DrawCenteredLine(g, y, mDialogFooter);
    }
}

void Dialog::OnAddedToManager(WidgetManager* manager)
{
    Widget::OnAddedToManager(manager);
    // The buttons join the same manager as the dialog, after it.
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            manager->AddWidget(button);
}

void Dialog::OnRemovedFromManager(WidgetManager* manager)
{
    Widget::OnRemovedFromManager(manager);
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            manager->RemoveWidget(button);
}

// Raising the dialog alone would cover its buttons, so they are put in front of it again.
void Dialog::ZOrderChanged()
{
    if (!mWidgetManager)
        return;
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            mWidgetManager->PutInFront(button, this);
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    // Colors 3 and 4 of the dialog are colors 0 and 1 of its buttons: the label and the label
    // under the mouse.
    if (index != 3 && index != 4)
        return;
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            button->SetColor(index - 3, color);
}

void Dialog::OnButtonDownId(int id)
{
    if ((id == kYesButtonId || id == kNoButtonId) && mDialogListener)
        mDialogListener->OnDialogButtonDown(mId, id);
}

void Dialog::OnButtonClick(int id)
{
    // Ids other than those of the two standard buttons are ignored here; a derived dialog with
    // buttons of its own overrides this.
    if (id != kYesButtonId && id != kNoButtonId)
        return;
    // The result is set before the listener is called because the listener may delete this dialog;
    // nothing of the dialog is touched after that call.
    mResult = id;
    if (mDialogListener)
        mDialogListener->OnDialogButtonClick(mId, id);
}

void Dialog::MouseDownButton(int x, int y, int button, int clickCount)
{
    if (clickCount == 1)
    {
        SetHostCursor(*this, WidgetCursor_Dragging);
        mDragging = true;
        // The grab point is kept relative to the dialog, as the mouse positions are.
        mDragMouseX = x;
        mDragMouseY = y;
    }
    Widget::MouseDownButton(x, y, button, clickCount);
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging || !mWidgetManager)
        return;
    // The dialog moves under the mouse, so the position is first turned into the manager's
    // coordinates. With mX at 100, a grab point of 30 and x at 50, the mouse is at 150 and the
    // dialog goes to 120.
    const int px = x + mX;
    const int py = y + mY;
    // The dialog may stick out of the manager by at most 8 pixels on each side. If it is too large
    // to fit even so, the low bound holds it at -8.
    const int newX = KeepWithin(px - mDragMouseX, -8, mWidgetManager->mWidth - mWidth + 8);
    const int newY = KeepWithin(py - mDragMouseY, -8, mWidgetManager->mHeight - mHeight + 8);
    // At an edge the grab point slides along the dialog with the mouse, so the dialog follows at
    // once when the mouse turns back. Held at -8 with the mouse at 5, the grab point becomes 13;
    // the mouse at 10 then gives -3. With the old grab point of 30 the dialog would stay put until
    // the mouse passed 22.
    mDragMouseX = KeepWithin(px - newX, 8, mWidth - 9);
    mDragMouseY = KeepWithin(py - newY, 8, mHeight - 9);
    Move(newX, newY);
}

void Dialog::MouseUpButton(int x, int y, int button, int clickCount)
{
    if (mDragging)
    {
        SetHostCursor(*this, WidgetCursor_Arrow);
        mDragging = false;
    }
    Widget::MouseUpButton(x, y, button, clickCount);
}

int Dialog::WaitForResult(bool removeWhenDone)
{
    // The loop may delete this dialog (a button handler removes it): only the shared record is
    // read once a step has run.
    const std::shared_ptr<Life> life = mLife;
    ZestAppBase* app = gApp;
    // The alive flag must be tested before the members, since the previous step may have deleted
    // the dialog.
    while (app && life->alive && mWidgetManager && mResult == kNoResult)
    {
        bool updated = false;
        if (!app->MainLoopStep(&updated))
            break;
    }
    if (!life->alive)
        return life->result;
    // Copied before the removal, which may delete this dialog and mResult with it.
    const int result = mResult;
    // Only this dialog is removed: another one may hold its id by now.
    if (removeWhenDone && app && app->GetDialog(mId) == this)
        app->RemoveDialogById(mId);
    return result;
}

} // namespace Zest
