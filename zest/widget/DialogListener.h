#pragma once

namespace Zest
{

// Receives the button events of dialogs by dialog id and button id.
class DialogListener
{
public:
    virtual ~DialogListener() = default;

    virtual void OnDialogButtonDown(int dialogId, int buttonId) = 0;
    virtual void OnDialogButtonClick(int dialogId, int buttonId) = 0;
};

} // namespace Zest
