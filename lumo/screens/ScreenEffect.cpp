/*
 * Holds its screen and its control through vitality references, so either may be destroyed first
 * and the effect then reads null.
 */
#include "lumo/screens/ScreenEffect.h"

#include "lumo/controls/Control.h"
#include "lumo/screens/BasicScreen.h"

namespace tavok::lumo
{

ScreenEffect::ScreenEffect(BasicScreen& screen) : screen_(&screen) {}

ScreenEffect::~ScreenEffect()
{
    // With the screen already gone there is nothing left to notify.
    if (BasicScreen* owner = screen())
        owner->forget_effect(*this);
}

BasicScreen* ScreenEffect::screen() const
{
    // The reference was made from a screen.
    return static_cast<BasicScreen*>(screen_.get());
}

Control* ScreenEffect::control() const
{
    return static_cast<Control*>(control_.get());
}

void ScreenEffect::set_control(Control* control)
{
    control_ = VitalityRef(control);
}

} // namespace tavok::lumo
