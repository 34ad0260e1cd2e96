#pragma once

#include "lumo/controls/Control.h"

#include <memory>

namespace tavok::lumo
{

class BasicScreen;

// A control in front of a covered screen's controls that draws what the screen shows while
// another screen is on top. It is a child of the screen's root control and covers it.
class InactiveScreenDrawer : public Control
{
public:
    explicit InactiveScreenDrawer(BasicScreen& screen);

    BasicScreen& screen() const { return screen_; }
    // Whether it hides the screen entirely, so the screen need not draw itself.
    virtual bool covers_screen() const { return false; }

private:
    BasicScreen& screen_;
};

// The drawer the screen's common skin asks for under its "InactiveScreenDrawer/BlackAndWhite"
// node; none when the node does not enable one.
std::shared_ptr<InactiveScreenDrawer> create_inactive_screen_drawer(BasicScreen& screen);

} // namespace tavok::lumo
