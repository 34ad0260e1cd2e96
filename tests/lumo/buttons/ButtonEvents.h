/*
 * Builds cursor events for the button tests and hands them straight to one control, returning
 * whether process_event reported them as handled. The events of a Pointer share its input, whose
 * position is set before each event is made.
 */
#pragma once

#include "lumo/buttons/BasicButton.h"
#include "lumo/events/Input.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/events/SelectReleaseEvent.h"

// Feeds a control the cursor events the input converter would route to it.
struct Pointer
{
    tavok::lumo::Input input;

    bool move(tavok::lumo::Control& c, int x, int y, tavok::lumo::Control* taken_by = nullptr)
    {
        input.set_position({x, y});
        tavok::lumo::PositionEvent event(&input, {0, 0});
        // A non-null taken_by marks the event as already processed by that control before c sees
        // it.
        event.set_processor(taken_by);
        return static_cast<bool>(c.process_event(&event));
    }
    bool press(tavok::lumo::Control& c, int x, int y, tavok::lumo::Control* taken_by = nullptr)
    {
        input.set_position({x, y});
        tavok::lumo::SelectPressEvent event(&input);
        event.set_processor(taken_by);
        return static_cast<bool>(c.process_event(&event));
    }
    bool release(tavok::lumo::Control& c, int x, int y)
    {
        input.set_position({x, y});
        tavok::lumo::SelectReleaseEvent event(&input);
        return static_cast<bool>(c.process_event(&event));
    }
};
