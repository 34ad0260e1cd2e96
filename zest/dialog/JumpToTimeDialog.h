#pragma once

#include "zest/dialog/Dialog.h"
#include "zest/widget/EditListener.h"

#include <memory>
#include <string>

namespace Zest
{

class DialogButton;
class EditWidget;
class Font;

// Asks a played demo's developer for a time before the demo's end: one line to type the time
// into, "Ok" (also Enter) and "Cancel" (also Escape).
class JumpToTimeDialog : public Dialog, public EditListener
{
public:
    static constexpr int kEditId = 100;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    // The most characters that "Ok" takes from the line.
    static constexpr size_t kMaxTyped = 500;

    // The line starts with the text, all of it selected.
    JumpToTimeDialog(int id, const std::wstring& text);
    ~JumpToTimeDialog() override;

    void OnButtonClick(int id) override;
    void OnEditText(int id, const std::wstring& text) override;
    bool AllowKey(int id, int key) override;

    // What was typed, cut to kMaxTyped characters.
    std::wstring TypedText() const;
    EditWidget& Edit() { return *mEdit; }
    DialogButton& OkButton() { return *mOk; }
    DialogButton& CancelButton() { return *mCancel; }

private:
    std::unique_ptr<Font> mFont;
    std::unique_ptr<EditWidget> mEdit;
    std::unique_ptr<DialogButton> mOk;
    std::unique_ptr<DialogButton> mCancel;
};

} // namespace Zest
