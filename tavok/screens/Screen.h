#pragma once

#include <memory>

namespace tavok::screens
{

class ScreenSystem;
struct ScreenSystem_Impl_;

// One element of a screen stack: the stack refers to it, whoever opened it owns it. The hooks
// tell a screen how the stack moves around it; all are empty here.
class Screen
{
public:
    explicit Screen(ScreenSystem& system);
    // A screen still in its stack leaves a null slot there (and a pop when it was the active top).
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    ScreenSystem& screen_system() const;
    bool is_active() const;
    bool is_modal() const;
    bool is_top_screen() const;

    // Calls on_activate or on_deactivate when the flag changes.
    void set_active(bool active);
    void deactivate() { set_active(false); }

    virtual void on_activate() {}
    virtual void on_deactivate() {}
    // A request was queued while this screen is the top and not modal.
    virtual void on_cover_requested() {}
    virtual void on_enter() {}
    virtual void on_leave() {}
    // Any request was queued while this screen is the top.
    virtual void on_command_queued() {}
    virtual void on_calculate() {}
    virtual void on_reserved() {}

private:
    friend struct ScreenSystem_Impl_;
    void mark_modal();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavok::screens
