/*
 * Checks in which order ScreenSystem calls its own hooks and those of its screens while its stack
 * changes. Subclasses of both write a line per hook into one shared log, which the tests compare
 * with the expected sequence. A request is merely queued, with a few notifications at once;
 * calculate carries out the queue, then calls the system's own calculate hook and after it those
 * of the active screens from the bottom up.
 */
#include "tavok/screens/ScreenSystem.h"

#include "tavok/error/Exception.h"
#include "tavok/screens/Screen.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tavok::screens::Screen;
using Log = std::vector<std::string>;

// Logs the system's hooks and makes queue_command public, so a test can queue a raw command kind.
class RecordingSystem : public tavok::screens::ScreenSystem
{
public:
    explicit RecordingSystem(Log& log) : log_(log) {}

    void on_push_screen_requested(Screen*) override { log_.push_back("sys push requested"); }
    void on_push_modal_screen_requested(Screen*) override { log_.push_back("sys modal requested"); }
    void on_pop_screen_requested() override { log_.push_back("sys pop requested"); }
    void on_push_screen(Screen* s) override { log_.push_back("sys push " + name_of(s)); }
    void on_push_modal_screen(Screen* s) override { log_.push_back("sys modal push " + name_of(s)); }
    // Names the top screen, which works because the popped screen is still in its slot when this
    // hook runs. A slot whose screen was destroyed logs "null".
    void on_pop_screen() override { log_.push_back("sys pop " + name_of(top_screen())); }
    void on_calculate() override { log_.push_back("sys calculate"); }

    using ScreenSystem::queue_command;

private:
    std::string name_of(Screen* s) const;
    Log& log_;
};

// Logs the screen's hooks and can run an action from inside two of them, to test requests made
// while the system is working.
class RecordingScreen : public Screen
{
public:
    RecordingScreen(RecordingSystem& system, std::string name, Log& log)
        : Screen(system), name(std::move(name)), log_(log)
    {
    }

    void on_activate() override { note("activate"); }
    void on_deactivate() override { note("deactivate"); }
    void on_cover_requested() override { note("cover requested"); }
    void on_enter() override
    {
        note("enter");
        // The action is taken out of the member before it is called, so it runs once even if the
        // hook is entered again.
        if (enter_action)
            std::exchange(enter_action, nullptr)();
    }
    void on_leave() override { note("leave"); }
    void on_command_queued() override { note("queued"); }
    void on_calculate() override
    {
        // Logged before the action, so the hooks that the action sets off follow this line.
        note("calculate");
        if (calculate_action)
            std::exchange(calculate_action, nullptr)();
    }

    const std::string name;
    std::function<void()> enter_action;
    std::function<void()> calculate_action;

private:
    void note(const std::string& what) { log_.push_back(name + " " + what); }
    Log& log_;
};

// Defined after RecordingScreen because the cast needs the complete type. The cast holds because
// the screens pushed in these tests are all RecordingScreens.
std::string RecordingSystem::name_of(Screen* s) const
{
    return s ? static_cast<RecordingScreen*>(s)->name : "null";
}

class ScreenSystemTest : public testing::Test
{
protected:
    // The fixture owns the screens and the system gets plain pointers. Holding them by unique_ptr
    // keeps the returned references valid when the vector grows.
    RecordingScreen& make(const std::string& name)
    {
        screens.push_back(std::make_unique<RecordingScreen>(system, name, log));
        return *screens.back();
    }
    // Carries out what is queued and forgets the hooks it called.
    void settle()
    {
        system.calculate();
        log.clear();
    }
    // Drops the lines logged at request time, so the result holds just what this one calculate
    // called, and leaves the log empty.
    Log step()
    {
        log.clear();
        system.calculate();
        return std::exchange(log, {});
    }

    // The order of these members matters: they are destroyed in reverse, so the screens go while
    // the system and the log they refer to still exist. A dying top screen still queues a pop.
    Log log;
    RecordingSystem system{log};
    std::vector<std::unique_ptr<RecordingScreen>> screens;
};

