/*
 * Turns window messages into typed events and delivers them to the controls. input() sorts a
 * message into the key, character or mouse route; the route builds events on the stack and hands
 * them to dispatch_event, which first gathers the accepting controls and only then calls them.
 * Events hold a pointer to the one Input, so the moment it is updated decides what handlers read:
 * the cursor changes before its event is routed, a key's flag after. Tooltips run beside this,
 * driven by mouse moves and hovering, with tooltip_ holding the one given to the manager as its
 * popup.
 */
#include "lumo/events/InputConverter.h"

#include "lumo/controls/Control.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/events/CharEvent.h"
#include "lumo/events/ContextOpenEvent.h"
#include "lumo/events/ContextPressEvent.h"
#include "lumo/events/ContextReleaseEvent.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/KeyReleaseEvent.h"
#include "lumo/events/MiddlePressEvent.h"
#include "lumo/events/MiddleReleaseEvent.h"
#include "lumo/events/OpenEvent_.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/events/SelectReleaseEvent.h"
#include "lumo/events/WheelEvent.h"
#include "platform/text/TextEncoding.h"
#include "platform/window/MessageIds.h"
#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>

namespace tavok::lumo
{
namespace
{
namespace msg = platform::msg;

// Bit 30 of a key message's lparam is set when the key was already down before the message.
constexpr int32_t repeat_bit = 1 << 30;

int16_t low_word(uint32_t value)
{
    // The signed cast keeps coordinates left of or above the origin negative: 0xFFFB gives -5, not
    // 65531.
    return static_cast<int16_t>(value & 0xFFFF);
}

int16_t high_word(uint32_t value)
{
    return static_cast<int16_t>(value >> 16);
}

bool is_screen_root(const Control& control)
{
    return control.screen_role() != Control::ScreenRole::none;
}

// Clears the routed event when routing ends, also by an exception; an event routed from inside
// a handler puts the outer one back.
class RoutingScope
{
public:
    RoutingScope(const events::Event*& slot, const events::Event& event) : slot_(slot), outer_(slot)
    {
        slot_ = &event;
    }
    ~RoutingScope() { slot_ = outer_; }
    RoutingScope(const RoutingScope&) = delete;
    RoutingScope& operator=(const RoutingScope&) = delete;

private:
    const events::Event*& slot_;
    // Null for the outermost routing, so the slot is null again once that ends.
    const events::Event* outer_;
};
} // namespace

// no_pending_commands must hold a function, since it is called without a check and an empty
// std::function throws. An empty is_screen_control is replaced by the screen_role test.
InputConverter::InputConverter(Zest::WidgetManager& manager, NoPendingCommands no_pending_commands,
                               IsScreenControl is_screen_control)
    : manager_(manager), no_pending_commands_(std::move(no_pending_commands)),
      is_screen_control_(is_screen_control ? std::move(is_screen_control) : IsScreenControl(is_screen_root))
{
}

InputConverter::~InputConverter()
{
    // The manager would otherwise keep a popup that this object no longer holds a reference to;
    // the manager must therefore outlive the converter.
    forget_tooltip();
}

void InputConverter::input(uint32_t message, uint32_t wparam, int32_t lparam)
{
    if (!no_pending_commands_())
        return;
    switch (message)
    {
    case msg::WM_KEYDOWN:
    case msg::WM_SYSKEYDOWN:
    case msg::WM_KEYUP:
    case msg::WM_SYSKEYUP:
        route_key(message, wparam, lparam);
        return;
    case msg::WM_CHAR:
    case msg::WM_SYSCHAR:
        route_char(wparam, lparam);
        return;
    case msg::WM_NCMOUSEMOVE:
    case msg::WM_MOUSEMOVE:
    case msg::WM_MOUSEHOVER:
    case msg::WM_LBUTTONDOWN:
    case msg::WM_LBUTTONUP:
    case msg::WM_LBUTTONDBLCLK:
    case msg::WM_RBUTTONDOWN:
    case msg::WM_RBUTTONUP:
    case msg::WM_RBUTTONDBLCLK:
    case msg::WM_MBUTTONDOWN:
    case msg::WM_MBUTTONUP:
    case msg::WM_MOUSEWHEEL:
    {
        int x = low_word(static_cast<uint32_t>(lparam));
        int y = high_word(static_cast<uint32_t>(lparam));
        // Changes x and y in place, so the routes below work in application coordinates.
        manager_.RemapMouse(&x, &y);
        route_mouse(message, wparam, {x, y});
        return;
    }
    default:
        return;
    }
}

void InputConverter::route_key(uint32_t message, uint32_t wparam, int32_t lparam)
{
    const int key = static_cast<int>(wparam);
    const bool down = message == msg::WM_KEYDOWN || message == msg::WM_SYSKEYDOWN;
    // During a first press is_key_down() for this key still answers false, and during its release
    // still true. Handlers must take the key itself from key_code().
    if (down)
        dispatch_event(KeyPressEvent(&input_, key, (lparam & repeat_bit) != 0));
    else
        dispatch_event(KeyReleaseEvent(&input_, key));
    // The key's flag changes only after its own event was routed.
    input_.set_key_down(key, down);
}

void InputConverter::route_char(uint32_t wparam, int32_t lparam)
{
    // Characters come as UTF-16 units; controls get the UTF-8 bytes of each whole character.
    const auto unit = static_cast<char16_t>(wparam & 0xFFFF);
    const bool repeat = (lparam & repeat_bit) != 0;
    if (platform::is_high_surrogate(unit))
    {
        high_surrogate_ = unit;
        return;
    }
    std::wstring wide;
    // Both halves are joined before encoding: 0xD83D followed by 0xDE00 becomes four UTF-8 bytes
    // and so four events.
    if (high_surrogate_ != 0 && platform::is_low_surrogate(unit))
        wide.push_back(static_cast<wchar_t>(high_surrogate_));
    // Cleared whether or not it was used, so a first half followed by an ordinary character is
    // discarded and cannot join a later unit.
    high_surrogate_ = 0;
    if (platform::is_surrogate(unit) && wide.empty())
        return; // half a character whose first half never came
    wide.push_back(static_cast<wchar_t>(unit));
    for (const char byte : platform::wide_to_utf8(wide))
        dispatch_event(CharEvent(&input_, byte, repeat));
}

void InputConverter::route_mouse(uint32_t message, uint32_t wparam, const math::Point2<int>& point)
{
    switch (message)
    {
    case msg::WM_NCMOUSEMOVE:
        check_tooltip(point);
        return;
    case msg::WM_MOUSEHOVER:
        show_tooltip(point);
        return;
    case msg::WM_MOUSEMOVE:
    {
        check_tooltip(point);
        // The old position must be read before it is overwritten: a move from (100, 50) to (103,
        // 48) gives the movement (3, -2). Input is set before dispatching so that handlers see the
        // new position.
        const math::Point2<int> old = input_.position();
        input_.set_position(point);
        dispatch_event(PositionEvent(&input_, {point.x() - old.x(), point.y() - old.y()}));
        return;
    }
    case msg::WM_LBUTTONDOWN:
        dispatch_event(SelectPressEvent(&input_));
        return;
    case msg::WM_LBUTTONUP:
        dispatch_event(SelectReleaseEvent(&input_));
        return;
    case msg::WM_LBUTTONDBLCLK:
        // Windows sends the double click message in place of the second button-down, so the press
        // is routed too; otherwise the following release would have no press before it.
        dispatch_event(SelectPressEvent(&input_));
        dispatch_event(OpenEvent_(&input_));
        return;
    case msg::WM_RBUTTONDOWN:
        dispatch_event(ContextPressEvent(&input_));
        return;
    case msg::WM_RBUTTONUP:
        dispatch_event(ContextReleaseEvent(&input_));
        return;
    case msg::WM_RBUTTONDBLCLK:
        dispatch_event(ContextPressEvent(&input_));
        dispatch_event(ContextOpenEvent(&input_));
        return;
    case msg::WM_MBUTTONDOWN:
        dispatch_event(MiddlePressEvent(&input_));
        return;
    case msg::WM_MBUTTONUP:
        dispatch_event(MiddleReleaseEvent(&input_));
        return;
    case msg::WM_MOUSEWHEEL:
        // The high word is signed: 0xFF88 gives -120, one notch towards the user.
        dispatch_event(WheelEvent(&input_, high_word(wparam)));
        return;
    default:
        return;
    }
}

void InputConverter::dispatch_event(const events::Event& event)
{
    // Checked again here because one message can make several events: if a handler of the press
    // queues a screen request, the open event that follows is dropped.
    if (!no_pending_commands_())
        return;
    const RoutingScope scope(event_, event);
    std::vector<Receiver> receivers;
    // The screens the event reaches: what it changes there is drawn at once, also beside the
    // control that takes it (a click that moves a selection from one control to another).
    std::vector<Receiver> reached;
    for (auto it = manager_.mWidgets.rbegin(); it != manager_.mWidgets.rend(); ++it)
        if (Control* control = Control::control_from_widget(*it))
        {
            // A longer list after collect() means that something in this top-level control
            // accepted the event, so that control is redrawn later.
            const size_t before = receivers.size();
            collect(*control, event, receivers);
            if (receivers.size() > before)
                reached.push_back({VitalityRef(control), control});
        }

    // An event object that is dispatched a second time must not keep the processor of its first
    // routing.
    event.set_processor(nullptr);
    // The list is a snapshot: a handler that destroys or adds controls changes nothing here,
    // and a destroyed receiver is skipped through its weak reference.
    for (Receiver& receiver : receivers)
    {
        if (!receiver.ref.is_alive())
            continue;
        Control* control = receiver.control;
        // process_event stands first in the condition so that every living receiver is called,
        // even after one has consumed the event; the second test keeps the first consumer as
        // processor.
        if (control->process_event(&event) && !event.processor())
            event.set_processor(control);
    }
    for (const Receiver& screen : reached)
        if (screen.ref.is_alive())
            screen.control->mark_dirty();
}

// Walks the subtree depth first and adds a control after its children: a parent with children A
// and B, B being last in the list, gives B, A, parent. Acceptance is asked here, before any
// handler runs, so a handler cannot change who receives the current event.
void InputConverter::collect(Control& control, const events::Event& event,
                             std::vector<Receiver>& receivers) const
{
    if (!control.is_enabled() || !control.is_visible())
        return;
    const auto& children = control.impl()->mWidgets;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Control* child = Control::control_from_widget(*it))
            collect(*child, event, receivers);
    if (control.accepts_event(&event))
        receivers.push_back({VitalityRef(&control), &control});
}

