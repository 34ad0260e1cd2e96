/*
 * Builds a modal dialog with one edit line and two buttons as its children and turns their events
 * into mResult. The constructor lays everything out in dialog units below the title. A click,
 * Enter or Escape then sets the result, which ends a running Dialog::WaitForResult; TypedText can
 * be read as long as the dialog exists.
 */
#include "zest/dialog/JumpToTimeDialog.h"

#include "platform/window/MessageIds.h"
#include "zest/dialog/DialogButton.h"
#include "zest/dialog/DialogUnits.h"
#include "zest/font/SysFont.h"
#include "zest/widget/EditWidget.h"

namespace Zest
{

// Button mode 0 keeps the base class from making buttons of its own.
JumpToTimeDialog::JumpToTimeDialog(int id, const std::wstring& text)
    : Dialog(nullptr, nullptr, id, true, L"Jump To Time", L"", L"", 0),
      mFont(std::make_unique<SysFont>("Tahoma", 8)), mEdit(std::make_unique<EditWidget>(kEditId, this)),
      mOk(std::make_unique<DialogButton>(nullptr, kOkId, this)),
      mCancel(std::make_unique<DialogButton>(nullptr, kCancelId, this))
{
    const int left = mBackgroundInsets.mLeft + mContentInsets.mLeft;
    const int right = mBackgroundInsets.mRight + mContentInsets.mRight;
    // 200 units across are 200 * 6 / 4 = 300 pixels.
    const int width = left + DialogUnits::X(200) + right;
    // Below the title: the dialog's own area of 200 x 50 units.
    const int top =
        GetPreferredHeight(width) - mBackgroundInsets.mBottom - mContentInsets.mBottom + mSpaceAfterHeader;
    Resize(DialogUnits::X(10), DialogUnits::Y(10), width,
           top + DialogUnits::Y(50) + mBackgroundInsets.mBottom + mContentInsets.mBottom);

    // Children are placed relative to the dialog, so mX and mY play no part here.
    mEdit->SetFont(mFont.get());
    mEdit->Resize(left + DialogUnits::X(5), top + DialogUnits::Y(5), DialogUnits::X(190), DialogUnits::Y(15));
    mEdit->SetText(text);
    mOk->mLabel = L"Ok";
    mOk->Resize(left + DialogUnits::X(30), top + DialogUnits::Y(25), DialogUnits::X(60), DialogUnits::Y(15));
    mCancel->mLabel = L"Cancel";
    mCancel->Resize(left + DialogUnits::X(100), top + DialogUnits::Y(25), DialogUnits::X(60),
                    DialogUnits::Y(15));
    // Labelled as the dialog's own buttons are.
    for (DialogButton* button : {mOk.get(), mCancel.get()})
    {
        button->SetFont(mFont.get());
        // Without a button image the dialog's label colors are black, whereas a DialogButton
        // starts with white ones.
        button->SetColor(0, GetColor(3));
        button->SetColor(1, GetColor(4));
    }
    AddWidget(mEdit.get());
    AddWidget(mOk.get());
    AddWidget(mCancel.get());
}

JumpToTimeDialog::~JumpToTimeDialog()
{
    // The children go before the container that lists them.
    RemoveWidget(mCancel.get());
    RemoveWidget(mOk.get());
    RemoveWidget(mEdit.get());
}

void JumpToTimeDialog::OnButtonClick(int id)
{
    // Replaces the base handler, so the dialog listener hears nothing of these clicks; only the
    // result reports them.
    if (id == kOkId || id == kCancelId)
        mResult = id;
}

void JumpToTimeDialog::OnEditText(int, const std::wstring&)
{
    // Enter presses the default button.
    mResult = kOkId;
}

bool JumpToTimeDialog::AllowKey(int, int key)
{
    if (key != platform::msg::VK_ESCAPE)
        return true;
    // Escape cancels the dialog and is refused to the edit line; every other key is let through.
    mResult = kCancelId;
    return false;
}

std::wstring JumpToTimeDialog::TypedText() const
{
    // A shorter text comes back whole, since substr stops at its end.
    return mEdit->mString.substr(0, kMaxTyped);
}

} // namespace Zest