TEST_F(ScreenSystemTest, RequestsNotifyTheTopAndWaitForTheNextCalculate)
{
    RecordingScreen& a = make("A");
    RecordingScreen& m = make("M");
    system.push_screen(&a);
    EXPECT_EQ(log, (Log{"sys push requested"})) << "an empty stack has no top to notify";
    EXPECT_TRUE(system.is_empty());
    EXPECT_FALSE(system.no_pending_commands());
    settle();

    // The system is told first, then the top is asked to be covered, then it hears that a command
    // was queued. None of this moves the stack.
    system.push_modal_screen(&m);
    EXPECT_EQ(log, (Log{"sys modal requested", "A cover requested", "A queued"}));
    settle();
    log.clear();

    system.pop_screen();
    EXPECT_EQ(log, (Log{"sys pop requested", "M queued"})) << "a modal top is not asked to be covered";
    log.clear();
    system.pop_all_screens();
    EXPECT_EQ(log, (Log{"M queued"})) << "pop-all calls no system hook";
}

// One stack move. The action runs on a settled stack, and the expected lines are those of the next
// calculate, without the notifications made at request time.
struct HookOrderCase
{
    const char* name;
    bool modal_under; // B was pushed modally over A before the action
    std::function<void(tavok::screens::ScreenSystem&, Screen& b)> action;
    Log expected;
};

class HookOrder : public ScreenSystemTest, public testing::WithParamInterface<HookOrderCase>
{
};

TEST_P(HookOrder, FollowsTheStackMoves)
{
    const HookOrderCase& c = GetParam();
    RecordingScreen& a = make("A");
    RecordingScreen& b = make("B");
    system.push_screen(&a);
    // Both pushes wait in the queue and are carried out by the one settle below.
    if (c.modal_under)
        system.push_modal_screen(&b);
    settle();
    c.action(system, b);
    EXPECT_EQ(step(), c.expected);
}

