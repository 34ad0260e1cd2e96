/*
 * Passes the edit widget's callbacks to the box registered under the id.
 */
#include "lumo/widgets/EBListener.h"

#include "lumo/widgets/EditBox.h"

namespace tavok::lumo::impl
{

void EBListener::OnEditText(int id, const std::wstring& text)
{
    if (EditBox* box = edit_box_registry().find(id))
        box->text_entered(text);
}

bool EBListener::AllowKey(int id, int key)
{
    // The box is looked up afresh on each call and no pointer is kept, so a box that has gone is
    // simply not found.
    EditBox* box = edit_box_registry().find(id);
    return box && box->allow_key(key);
}

bool EBListener::AllowChar(int id, wchar_t ch)
{
    EditBox* box = edit_box_registry().find(id);
    return box && box->allow_char(ch);
}

bool EBListener::AllowText(int id, const std::wstring& text)
{
    EditBox* box = edit_box_registry().find(id);
    return box && box->allow_text(text);
}

} // namespace tavok::lumo::impl
