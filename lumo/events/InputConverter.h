#pragma once

#include "lumo/events/Input.h"
#include "tavok/math/Point2.h"
#include "tavok/object/VitalityRef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Zest
{
class WidgetManager;
}

namespace tavok::lumo
{

class Control;
class Tooltip;

namespace events
{
class Event;
}

// Turns the window's queued messages into engine events, keeps the engine's Input, and routes
// each event through the controls of the widget tree: front-most first, children before their
// parent, disabled or hidden subtrees skipped. It also shows the tooltip of the control under
// a resting cursor as the widget manager's popup.
class InputConverter
{
public:
    // True while the screen stack has no queued requests.
    using NoPendingCommands = std::function<bool()>;
    // Whether a control is the root control of a screen, which ends the tooltip search.
    using IsScreenControl = std::function<bool(const Control&)>;

    // By default a control is a screen control when it answers for a screen (screen_role).
    InputConverter(Zest::WidgetManager& manager, NoPendingCommands no_pending_commands,
                   IsScreenControl is_screen_control = {});
    ~InputConverter();
    InputConverter(const InputConverter&) = delete;
    InputConverter& operator=(const InputConverter&) = delete;

    // One window message; dropped while stack requests are pending.
    void input(uint32_t message, uint32_t wparam, int32_t lparam);
    // Routes one event to every accepting control; its processor is the first that consumed it.
    void dispatch_event(const events::Event& event);

    const Input& state() const { return input_; }
    // The event being routed; null outside routing.
    const events::Event* routed_event() const { return event_; }
    // The tooltip shown now; empty when none.
    const std::shared_ptr<Tooltip>& shown_tooltip() const { return tooltip_; }

private:
    struct Receiver
    {
        VitalityRef ref;
        Control* control;
    };

    void collect(Control& control, const events::Event& event, std::vector<Receiver>& receivers) const;
    void route_key(uint32_t message, uint32_t wparam, int32_t lparam);
    void route_char(uint32_t wparam, int32_t lparam);
    void route_mouse(uint32_t message, uint32_t wparam, const math::Point2<int>& point);
    void check_tooltip(const math::Point2<int>& point);
    void show_tooltip(const math::Point2<int>& point);
    std::shared_ptr<Tooltip> find_tooltip(Control& control, const math::Point2<int>& point) const;
    void place_tooltip(Tooltip& tooltip, const math::Point2<int>& point) const;
    void forget_tooltip();
    int application_width() const;

    Zest::WidgetManager& manager_;
    NoPendingCommands no_pending_commands_;
    IsScreenControl is_screen_control_;
    Input input_;
    const events::Event* event_ = nullptr;
    std::shared_ptr<Tooltip> tooltip_;
    // The first half of a character beyond the 16-bit range, waiting for the second.
    char16_t high_surrogate_ = 0;
};

} // namespace tavok::lumo
