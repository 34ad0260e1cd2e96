#pragma once

#include "sunvale/shell/FarmScreenSystem.h"

#include <memory>

namespace tavok::sunvale
{

// The process-wide holder that keeps one screen alive between its push and its release.
template <class S> class ScreenHolder
{
public:
    S* get() const { return screen_.get(); }
    void hold(std::shared_ptr<S> screen) { screen_ = std::move(screen); }
    // At exit.
    void release() { screen_.reset(); }

    // From the screen's own on_leave: the stack is still working on it, so it goes once the
    // stack's queued commands are done. A holder that already holds another screen keeps it.
    void release_after_pop(const screens::Screen& self)
    {
        if (screen_.get() != &self)
            return;
        auto* farm = dynamic_cast<FarmScreenSystem*>(&self.screen_system());
        if (farm)
            farm->keep_until_commands_done(std::move(screen_));
        screen_.reset();
    }

private:
    std::shared_ptr<S> screen_;
};

} // namespace tavok::sunvale
