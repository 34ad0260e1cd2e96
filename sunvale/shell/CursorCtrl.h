#pragma once

#include "lumo/controls/Control.h"

namespace tavok::sunvale
{

class CursorManager;

// A control over the whole window, kept above every screen while the drawn cursor is on, that
// hands the pointer position to the cursor manager. It takes no clicks and consumes no event, so
// everything still reaches the controls below it.
class CursorCtrl : public lumo::Control
{
public:
    explicit CursorCtrl(CursorManager& cursors);

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    // Whether its widget is in the widget root.
    bool attached = false;

private:
    CursorManager& cursors_;
};

} // namespace tavok::sunvale
