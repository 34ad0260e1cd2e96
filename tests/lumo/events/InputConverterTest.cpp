/*
 * Checks how raw window messages are turned into control events and routed, and how hovering shows
 * and hides tooltips. Receivers log what they are served, in the text made by describe, so a test
 * feeds messages to input and compares the log. An event passes through the controls under the
 * widget manager's roots from the front-most back, children before their parent, and the first to
 * consume it becomes its processor. Key flags and the cursor position live in the converter's
 * state and carry over from one message to the next. The tooltip tests give the receivers
 * rectangles, and a hover message starts the search.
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
#include "platform/window/MessageIds.h"
#include "zest/widget/WidgetManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

namespace msg = platform::msg;
using math::Point2;

// Packs a point the way a mouse message's lparam does, with x in the low 16 bits and y in the high
// ones. Narrowing to uint16_t keeps a negative x from spilling its sign bits into y: at(-3, 5) is
// 0x0005FFFD.
int32_t at(int x, int y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                static_cast<uint16_t>(x));
}

// The event as a short text, with what its receiver can read of it.
std::string describe(const events::Event& event)
{
    if (const auto* e = dynamic_cast<const PositionEvent*>(&event))
        return "move " + std::to_string(e->movement().x()) + "," + std::to_string(e->movement().y()) +
               " at " + std::to_string(e->position().x()) + "," + std::to_string(e->position().y());
    if (const auto* e = dynamic_cast<const WheelEvent*>(&event))
        return "wheel " + std::to_string(e->delta());
    // " held" tells whether the state already has the key down while the event is delivered, which
    // lets the tests see that the flag changes only afterwards.
    if (const auto* e = dynamic_cast<const KeyPressEvent*>(&event))
        return "press " + std::to_string(e->key_code()) + (e->is_repeat() ? " repeat" : "") +
               (e->is_key_down(e->key_code()) ? " held" : "");
    if (const auto* e = dynamic_cast<const KeyReleaseEvent*>(&event))
        return "release " + std::to_string(e->key_code()) + (e->any_modifier_down() ? " modified" : "");
    // Goes through unsigned char because the bytes of non-ASCII text would print as negative
    // numbers where char is signed: 0xC3 must read as 195.
    if (const auto* e = dynamic_cast<const CharEvent*>(&event))
        return "char " + std::to_string(static_cast<unsigned char>(e->character())) +
               (e->is_repeat() ? " repeat" : "");
    const struct
    {
        const char* name;
        std::function<bool(const events::Event&)> is;
    } kinds[] = {
        {"select press", [](const auto& e) { return dynamic_cast<const SelectPressEvent*>(&e) != nullptr; }},
        {"select release",
         [](const auto& e) { return dynamic_cast<const SelectReleaseEvent*>(&e) != nullptr; }},
        {"open", [](const auto& e) { return dynamic_cast<const OpenEvent_*>(&e) != nullptr; }},
        {"context press",
         [](const auto& e) { return dynamic_cast<const ContextPressEvent*>(&e) != nullptr; }},
        {"context release",
         [](const auto& e) { return dynamic_cast<const ContextReleaseEvent*>(&e) != nullptr; }},
        {"context open", [](const auto& e) { return dynamic_cast<const ContextOpenEvent*>(&e) != nullptr; }},
        {"middle press", [](const auto& e) { return dynamic_cast<const MiddlePressEvent*>(&e) != nullptr; }},
        {"middle release",
         [](const auto& e) { return dynamic_cast<const MiddleReleaseEvent*>(&e) != nullptr; }},
    };
    for (const auto& kind : kinds)
        if (kind.is(event))
            return kind.name;
    return "?";
}

// A control that accepts every event, logs what it is served and may consume it or act.
class Receiver : public Control
{
public:
    Receiver(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

    // An empty EventAcceptance refuses the event. That takes this control alone out of the
    // routing; its children are still asked.
    EventAcceptance accepts_event(const events::Event*) override
    {
        return accepts ? EventAcceptance::yes() : EventAcceptance{};
    }
    EventProcessing process_event(const events::Event* event) override
    {
        // Read before this control's own answer counts, so "(taken)" means that a control served
        // earlier has consumed the event.
        const Control* before = event->processor();
        log.push_back(name + (before ? " (taken)" : "") + ": " + describe(*event));
        // The answer is fixed before the action runs, and the action is run from a copy. It may
        // set on_event to null, as one test does, and must not destroy the function it is
        // executing in.
        const EventProcessing result = consumes ? EventProcessing::yes() : EventProcessing{};
        // The action may free this control: nothing of it is touched afterwards.
        if (const std::function<void()> action = on_event)
            action();
        return result;
    }

    std::vector<std::string>& log;
    std::string name;
    bool accepts = true;
    bool consumes = false;
    std::function<void()> on_event;
};

class Converter : public testing::Test
{
protected:
    // The predicate reads pending through this at each call, so a test can flip the flag at any
    // time to open or close the input. The width of 800 is the area in which tooltips are kept.
    Converter() : manager(nullptr), converter(manager, [this] { return !pending; }) { manager.mWidth = 800; }

    // A receiver placed as a root widget (front-most when added last) or as a child.
    Receiver& add(const std::string& name, Receiver* parent = nullptr)
    {
        controls.push_back(std::make_unique<Receiver>(log, name));
        Receiver& control = *controls.back();
        if (parent)
            parent->add_child(&control);
        else
            manager.AddWidget(control.impl());
        return control;
    }

    std::vector<std::string> take_log() { return std::exchange(log, {}); }

    bool pending = false;
    // Declared before controls, as manager is. Members are destroyed in reverse order, so the
    // receivers go while the log they refer to and the manager they are placed in still exist.
    std::vector<std::string> log;
    Zest::WidgetManager manager;
    InputConverter converter;
    std::vector<std::unique_ptr<Receiver>> controls;
};

TEST_F(Converter, MessagesBecomeTheirEvents)
{
    add("r");
    // The rows run in order on one converter, and its state carries over: the WM_SYSKEYDOWN row
    // says "held" because the WM_KEYDOWN row before it left 'A' down. Bit 30 of lparam marks a
    // repeat. The wheel's step is the signed high word of wparam, so 0xFF88 is -120. A left or
    // right double click gives a press and then an open event, while a middle one gives nothing.
    const struct
    {
        uint32_t message;
        uint32_t wparam;
        int32_t lparam;
        std::vector<std::string> events;
    } cases[] = {
        {msg::WM_LBUTTONDOWN, 0, at(1, 1), {"r: select press"}},
        {msg::WM_LBUTTONUP, 0, at(1, 1), {"r: select release"}},
        {msg::WM_LBUTTONDBLCLK, 0, at(1, 1), {"r: select press", "r: open"}},
        {msg::WM_RBUTTONDOWN, 0, at(1, 1), {"r: context press"}},
        {msg::WM_RBUTTONUP, 0, at(1, 1), {"r: context release"}},
        {msg::WM_RBUTTONDBLCLK, 0, at(1, 1), {"r: context press", "r: context open"}},
        {msg::WM_MBUTTONDOWN, 0, at(1, 1), {"r: middle press"}},
        {msg::WM_MBUTTONUP, 0, at(1, 1), {"r: middle release"}},
        {msg::WM_MBUTTONDBLCLK, 0, at(1, 1), {}},
        {msg::WM_MOUSEWHEEL, 0xFF88u << 16, 0, {"r: wheel -120"}}, // towards the user
        {msg::WM_MOUSEWHEEL, (240u << 16) | msg::MK_SHIFT, 0, {"r: wheel 240"}},
        {msg::WM_KEYDOWN, 'A', 1, {"r: press 65"}},
        {msg::WM_SYSKEYDOWN, 'A', 1 | (1 << 30), {"r: press 65 repeat held"}},
        {msg::WM_KEYUP, 'A', 1 | (1 << 30), {"r: release 65"}},
        {msg::WM_SYSKEYUP, msg::VK_MENU, 1, {"r: release 18"}},
        {msg::WM_CHAR, 'a', 1, {"r: char 97"}},
        {msg::WM_SYSCHAR, 'x', 1 | (1 << 30), {"r: char 120 repeat"}},
        {0x0107, 'a', 0, {}},
        {msg::WM_NCMOUSEMOVE, 0, at(5, 5), {}},
        {msg::WM_MOUSEHOVER, 0, at(5, 5), {}},
        {msg::WM_MOUSELEAVE, 0, 0, {}},
        {msg::WM_APP_FIRST, 0, 0, {}},
    };
    for (const auto& c : cases)
    {
        converter.input(c.message, c.wparam, c.lparam);
        EXPECT_EQ(take_log(), c.events) << std::hex << c.message;
    }
    EXPECT_EQ(converter.state().position(), Point2<int>(0, 0)) << "only a move changes the position";
}

TEST_F(Converter, TypedTextArrivesAsTheBytesOfEachCharacter)
{
    add("r");
    // A character is sent as its UTF-8 bytes, one event for each byte: 0xE9 becomes 0xC3 0xA9,
    // that is 195 and 169.
    converter.input(msg::WM_CHAR, 0xE9, 1); // é
    EXPECT_EQ(take_log(), (std::vector<std::string>{"r: char 195", "r: char 169"}));
    // The first half is held back until the second arrives, since only the pair makes a character;
    // together they give four bytes.
    converter.input(msg::WM_CHAR, 0xD83D, 1); // the two halves of U+1F600
    EXPECT_TRUE(log.empty());
    converter.input(msg::WM_CHAR, 0xDE00, 1);
    EXPECT_EQ(take_log(),
              (std::vector<std::string>{"r: char 240", "r: char 159", "r: char 152", "r: char 128"}));
    // An unpaired half yields no event, and a waiting first half is given up when an ordinary
    // character follows, so 'b' comes out alone.
    converter.input(msg::WM_CHAR, 0xDE00, 1); // a second half alone
    converter.input(msg::WM_CHAR, 0xD83D, 1); // a first half followed by no second half
    converter.input(msg::WM_CHAR, 'b', 1);
    EXPECT_EQ(take_log(), std::vector<std::string>{"r: char 98"});
}

TEST_F(Converter, MovesRemapTheSignedPointAndCarryTheMovement)
{
    add("r");
    // Points are scaled by two on both axes, and the 16-bit coordinates are read as signed: (-3,5)
    // becomes (-6,10). Movement is the difference between scaled points, (-6,10) minus (20,40),
    // which is (-26,-30).
    manager.Resize(Zest::Rect(0, 0, 800, 600), Zest::Rect(0, 0, 400, 300)); // window at half size
    manager.mWidth = 800;
    converter.input(msg::WM_MOUSEMOVE, 0, at(10, 20));
    converter.input(msg::WM_MOUSEMOVE, 0, at(-3, 5));
    EXPECT_EQ(take_log(), (std::vector<std::string>{"r: move 20,40 at 20,40", "r: move -26,-30 at -6,10"}));
    converter.input(msg::WM_LBUTTONDOWN, 0, at(100, 100));
    EXPECT_EQ(converter.state().position(), Point2<int>(-6, 10)) << "buttons read the last move's point";
}

TEST_F(Converter, KeyFlagsChangeAfterTheirOwnEvent)
{
    add("r");
    // Each of these events is delivered with the state as it was before it. So the first 'Q' press
    // is not "held" but its repeat is, and the release of Shift still counts as "modified"
    // although no modifier is down afterwards.
    converter.input(msg::WM_KEYDOWN, msg::VK_SHIFT, 1);
    converter.input(msg::WM_KEYDOWN, 'Q', 1);
    converter.input(msg::WM_KEYDOWN, 'Q', 1 | (1 << 30));
    converter.input(msg::WM_KEYUP, 'Q', 1);
    converter.input(msg::WM_KEYUP, msg::VK_SHIFT, 1);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"r: press 16", "r: press 81", "r: press 81 repeat held",
                                                    "r: release 81 modified", "r: release 16 modified"}));
    EXPECT_FALSE(converter.state().is_key_down('Q'));
    EXPECT_FALSE(converter.state().is_key_down(msg::VK_SHIFT));
    converter.input(msg::WM_KEYDOWN, 0x1234, 1); // beyond the table: routed, not recorded
    EXPECT_EQ(take_log(), std::vector<std::string>{"r: press 4660"});
}

TEST_F(Converter, ReceiversAreFrontMostFirstAndChildrenBeforeTheirParent)
{
    // front is added after back, so its tree is served first. Among siblings the later one is in
    // front too, which puts second before first. A disabled or hidden control takes its whole
    // subtree out of the routing, while refusing is passed over and its child is still served.
    Receiver& back = add("back");
    add("back child", &back);
    Receiver& front = add("front");
    Receiver& first = add("first", &front);
    add("second", &front);
    add("grandchild", &first);
    Receiver& disabled = add("disabled", &front);
    add("under disabled", &disabled);
    disabled.disable();
    Receiver& hidden = add("hidden");
    add("under hidden", &hidden);
    hidden.hide();
    Receiver& refusing = add("refusing", &back);
    add("under refusing", &refusing);
    refusing.accepts = false;

    converter.input(msg::WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"second: select press", "grandchild: select press",
                                                    "first: select press", "front: select press",
                                                    "under refusing: select press",
                                                    "back child: select press", "back: select press"}));
}

TEST_F(Converter, EveryReceiverIsServedAndTheFirstConsumerIsTheProcessor)
{
    Receiver& back = add("back");
    Receiver& front = add("front");
    Receiver& child = add("child", &front);
    child.consumes = true;
    back.consumes = true;
    // Dispatched directly rather than through input, so that the event can be asked for its
    // processor afterwards.
    SelectPressEvent event(&converter.state());
    converter.dispatch_event(event);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"child: select press", "front (taken): select press",
                                                    "back (taken): select press"}));
    EXPECT_EQ(event.processor(), &child);
    EXPECT_EQ(converter.routed_event(), nullptr);

    // The same event object is sent again: a processor left over from the first routing would
    // still name child and hide back.
    child.consumes = false;
    converter.dispatch_event(event);
    EXPECT_EQ(event.processor(), &back) << "each routing starts without a processor";
}

TEST_F(Converter, ControlsDestroyedDuringDeliveryAreSkipped)
{
    add("back");
    Receiver& victim = add("victim");
    Receiver& self = add("self");
    Receiver& front = add("front");
    const auto destroy = [this](Receiver& control)
    {
        for (auto& owned : controls)
            if (owned.get() == &control)
                owned.reset();
    };
    // The front control frees a later receiver; the next one frees itself from its own handler.
    front.on_event = [&] { destroy(victim); };
    self.on_event = [&] { destroy(self); };
    // front is served first and frees victim before its turn comes; self then frees itself while
    // its handler is still running. back must be reached all the same, both now and by the next
    // event.
    converter.input(msg::WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(take_log(),
              (std::vector<std::string>{"front: select press", "self: select press", "back: select press"}));
    converter.input(msg::WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"front: select release", "back: select release"}));
}

TEST_F(Converter, ControlsAddedDuringDeliveryWaitForTheNextEvent)
{
    add("back");
    Receiver& front = add("front");
    front.on_event = [&]
    {
        // Cleared first, so that the second event adds no second newcomer.
        front.on_event = nullptr;
        add("newcomer", &front);
    };
    // The receivers are settled before delivery begins, so newcomer misses the event during which
    // it was created. At the next one it is served ahead of front, being its child.
    converter.input(msg::WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"front: select press", "back: select press"}));
    converter.input(msg::WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"newcomer: select release", "front: select release",
                                                    "back: select release"}));
}

TEST_F(Converter, AThrowingControlEndsTheRoutingCleanly)
{
    Receiver& control = add("r");
    control.on_event = [] { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(converter.input(msg::WM_LBUTTONDOWN, 0, 0), std::runtime_error);
    // The exception passes out through input, but the routing has to be closed on the way, or the
    // converter would go on naming an event that no longer exists.
    EXPECT_EQ(converter.routed_event(), nullptr);
    control.on_event = nullptr;
    take_log();
    converter.input(msg::WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(take_log(), std::vector<std::string>{"r: select release"});
}

TEST_F(Converter, InputWhileStackRequestsWaitIsDropped)
{
    add("r");
    pending = true;
    // Dropped means that neither the event nor its change of state is kept for later. The move
    // sent at the end shows it: its movement is the full 30,40 from (0,0), not zero.
    converter.input(msg::WM_MOUSEMOVE, 0, at(30, 40));
    converter.input(msg::WM_KEYDOWN, 'A', 1);
    SelectPressEvent event(&converter.state());
    converter.dispatch_event(event);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(converter.state().position(), Point2<int>(0, 0));
    EXPECT_FALSE(converter.state().is_key_down('A'));

    pending = false;
    converter.input(msg::WM_MOUSEMOVE, 0, at(30, 40));
    EXPECT_EQ(take_log(), std::vector<std::string>{"r: move 30,40 at 30,40"});
}

// Tooltips: controls with a rectangle and an optional tooltip of a given size.
class TooltipSearch : public Converter
{
protected:
    Receiver& area(const std::string& name, int x, int y, int width, int height, Receiver* parent = nullptr)
    {
        Receiver& control = add(name, parent);
        control.set_position({x, y});
        control.set_dimensions({width, height});
        return control;
    }
    std::shared_ptr<Tooltip> tip(Control& owner, int width, int height)
    {
        auto tooltip = std::make_shared<Tooltip>();
        tooltip->set_dimensions({width, height});
        owner.set_tooltip(tooltip);
        return tooltip;
    }
    void hover(int x, int y) { converter.input(msg::WM_MOUSEHOVER, 0, at(x, y)); }
};

TEST_F(TooltipSearch, AControlWithoutATooltipShowsItsParents)
{
    Receiver& parent = area("parent", 100, 100, 200, 200);
    area("child", 10, 10, 50, 50, &parent);
    const auto tooltip = tip(parent, 40, 20);
    hover(120, 130);
    EXPECT_EQ(converter.shown_tooltip(), tooltip);
    EXPECT_EQ(manager.mPopupWidget, tooltip->impl());
    // The tooltip is centred on the cursor and ends two pixels below it: 120 - 40 / 2 = 100 and
    // 130 - 20 + 2 = 112.
    EXPECT_EQ(tooltip->position(), Point2<int>(100, 112));
}

TEST_F(TooltipSearch, PlacementKeepsTheTooltipOnTheApplicationArea)
{
    Receiver& control = area("c", 0, 0, 800, 600);
    const auto tooltip = tip(control, 100, 30);
    // The anchor offset is subtracted from the usual place: (350,272) with (5,-7) gives (345,279).
    // At x = 790 the centred place would be 740, but a width of 100 has to end at 800, so it
    // becomes 700. At (10,10) both coordinates come out negative and are raised to 0.
    const struct
    {
        Point2<int> point;
        math::Vector2<int> anchor;
        Point2<int> placed;
    } cases[] = {
        {{400, 300}, {0, 0}, {350, 272}},
        {{790, 300}, {0, 0}, {700, 272}}, // ends at the right edge
        {{10, 10}, {0, 0}, {0, 0}},       // the left and top edges
        {{400, 300}, {5, -7}, {345, 279}},
    };
    for (const auto& c : cases)
    {
        tooltip->set_anchor_offset(c.anchor);
        manager.RemovePopupWidget(); // as a click outside would
        hover(c.point.x(), c.point.y());
        EXPECT_EQ(tooltip->position(), c.placed) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(TooltipSearch, MovingOffTheTooltipHidesIt)
{
    Receiver& control = area("c", 0, 0, 800, 600);
    const auto tooltip = tip(control, 100, 30);
    hover(400, 300); // tooltip at (350, 272) to (450, 302)
    converter.input(msg::WM_MOUSEMOVE, 0, at(400, 301));
    EXPECT_EQ(converter.shown_tooltip(), tooltip) << "the cursor still lies on the tooltip";
    // A non-client move makes no event for the controls but still counts here: y = 303 lies past
    // the tooltip's end at 302.
    converter.input(msg::WM_NCMOUSEMOVE, 0, at(400, 303));
    EXPECT_EQ(converter.shown_tooltip(), nullptr);
    EXPECT_EQ(manager.mPopupWidget, nullptr);
}

TEST_F(TooltipSearch, ANewHoverReplacesOrDropsTheTooltip)
{
    Receiver& left = area("left", 0, 0, 100, 100);
    Receiver& right = area("right", 300, 0, 100, 100);
    area("bare", 600, 0, 100, 100);
    const auto left_tip = tip(left, 10, 10);
    const auto right_tip = tip(right, 10, 10);
    hover(50, 50);
    manager.RemovePopupWidget(); // a click outside closed it
    hover(350, 50);
    EXPECT_EQ(converter.shown_tooltip(), right_tip);
    EXPECT_FALSE(manager.HasWidget(left_tip->impl()));
    hover(650, 50);
    EXPECT_EQ(converter.shown_tooltip(), nullptr);
    EXPECT_EQ(manager.mPopupWidget, nullptr);
}

TEST_F(TooltipSearch, TheSearchSkipsDisabledControlsAndEndsAtTheTopScreen)
{
    // A screen root answers for its screen; what lies behind the top screen is not searched.
    class ScreenRoot : public Receiver
    {
    public:
        using Receiver::Receiver;
        ScreenRole screen_role() const override { return ScreenRole::top; }
    };
    Receiver& covered = area("covered", 0, 0, 800, 600);
    tip(covered, 10, 10);
    // Built by hand because add makes plain receivers. The screen is added after covered and so
    // lies in front of it, but it is only 400 wide, which leaves x = 500 over covered alone.
    controls.push_back(std::make_unique<ScreenRoot>(log, "screen"));
    Receiver& screen = *controls.back();
    manager.AddWidget(screen.impl());
    screen.set_dimensions({400, 600});
    Receiver& disabled = area("disabled", 0, 0, 100, 100, &screen);
    tip(disabled, 10, 10);
    disabled.disable();

    // Three controls overlap at (50,50): disabled is skipped along with its tooltip, the screen
    // has none yet, and covered is not reached.
    hover(50, 50);
    EXPECT_EQ(converter.shown_tooltip(), nullptr);
    hover(500, 50);
    EXPECT_EQ(converter.shown_tooltip(), nullptr) << "outside the screen root, the search still stops there";
    const auto screen_tip = tip(screen, 10, 10);
    hover(50, 50);
    EXPECT_EQ(converter.shown_tooltip(), screen_tip);
}

TEST_F(TooltipSearch, AShownTooltipOutlivesItsOwnersReference)
{
    Receiver& control = area("c", 0, 0, 800, 600);
    auto tooltip = tip(control, 100, 30);
    hover(400, 300);
    // The owner's and the test's references both go while the tooltip is still the manager's
    // popup, so the converter's own is what keeps that widget from being freed under the manager.
    control.set_tooltip(nullptr);
    tooltip.reset();
    ASSERT_NE(converter.shown_tooltip(), nullptr) << "the converter keeps the shown tooltip alive";
    converter.input(msg::WM_MOUSEMOVE, 0, at(0, 0));
    EXPECT_EQ(converter.shown_tooltip(), nullptr);
    EXPECT_EQ(manager.mPopupWidget, nullptr);
}

} // namespace
} // namespace tavok::lumo
