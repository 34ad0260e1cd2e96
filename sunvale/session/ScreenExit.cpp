/*
 * Lets a screen leave only once: the flag is set before the pop is queued, so repeated calls
 * cannot pop the screen below.
 */
#include "sunvale/session/ScreenExit.h"

#include "tavok/screens/Screen.h"
#include "tavok/screens/ScreenSystem.h"

namespace tavok::sunvale
{

void ScreenExit::leave(screens::Screen& self)
{
    if (leaving_)
        return;
    leaving_ = true;
    self.screen_system().pop_screen();
}

bool ScreenExit::may_push_over(const screens::Screen& self) const
{
    return !leaving_ && self.is_top_screen();
}

} // namespace tavok::sunvale
