#pragma once

#include "zest/app/MessageRouter.h"

namespace Zest
{

class ZestAppBase;

// Carries out a window message the main loop took from the queue: input for the widgets, the
// window's moves, size and activation changes, and the timer's checks of the mouse and of a URL
// being opened.
class DeferredMessageReplay
{
public:
    explicit DeferredMessageReplay(ZestAppBase& app) : app_(app) {}

    void Replay(const DeferredMessage& message);

private:
    void Key(const DeferredMessage& message);
    void Mouse(const DeferredMessage& message);
    void Timer(const DeferredMessage& message);

    ZestAppBase& app_;
};

} // namespace Zest
