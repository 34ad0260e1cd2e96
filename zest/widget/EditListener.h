#pragma once

#include <string>

namespace Zest
{

// Told when Enter is pressed in an edit widget, and asked before keys, characters and whole
// texts are taken; each call names the widget by its id.
class EditListener
{
public:
    virtual ~EditListener() = default;

    virtual void OnEditText(int, const std::wstring&) {}
    virtual bool AllowKey(int, int) { return true; }
    virtual bool AllowChar(int, wchar_t) { return true; }
    virtual bool AllowText(int, const std::wstring&) { return true; }
};

} // namespace Zest
