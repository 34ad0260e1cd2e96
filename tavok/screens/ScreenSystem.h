#pragma once

#include <memory>

namespace tavok::screens
{

class Screen;
struct ScreenSystem_Impl_;

// The stack of screens, top last. Push and pop requests are queued and carried out at the start
// of the next calculate, so that no screen changes the stack under a screen that is running.
// The stack refers to its screens without owning them; destroying it calls no hook.
class ScreenSystem
{
public:
    ScreenSystem();
    virtual ~ScreenSystem();
    ScreenSystem(const ScreenSystem&) = delete;
    ScreenSystem& operator=(const ScreenSystem&) = delete;

    // Requests; screen must not be null.
    void push_screen(Screen* screen);
    void push_modal_screen(Screen* screen);
    void pop_screen();
    void pop_all_screens();

    // One fixed step: carries out the queue (also what its hooks queue), then calculates the
    // active screens bottom first.
    void calculate();

    // The last entry, which may be a null slot; null for an empty stack.
    Screen* top_screen() const;
    bool contains_screen(const Screen* screen) const;
    bool is_empty() const;
    bool no_pending_commands() const;
    // A dying screen leaves a null slot; the active top also queues a pop unless one waits.
    void forget_screen(Screen* screen);

    virtual void on_push_screen_requested(Screen*) {}
    virtual void on_push_modal_screen_requested(Screen*) {}
    virtual void on_pop_screen_requested() {}
    // The screen is already the top.
    virtual void on_push_screen(Screen*) {}
    // The screen is already the top and modal.
    virtual void on_push_modal_screen(Screen*) {}
    // The leaving entry (possibly a null slot) is still the top.
    virtual void on_pop_screen() {}
    // After the queue was carried out, before the screens are calculated.
    virtual void on_calculate() {}
    virtual void on_reserved() {}

protected:
    // Queues a request of a raw kind, as the four request operations do (without their hooks).
    void queue_command(int kind, Screen* screen);

private:
    friend struct ScreenSystem_Impl_;
    std::unique_ptr<ScreenSystem_Impl_> impl_;
};

} // namespace tavok::screens
