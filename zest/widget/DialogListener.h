#pragma once

namespace Zest
{

// Receives the button events of dialogs by dialog id and button id.
class DialogListener
{
public:
    virtual ~DialogListener() = default;

    virtual void OnDialogButtonDown(int, int) {}
    virtual void OnDialogButtonClick(int, int) {}
};

} // namespace Zest
