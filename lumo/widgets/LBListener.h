#pragma once

#include "zest/widget/ListListener.h"

namespace tavok::lumo::impl
{

// The one list listener of every list box: finds the box by the list id and hands it the event.
class LBListener : public Zest::ListListener
{
public:
    // A single click or the second click of a double click; other counts and unknown ids are dropped.
    void OnListClick(int id, int index, int click_count) override;
    void OnListClosed(int id) override;
    void OnListHiliteChanged(int id, int old_index, int new_index) override;
};

} // namespace tavok::lumo::impl
