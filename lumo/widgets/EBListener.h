#pragma once

#include "zest/widget/EditListener.h"

namespace tavok::lumo::impl
{

// The one edit listener of every edit box: it finds the box by the widget's id and asks it.
// For an id whose box is gone it refuses keys, characters and texts and ignores Enter.
class EBListener : public Zest::EditListener
{
public:
    void OnEditText(int id, const std::wstring& text) override;
    bool AllowKey(int id, int key) override;
    bool AllowChar(int id, wchar_t ch) override;
    bool AllowText(int id, const std::wstring& text) override;
};

} // namespace tavok::lumo::impl