void InputConverter::check_tooltip(const math::Point2<int>& point)
{
    // The test is against the tooltip's own area, not that of the control it belongs to;
    // place_tooltip puts it under the cursor, so small moves keep it open.
    if (tooltip_ && !tooltip_->hit_test(point))
        forget_tooltip();
}

// Handles a resting cursor. A tooltip whose popup is already gone is dropped first, or the hit
// test after it would return early and it could not be shown again.
void InputConverter::show_tooltip(const math::Point2<int>& point)
{
    // A click outside closed the popup.
    if (tooltip_ && !manager_.mPopupWidget)
        tooltip_.reset();
    if (tooltip_ && tooltip_->hit_test(point))
        return;

    std::shared_ptr<Tooltip> found;
    for (auto it = manager_.mWidgets.rbegin(); it != manager_.mWidgets.rend() && !found; ++it)
    {
        Control* control = Control::control_from_widget(*it);
        if (!control)
            continue;
        found = find_tooltip(*control, point);
        // Only the top screen and what lies in front of it are searched.
        if (is_screen_control_(*control))
            break;
    }
    if (!found)
    {
        forget_tooltip();
        return;
    }
    // The shared reference keeps the tooltip alive while the manager uses it as popup.
    tooltip_ = found;
    manager_.RemovePopupWidget();
    manager_.SetPopupWidget(found->impl());
    place_tooltip(*found, point);
}