// An ordinary push deactivates A, while a modal push merely makes it leave, so A stays active and
// calculates before B. That is why A gets "enter" but no "activate" when the modal B is popped.
// Pushing B again takes it off and enters it anew without a pop hook; A was not the top then, so
// it remains active.
INSTANTIATE_TEST_SUITE_P(
    ScreenSystem, HookOrder,
    testing::Values(HookOrderCase{"PushOverA",
                                  false,
                                  [](auto& s, Screen& b) { s.push_screen(&b); },
                                  {"A deactivate", "A leave", "sys push B", "B enter", "B activate",
                                   "sys calculate", "B calculate"}},
                    HookOrderCase{"ModalPushOverA",
                                  false,
                                  [](auto& s, Screen& b) { s.push_modal_screen(&b); },
                                  {"A leave", "sys modal push B", "B enter", "B activate", "sys calculate",
                                   "A calculate", "B calculate"}},
                    HookOrderCase{
                        "PopModalBackToActiveA",
                        true,
                        [](auto& s, Screen&) { s.pop_screen(); },
                        {"B deactivate", "B leave", "sys pop B", "A enter", "sys calculate", "A calculate"}},
                    HookOrderCase{"PushOfTheTopAgainKeepsOneEntry",
                                  true,
                                  [](auto& s, Screen& b) { s.push_screen(&b); },
                                  {"B deactivate", "B leave", "sys push B", "B enter", "B activate",
                                   "sys calculate", "A calculate", "B calculate"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A was deactivated by the ordinary push, so on its return it is activated as well as entered,
// unlike a screen under a modal one.
TEST_F(ScreenSystemTest, PopBringsBackTheInactiveScreenBelow)
{
    RecordingScreen& a = make("A");
    RecordingScreen& b = make("B");
    system.push_screen(&a);
    system.push_screen(&b);
    settle();
    EXPECT_FALSE(a.is_active());
    system.pop_screen();
    EXPECT_EQ(step(), (Log{"B deactivate", "B leave", "sys pop B", "A enter", "A activate", "sys calculate",
                           "A calculate"}));
    EXPECT_FALSE(system.contains_screen(&b));
    EXPECT_TRUE(a.is_top_screen());
}

// Each push is completed before the next begins. A is entered and activated and then at once
// deactivated, and it never gets to calculate.
TEST_F(ScreenSystemTest, TwoPushesInOneStepRunInRequestOrder)
{
    RecordingScreen& a = make("A");
    RecordingScreen& b = make("B");
    system.push_screen(&a);
    system.push_screen(&b);
    EXPECT_EQ(step(), (Log{"sys push A", "A enter", "A activate", "A deactivate", "A leave", "sys push B",
                           "B enter", "B activate", "sys calculate", "B calculate"}));
    EXPECT_TRUE(b.is_top_screen());
}

// The queue is worked off until it is empty, including commands that hooks add meanwhile, and
// screens calculate after that. A is therefore already covered by B when the calculating starts.
TEST_F(ScreenSystemTest, PushFromAHookRunsInTheSameCalculateBeforeAnyScreenCalculates)
{
    RecordingScreen& a = make("A");
    RecordingScreen& b = make("B");
    a.enter_action = [&] { system.push_screen(&b); };
    system.push_screen(&a);
    const Log seen = step();
    // Taking the last element of an empty log would be undefined, so the test stops here in that
    // case.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "B calculate");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "A calculate"), 0);
    EXPECT_TRUE(b.is_top_screen());
    EXPECT_TRUE(system.no_pending_commands());
}

// The screens calculate after the queue has been emptied, so a pop requested there stays queued. B
// remains the top until the next calculate.
TEST_F(ScreenSystemTest, PopFromCalculateWaitsForTheNextStep)
{
    RecordingScreen& a = make("A");
    RecordingScreen& b = make("B");
    system.push_screen(&a);
    system.push_screen(&b);
    settle();
    b.calculate_action = [&] { system.pop_screen(); };
    EXPECT_EQ(step(),
              (Log{"sys calculate", "B calculate", "sys pop requested", "B cover requested", "B queued"}));
    EXPECT_TRUE(b.is_top_screen());
    EXPECT_EQ(step(), (Log{"B deactivate", "B leave", "sys pop B", "A enter", "A activate", "sys calculate",
                           "A calculate"}));
}

TEST_F(ScreenSystemTest, DestroyingTheActiveTopLeavesANullSlotAndAQueuedPop)
{
    RecordingScreen& a = make("A");
    system.push_screen(&a);
    system.push_screen(&make("B"));
    settle();
    // Destroys B while it is the active top. Its slot stays on the stack as null, so the stack
    // does not count as empty, and the queued pop removes the slot in the next step.
    screens.pop_back();
    EXPECT_EQ(system.top_screen(), nullptr);
    EXPECT_FALSE(system.is_empty());
    EXPECT_EQ(log, (Log{"sys pop requested"})) << "hooks of a dying screen are the empty ones";
    // No deactivate or leave is logged for the null slot, as there is no screen left to call.
    EXPECT_EQ(step(), (Log{"sys pop null", "A enter", "A activate", "sys calculate", "A calculate"}));
}

TEST_F(ScreenSystemTest, NullSlotsUnderAPoppedScreenGoWithIt)
{
    RecordingScreen& a = make("A");
    system.push_screen(&a);
    system.push_screen(&make("B"));
    system.push_screen(&make("C"));
    settle();
    screens.erase(screens.begin() + 1); // B, in the middle
    EXPECT_TRUE(system.no_pending_commands()) << "a screen that is not the top queues no pop";
    // One pop takes C and also the null slot below it, so the stack does not come to rest on a
    // missing screen and A is brought back in the same step.
    system.pop_screen();
    EXPECT_EQ(step(), (Log{"C deactivate", "C leave", "sys pop C", "sys pop null", "A enter", "A activate",
                           "sys calculate", "A calculate"}));
}

TEST_F(ScreenSystemTest, PopAllPopsEveryScreenTopFirst)
{
    for (const char* name : {"A", "B", "C"})
        system.push_screen(&make(name));
    settle();
    system.pop_all_screens();
    const Log seen = step();
    // Counts the lines that start with "sys pop". Request lines share that start, but step has
    // dropped whatever was logged before calculate.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& s) { return s.rfind("sys pop", 0) == 0; }),
              3);
    EXPECT_EQ(seen.front(), "C deactivate");
    EXPECT_TRUE(system.is_empty());

    system.pop_screen();
    system.pop_all_screens();
    EXPECT_EQ(step(), (Log{"sys calculate"})) << "pops on an empty stack do nothing";
}

TEST_F(ScreenSystemTest, AReservedKindFailsAndDropsTheRestOfItsList)
{
    RecordingScreen& a = make("A");
    // Queued ahead of the push, so the failure comes first. The push behind it is lost: afterwards
    // the stack is empty and nothing is pending.
    system.queue_command(2, nullptr);
    system.push_screen(&a);
    // Caught by hand because the message is compared too, not just the type.
    try
    {
        system.calculate();
        FAIL() << "kind 2 is not carried out";
    }
    catch (const tavok::Exception& e)
    {
        EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
    }
    EXPECT_TRUE(system.is_empty());
    EXPECT_TRUE(system.no_pending_commands());
}

} // namespace
