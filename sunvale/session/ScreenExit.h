#pragma once

namespace tavok::screens
{
class Screen;
}

namespace tavok::sunvale
{

// Whether a screen of the running game has asked the stack to pop it. Pushes and pops are only
// queued, so a modal screen pushed after that pop would land over the screen below and outlive
// the holder that owns it: a leaving screen pushes nothing more.
class ScreenExit
{
public:
    // Queues the pop of the top screen once, however often it is asked.
    void leave(screens::Screen& self);
    // On the screen's next on_enter: it is on the stack again.
    void reset() { leaving_ = false; }
    bool leaving() const { return leaving_; }
    // True while the screen is the top and has not asked to leave.
    bool may_push_over(const screens::Screen& self) const;

private:
    bool leaving_ = false;
};

} // namespace tavok::sunvale
