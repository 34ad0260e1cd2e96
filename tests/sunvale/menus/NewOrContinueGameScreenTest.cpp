/*
 * Checks the dialog that offers a new game, continuing, loading or going back, and when each
 * choice reaches its callback. Continue, return and Escape answer at once; a new game first goes
 * through a Yes/No box, and loading goes through a screen of its own. Those two are pushed on top
 * of the dialog, which holds them while they are open and gives null for them once it is back on
 * top. The fixture opens the first dialog in its constructor, so a test starts with it showing.
 */
#include "sunvale/menus/NewOrContinueGameScreen.h"

#include "MenuFixture.h"
#include "lumo/screens/BasicScreen.h"
#include "sunvale/menus/LoadGameScreen.h"
#include "sunvale/menus/MessageScreen.h"

#include <gtest/gtest.h>
#include <vector>

namespace tavok::sunvale::menu_test
{
namespace
{

using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;
using Result = NewOrContinueGameScreen::Result;

// The dialog lies centred at (200, 200); its buttons at (50, 100), (250, 100), (50, 150) and
// (250, 150); the question's Yes and No at y 350.
constexpr int new_x = 260, continue_x = 460, load_x = 260, return_x = 460;
// The buttons come in pairs that share an x, so the row alone tells them apart: (460, 310) is
// continue and (460, 360) is return.
constexpr int first_row = 310, second_row = 360;

class NewOrContinue : public MenuFixture
{
protected:
    NewOrContinue() : below(app.screen_system(), "root/main_menu")
    {
        // The dialog is built from the session, so the player is started before the first open().
        start_player("Ann");
        screens().push_screen(&below);
        step();
        open();
    }
    // A dialog of its own for each question, as the session makes one.
    void open()
    {
        screen = std::make_unique<NewOrContinueGameScreen>(*session,
                                                           [this](Result result)
                                                           {
                                                               results.push_back(result);
                                                               // Read while the callback runs, to prove the order:
                                                               // the pop is queued first and the result given
                                                               // second.
                                                               pop_was_queued =
                                                                   !screens().no_pending_commands();
                                                           });
        screens().push_modal_screen(screen.get());
        settle();
    }

    lumo::BasicScreen below;
    std::unique_ptr<NewOrContinueGameScreen> screen;
    std::vector<Result> results;
    bool pop_was_queued = false;
};

TEST_F(NewOrContinue, ANewGameIsReportedOnceAndOnlyAfterYes)
{
    click(new_x, first_row);
    settle();
    ASSERT_NE(screen->confirmation_screen(), nullptr);
    // Escape goes to the question, which is on top, and not to the dialog; there it counts as No,
    // so no cancel_result may appear.
    key(VK_ESCAPE); // No
    settle();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(screens().top_screen(), screen.get()) << "No keeps the dialog";
    EXPECT_EQ(screen->confirmation_screen(), nullptr) << "released once the dialog is entered again";

    // Asked a second time, to show that a No leaves the dialog able to put the question again.
    click(new_x, first_row);
    settle();
    key(VK_RETURN); // Yes
    settle();
    // Comparing the whole list also proves that the earlier No added nothing and that Yes reported
    // only once.
    EXPECT_EQ(results, std::vector<Result>{new_game_result});
    EXPECT_TRUE(pop_was_queued) << "the pop is queued before the answer";
    EXPECT_EQ(screens().top_screen(), &below);
}

TEST_F(NewOrContinue, ContinueReturnAndEscapeAnswerAtOnceAndEnterDoesNothing)
{
    // Enter picks no button here, unlike in the message box. The dialog stays open and serves the
    // first case below.
    key(VK_RETURN);
    settle();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(screens().top_screen(), screen.get());

    const struct
    {
        const char* what;
        int x;
        int key;
        Result expected;
    } cases[] = {{"continue", continue_x, 0, continue_result},
                 {"return", return_x, 0, cancel_result},
                 {"Escape", 0, VK_ESCAPE, cancel_result}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        results.clear();
        // The first case uses the dialog that is still open from the constructor; it closes on its
        // answer, so each later case needs a new one.
        if (screens().top_screen() != screen.get())
            open();
        // An x of 0 marks a case played by key.
        if (c.x)
            click(c.x, c.expected == continue_result ? first_row : second_row);
        else
            key(c.key);
        EXPECT_EQ(results, std::vector<Result>{c.expected});
        EXPECT_TRUE(pop_was_queued);
        settle();
        EXPECT_EQ(screens().top_screen(), &below);
    }
}

TEST_F(NewOrContinue, TheLoadRoadLoadsWithoutAQuestionAndLeavingItKeepsTheDialog)
{
    click(load_x, second_row);
    settle();
    ASSERT_NE(screen->load_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), screen->load_screen());
    // This Escape closes only the load screen. Had it reached the dialog too, results would hold a
    // cancel_result and the dialog would be gone.
    key(VK_ESCAPE);
    settle();
    EXPECT_EQ(screens().top_screen(), screen.get());
    EXPECT_EQ(screen->load_screen(), nullptr);
    EXPECT_TRUE(results.empty()) << "leaving the load screen answers nothing";
}

} // namespace
} // namespace tavok::sunvale::menu_test
