#pragma once

#include "lumo/widgets/LBListener.h"

#include <map>

namespace tavok::lumo
{

class ListBox;

namespace impl
{

// The list boxes by their list id. Ids start at 1 and are never reused, so a late event of a
// destroyed box cannot reach a newer one.
struct ListBoxRegistry
{
    std::map<int, ListBox*> boxes;
    int counter = 0;
    LBListener listener;

    int next_id() { return ++counter; }
    // The box of the id, or null.
    ListBox* find(int id) const;
};

// The process's registry, created on first use.
ListBoxRegistry& list_box_registry();

} // namespace impl

} // namespace tavok::lumo
