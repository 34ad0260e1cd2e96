/*
 * Routes the framework's list events, which carry only a list id, through the registry to the
 * matching box's virtual handlers.
 */
#include "lumo/widgets/LBListener.h"

#include "lumo/widgets/ListBox.h"
#include "lumo/widgets/ListBoxRegistry.h"

namespace tavok::lumo::impl
{

void LBListener::OnListClick(int id, int index, int click_count)
{
    ListBox* box = list_box_registry().find(id);
    if (!box)
        return;
    if (click_count == 1)
        box->on_list_click(index);
    else if (click_count == 2)
        box->on_list_double_click(index);
}

void LBListener::OnListClosed(int) {}

void LBListener::OnListHiliteChanged(int id, int old_index, int new_index)
{
    // A box leaves the registry as its destructor starts, so a later event finds null and is
    // dropped.
    if (ListBox* box = list_box_registry().find(id))
        box->on_list_hilite_changed(old_index, new_index);
}

} // namespace tavok::lumo::impl
