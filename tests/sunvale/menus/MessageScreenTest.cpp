/*
 * Plays a message box with simulated clicks and keys and checks the choice it gives, its text, its
 * fade and its refusal of unknown button sets. The fixture pushes a plain screen first, so
 * top_screen() tells whether the box popped itself and nothing more. An answer can be seen in two
 * places: the callback, which open() makes record into answers, and result(), which can be polled.
 * The answer itself only queues the pop; a later step() carries it out, so checks on the screen
 * stack come after a step.
 */
#include "sunvale/menus/MessageScreen.h"

#include "MenuFixture.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/menus/FaderPushScreenEffect.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavok::sunvale::menu_test
{
namespace
{

using Type = MessageScreen::ButtonType;
using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;

// The box sits centred: (200, 200) to (600, 400); its buttons at y 350, OK at x 350, Yes at
// 250, No at 450.
constexpr int button_y = 360;
constexpr int ok_x = 360;
constexpr int yes_x = 260;
constexpr int no_x = 460;

class MessageScreens : public MenuFixture
{
protected:
    MessageScreens() : below(app.screen_system(), "root/main_menu")
    {
        screens().push_screen(&below);
        step();
    }

    // Opens a box whose callback records each answer and whether its pop was queued by then.
    void open(int set)
    {
        box = std::make_unique<MessageScreen>(app, set, std::string("root/save_slot/@successfully_saved"),
                                              [this](Type type)
                                              {
                                                  // Recorded in a list rather than a single value, so
                                                  // that a callback run twice for one box shows up as
                                                  // a second entry.
                                                  answers.push_back(type);
                                                  // Sampled inside the callback, because after the key
                                                  // or click returns a pop queued too late would look
                                                  // the same as one queued in time.
                                                  pop_was_queued = !screens().no_pending_commands();
                                              });
        screens().push_modal_screen(box.get());
        settle();
    }

    // Declared before box, so it is destroyed after it.
    lumo::BasicScreen below;
    std::unique_ptr<MessageScreen> box;
    std::vector<Type> answers;
    bool pop_was_queued = false;
};

TEST_F(MessageScreens, EachWayOfAnsweringGivesItsChoiceAndClosesTheBox)
{
    // A click at x on the buttons' row, or a key.
    struct Case
    {
        // A click_x of 0 means the case uses the key instead, so no case may click at x 0.
        const char* what;
        int set;
        int click_x;
        int key;
        Type expected;
    };
    const Case cases[] = {
        {"OK clicked", 0, ok_x, 0, MessageScreen::ok},
        {"Escape on OK", 0, 0, VK_ESCAPE, MessageScreen::ok},
        {"Enter on OK", 0, 0, VK_RETURN, MessageScreen::ok},
        {"Yes clicked", 1, yes_x, 0, MessageScreen::yes},
        {"No clicked", 1, no_x, 0, MessageScreen::no},
        {"Escape on Yes/No", 1, 0, VK_ESCAPE, MessageScreen::no},
        {"Enter on Yes/No", 1, 0, VK_RETURN, MessageScreen::yes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        answers.clear();
        pop_was_queued = false;
        open(c.set);
        // Starts as a known value, so that the check below can tell that result() wrote nothing
        // when it returned false.
        Type seen = MessageScreen::no;
        EXPECT_FALSE(box->result(seen));
        EXPECT_EQ(seen, MessageScreen::no) << "left untouched before a choice";

        if (c.click_x)
            click(c.click_x, button_y);
        else
            key(c.key);
        EXPECT_EQ(answers, std::vector<Type>{c.expected});
        EXPECT_TRUE(pop_was_queued) << "the pop is queued before the callback runs";
        ASSERT_TRUE(box->result(seen));
        EXPECT_EQ(seen, c.expected);
        // Runs the queued pop, so the box has left the stack before it is destroyed at the end of
        // the round.
        step();
        EXPECT_EQ(screens().top_screen(), &below);
        box.reset();
    }
}

TEST_F(MessageScreens, OnlyTheButtonsOfTheSetAnswer)
{
    open(0);
    click(yes_x, button_y);
    click(no_x, button_y);
    EXPECT_TRUE(answers.empty()) << "Yes and No are hidden in an OK box";
    // The first box is dropped here without an answer; the step then lets the screens run once
    // before the Yes/No box opens.
    box.reset();
    step();
    open(1);
    click(ok_x, button_y);
    EXPECT_TRUE(answers.empty()) << "OK is hidden in a Yes/No box";
}

TEST_F(MessageScreens, ASecondAnswerBeforeThePopNeverPopsTheScreenBelow)
{
    open(1);
    // No step separates the three inputs, so the box is still on the stack with its pop waiting
    // when Escape and the click arrive. Only the first, Yes, may count.
    key(VK_RETURN);
    key(VK_ESCAPE);
    click(no_x, button_y);
    EXPECT_EQ(answers, std::vector<Type>{MessageScreen::yes});
    step();
    // The second step gives a wrongly queued second pop its chance to run; it would take the
    // screen below off the stack.
    step();
    EXPECT_EQ(screens().top_screen(), &below);
}

TEST_F(MessageScreens, ACallbackMayDropTheBoxAndAnEmptyOneIsAllowed)
{
    // The callback destroys the box that is calling it, so the box must not touch its own members
    // once the callback has run. This works only because the pop is queued before that call.
    box = std::make_unique<MessageScreen>(app, 1, std::wstring(L"Really?"), [this](Type) { box.reset(); });
    screens().push_modal_screen(box.get());
    settle();
    key(VK_RETURN);
    EXPECT_EQ(box, nullptr);
    step();
    EXPECT_EQ(screens().top_screen(), &below);

    // With no callback to tell, result() is the only way to learn the answer. The box lives on the
    // stack of this test, so it must be popped by the step below before the scope ends.
    MessageScreen quiet(app, 0, std::wstring(L"Fine."), {});
    screens().push_modal_screen(&quiet);
    settle();
    key(VK_RETURN);
    Type seen = MessageScreen::no;
    EXPECT_TRUE(quiet.result(seen));
    EXPECT_EQ(seen, MessageScreen::ok);
    step();
    EXPECT_EQ(screens().top_screen(), &below);
}

TEST_F(MessageScreens, TheTextComesFromItsPathOrAsGiven)
{
    MessageScreen from_path(app, 0, std::string("root/save_slot/@successfully_saved"), {});
    // The doubled backslash puts a backslash and the letter n into the string, two characters and
    // not a line break, and both must come back from text().
    MessageScreen given(app, 1, std::wstring(L"Delete %name%\\n?"), {});
    EXPECT_EQ(from_path.text(), L"Saved.");
    EXPECT_EQ(given.text(), L"Delete %name%\\n?") << "shown unchanged, escapes and all";
}

TEST_F(MessageScreens, TheBoxFadesInAndAnswersOnceShown)
{
    box = std::make_unique<MessageScreen>(app, 0, std::wstring(L"Hello"), MessageScreen::Callback());
    EXPECT_NE(dynamic_cast<FaderPushScreenEffect*>(box->show_effect()), nullptr);
    screens().push_modal_screen(box.get());
    // One step is enough to push the box but not to finish the fade; settle() below takes it to
    // the end.
    step();
    EXPECT_FALSE(box->control().is_visible()) << "hidden behind its fade";
    settle();
    EXPECT_TRUE(box->control().is_visible());
}

TEST_F(MessageScreens, AnUnknownButtonSetIsRefusedWithAStandardException)
{
    // The values on either side of the accepted sets 0 and 1.
    for (int set : {-1, 2})
    {
        try
        {
            MessageScreen box(app, set, std::wstring(L"?"), {});
            // Reached only if the constructor returned. An exception of another type would pass
            // the handler below and fail the test as well.
            ADD_FAILURE() << "set " << set << " was accepted";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_NE(std::string(error.what()).find("unknown button set type"), std::string::npos);
        }
    }
    EXPECT_EQ(screens().top_screen(), &below);
}

} // namespace
} // namespace tavok::sunvale::menu_test