// Returns the tooltip of the innermost front-most control under the point. A control without one
// falls back to its parent's, so a plain label shows the tooltip of its panel. Children are
// searched only where the parent itself is hit.
std::shared_ptr<Tooltip> InputConverter::find_tooltip(Control& control, const math::Point2<int>& point) const
{
    if (!control.is_enabled() || !control.is_visible() || !control.hit_test(point))
        return {};
    const auto& children = control.impl()->mWidgets;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        Control* child = Control::control_from_widget(*it);
        if (!child)
            continue;
        if (std::shared_ptr<Tooltip> found = find_tooltip(*child, point))
            return found;
    }
    return control.tooltip();
}

void InputConverter::place_tooltip(Tooltip& tooltip, const math::Point2<int>& point) const
{
    const math::Dimensions2<int> size = tooltip.dimensions();
    // Centred on the cursor, then kept inside the width: at cursor x 1000, a 200 wide tooltip
    // starts at 900, ends past a width of 1024, and moves back to 824.
    int x = std::max(point.x() - size.width() / 2, 0);
    if (x + size.width() > application_width())
        x = application_width() - size.width();
    // The tooltip sits above the cursor but overlaps it by two pixels: at cursor y 100 and height
    // 20 it starts at 82. Near the top edge it is held at 0.
    const int y = std::max(point.y() - size.height() + 2, 0);
    const math::Vector2<int>& anchor = tooltip.anchor_offset();
    tooltip.set_position({x - anchor.x(), y - anchor.y()});
}

void InputConverter::forget_tooltip()
{
    tooltip_.reset();
    manager_.RemovePopupWidget();
}

int InputConverter::application_width() const
{
    // The manager covers the application area when no application object runs (tools, tests).
    return Zest::gApp ? Zest::gApp->GetWidth() : manager_.mWidth;
}

} // namespace tavok::lumo
