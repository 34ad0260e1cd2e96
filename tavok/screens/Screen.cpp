/*
 * Keeps a screen's active and modal flags behind a pointer and asks its ScreenSystem about
 * anything concerning the stack, such as whether it is the top.
 */
#include "tavok/screens/Screen.h"

#include "tavok/screens/ScreenSystem.h"

namespace tavok::screens
{

struct Screen::Impl
{
    ScreenSystem& system;
    bool active = false;
    bool modal = false;
};

Screen::Screen(ScreenSystem& system) : impl_(std::make_unique<Impl>(Impl{system})) {}

Screen::~Screen()
{
    if (impl_->system.contains_screen(this))
        impl_->system.forget_screen(this);
}

ScreenSystem& Screen::screen_system() const
{
    return impl_->system;
}

bool Screen::is_active() const
{
    return impl_->active;
}

bool Screen::is_modal() const
{
    return impl_->modal;
}

bool Screen::is_top_screen() const
{
    return impl_->system.top_screen() == this;
}

void Screen::set_active(bool active)
{
    if (impl_->active == active)
        return;
    // The flag changes before the hook runs, so is_active already gives the new state inside it.
    impl_->active = active;
    if (active)
        on_activate();
    else
        on_deactivate();
}

void Screen::mark_modal()
{
    impl_->modal = true;
}

} // namespace tavok::screens
