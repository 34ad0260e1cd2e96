#pragma once

#include "platform/window/Message.h"

#include <cstdint>
#include <functional>
#include <list>
#include <utility>

namespace Zest
{

// A window message kept for replay by the main loop.
struct DeferredMessage
{
    platform::WindowHandle window;
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
};

// How the window procedure treats a message.
enum class MessageRoute
{
    Default,  // to the system's default processing
    Defer,    // queued for the main loop, replayed between steps
    Immediate // handled by the window procedure at once
};

// The deferral side of the window procedure: which messages wait for the main loop, the queue
// they wait in (dropping repeats the loop need not see twice), the held modifier keys and the
// reading of mouse messages on replay.
class MessageRouter
{
public:
    // Where the window procedure sends a message of this id.
    static MessageRoute RouteOf(uint32_t message);

    // Notes Ctrl and Alt from a key message; true for a key press.
    bool NoteKey(const platform::Message& message);
    // Queues a copy unless it follows a close request, repeats the last queued timer, or is a
    // colour or display change while one already waits.
    void Defer(const platform::Message& message);
    // Takes the oldest queued message; false when none waits.
    bool TakeNext(DeferredMessage& message);
    bool Empty() const { return queue_.empty(); }
    const std::list<DeferredMessage>& Queue() const { return queue_; }
    void Clear() { queue_.clear(); }
    // Forgets the held modifiers (after a mode switch or a system dialog took the keys).
    void ClearModifiers();

    // The click code of a mouse button message (1 left, 2 left double, -1 right, -2 right
    // double, 3 middle); 0 for other messages.
    static int PressCode(uint32_t message);
    // The click code and button bit of a mouse button release; false for other messages.
    static bool Release(uint32_t message, int& clickCode, uint32_t& buttonBit);
    // The client position packed in a mouse message's long parameter.
    static void MousePosition(int32_t lParam, int& x, int& y);

    static bool IsKeyMessage(uint32_t message);
    static bool IsMouseMessage(uint32_t message);

    // A procedure that sees the window messages before the application's own, as a subclassed
    // window procedure does; it passes on what it does not keep.
    using Procedure = std::function<int32_t(const platform::Message&)>;
    // Installs the procedure; returns the one it replaced (empty: the application's own).
    Procedure Subclass(Procedure procedure) { return std::exchange(procedure_, std::move(procedure)); }
    const Procedure& InstalledProcedure() const { return procedure_; }

    bool ctrlDown = false;
    bool altDown = false;

private:
    std::list<DeferredMessage> queue_;
    Procedure procedure_;
};

} // namespace Zest
