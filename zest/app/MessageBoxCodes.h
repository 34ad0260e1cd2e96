#pragma once

#include "platform/shell/MessageBox.h"

#include <string>

namespace Zest
{

// The flags and answer codes of the application's message boxes, as the framework's callers
// write them, and their translation to the platform's boxes.
class MessageBoxCodes
{
public:
    // Button sets (the low four bits).
    static constexpr int MB_OK = 0x0;
    static constexpr int MB_OKCANCEL = 0x1;
    static constexpr int MB_ABORTRETRYIGNORE = 0x2;
    static constexpr int MB_YESNOCANCEL = 0x3;
    static constexpr int MB_YESNO = 0x4;
    static constexpr int MB_RETRYCANCEL = 0x5;
    // Icons.
    static constexpr int MB_ICONERROR = 0x10;
    static constexpr int MB_ICONQUESTION = 0x20;
    static constexpr int MB_ICONWARNING = 0x30;
    static constexpr int MB_ICONINFORMATION = 0x40;
    // The default button, when not the first.
    static constexpr int MB_DEFBUTTON2 = 0x100;
    static constexpr int MB_DEFBUTTON3 = 0x200;

    // Answers.
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDABORT = 3;
    static constexpr int IDRETRY = 4;
    static constexpr int IDIGNORE = 5;
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;

    // The platform's box for a text, a caption and these flags; unknown button sets are OK.
    static platform::MessageBoxRequest Request(const std::string& text, const std::string& caption,
                                               int flags);
    static int AnswerCode(platform::MessageAnswer answer);
};

} // namespace Zest
