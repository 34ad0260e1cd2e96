/*
 * Follows the choice of a player from the main menu: who is chosen without asking, when the player
 * must pick, and how profiles are created, changed and deleted. The menu's first step brings up
 * the choice screen when the session has no user; that screen either closes at once with a
 * profile, waits, or opens the new-player dialog above itself. A finished choice puts the user
 * into the session and into the last used name, and the menu then greets the player by name. Tests
 * write the profiles before the menu starts, because the first entry decides by them.
 */
#include "sunvale/menus/SelectUserScreen.h"

#include "MenuFixture.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/widgets/EditBox.h"
#include "sunvale/controls/ListBoxControl.h"
#include "sunvale/menus/MainMenuScreen.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/menus/NewUserScreen.h"
#include "zest/util/StringUtil.h"

#include <gtest/gtest.h>
#include <vector>

namespace tavok::sunvale::menu_test
{
namespace
{

using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;

class SelectUser : public MenuFixture
{
protected:
    // The main menu pushed and its first step run.
    void start_menu()
    {
        menu = std::make_unique<MainMenuScreen>(*session, "");
        screens().push_screen(menu.get());
        step();
    }
    // Gives the lack of a player a name of its own, so cases can compare plain strings and user()
    // is not called on a session without one.
    std::string current() const { return session->has_user() ? session->user()->name() : "<none>"; }
    std::vector<std::wstring> lines(ListBoxControl& list) const
    {
        std::vector<std::wstring> all;
        for (int i = 0; i < list.line_count(); ++i)
            all.push_back(list.line_text(i));
        return all;
    }

    std::unique_ptr<MainMenuScreen> menu;
};

TEST_F(SelectUser, AtTheFirstEntryItChoosesAloneWhenItCan)
{
    // Of three profiles the last used name decides only if it is among them: Bob is, so he is
    // chosen; Zed is not, so the third case leaves the choice to the player.
    const struct
    {
        const char* what;
        std::initializer_list<const char*> profiles;
        const char* last;
        const char* chosen;
    } cases[] = {
        {"one profile", {"Ann"}, "", "Ann"},
        {"the last used of several", {"Ann", "Bob", "Cy"}, "Bob", "Bob"},
        {"the last used is gone", {"Ann", "Bob", "Cy"}, "Zed", "<none>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        make_profiles(c.profiles, c.last);
        start_menu();
        EXPECT_EQ(current(), c.chosen);
        if (session->has_user())
        {
            EXPECT_EQ(screens().top_screen(), menu.get()) << "the choice closed at once";
            EXPECT_EQ(menu->change_user_button().text(), L"Not " + Zest::StringToWString(c.chosen) + L"?");
            EXPECT_EQ(session->users().last_user(), c.chosen);
        }
        else
        {
            SelectUserScreen* choice = menu->select_user_screen();
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(screens().top_screen(), choice) << "the player must choose";
            EXPECT_EQ(choice->list().line_count(), 3);
            // An index of -1 means that no line is selected, which is why the two buttons below
            // have nothing to act on and are disabled.
            EXPECT_EQ(choice->list().selection(), -1);
            EXPECT_FALSE(choice->ok_button().is_enabled());
            EXPECT_FALSE(choice->delete_button().is_enabled());
            key(VK_ESCAPE);
            key(VK_RETURN);
            step();
            EXPECT_EQ(screens().top_screen(), choice) << "Escape and Enter do nothing";
        }
        // The stack was given a plain pointer to the menu, so it is emptied and stepped before
        // reset() destroys the screen. The next case then starts with a new menu.
        screens().pop_all_screens();
        step();
        menu.reset();
    }
}

TEST_F(SelectUser, TheFirstStartAsksForANameAndTheMenuGreetsTheNewPlayer)
{
    make_profiles({});
    start_menu();
    SelectUserScreen* choice = menu->select_user_screen();
    ASSERT_NE(choice, nullptr);
    auto* dialog = dynamic_cast<NewUserScreen*>(screens().top_screen());
    ASSERT_NE(dialog, nullptr) << "the new-player dialog at once";
    EXPECT_EQ(dialog, choice->sub_screen());
    EXPECT_EQ(dialog->show_effect(), nullptr) << "without its fade";

    dialog->name_box().set_text(L"Dee");
    step();
    // Enter accepts the name, and the dialog and the choice below it both close within the step.
    // The menu also releases the choice, so neither pointer may be used after this.
    key(VK_RETURN);
    step();
    EXPECT_EQ(screens().top_screen(), menu.get());
    EXPECT_EQ(current(), "Dee");
    EXPECT_EQ(session->users().last_user(), "Dee");
    EXPECT_TRUE(menu->change_user_button().is_visible());
    EXPECT_EQ(menu->change_user_button().text(), L"Not Dee?");
    EXPECT_EQ(menu->select_user_screen(), nullptr) << "released when the menu was entered again";
}

TEST_F(SelectUser, CancellingTheFirstNameLeavesAnEmptyChoice)
{
    make_profiles({});
    start_menu();
    // Escape closes the name dialog alone; the choice screen below it stays, with no line and no
    // player.
    key(VK_ESCAPE);
    step();
    SelectUserScreen* choice = menu->select_user_screen();
    EXPECT_EQ(screens().top_screen(), choice);
    EXPECT_EQ(choice->list().line_count(), 0);
    EXPECT_FALSE(session->has_user());
    choice->on_new();
    settle();
    EXPECT_NE(dynamic_cast<NewUserScreen*>(screens().top_screen()), nullptr);
}

TEST_F(SelectUser, ChangingTheUserShowsTheLastUsedSelectedAndWaits)
{
    make_profiles({"Ann", "Bob", "Cy"}, "Bob");
    start_menu();
    ASSERT_EQ(current(), "Bob");
    // Unlike the first entry, a change of user does not choose Bob again by itself. The session
    // has no player while the choice is up, and Bob is only the selected line.
    menu->on_change_user();
    step();
    SelectUserScreen* choice = menu->select_user_screen();
    ASSERT_EQ(screens().top_screen(), choice);
    EXPECT_EQ(lines(choice->list()), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cy"}));
    EXPECT_EQ(choice->list().selection(), 1);
    EXPECT_EQ(current(), "<none>");
    choice->list().set_selection(2);
    choice->on_ok();
    // This second call comes before the step that closes the screen and must not disturb the
    // choice already made.
    choice->on_ok();
    step();
    EXPECT_EQ(current(), "Cy");
    EXPECT_EQ(screens().top_screen(), menu.get());
    EXPECT_EQ(session->users().last_user(), "Cy");
}

TEST_F(SelectUser, DeletingAProfileAsksYesOrNo)
{
    make_profiles({"Ann", "Bob", "Cy"}, "Cy");
    start_menu();
    menu->on_change_user();
    step();
    SelectUserScreen* choice = menu->select_user_screen();
    ASSERT_NE(choice, nullptr);

    choice->list().set_selection(0);
    choice->on_delete();
    settle();
    auto* box = dynamic_cast<MessageScreen*>(screens().top_screen());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), L"Delete Ann?");
    key(VK_ESCAPE); // No
    step();
    EXPECT_EQ(screens().top_screen(), choice);
    EXPECT_EQ(lines(choice->list()), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cy"}));
    EXPECT_EQ(choice->list().selection(), 2) << "back on the last used profile";
    EXPECT_EQ(session->users().user_names().count("Ann"), 1u);

    // The answer No put the selection back on Cy, so Ann has to be selected anew; otherwise the
    // second question would be about Cy.
    choice->list().set_selection(0);
    choice->on_delete();
    settle();
    key(VK_RETURN); // Yes
    step();
    EXPECT_EQ(screens().top_screen(), choice);
    EXPECT_EQ(lines(choice->list()), (std::vector<std::wstring>{L"Bob", L"Cy"}));
    EXPECT_EQ(choice->list().selection(), 1) << "back on the last used profile";
    EXPECT_EQ(session->users().user_names(), (std::set<std::string>{"Bob", "Cy"}));
    EXPECT_FALSE(session->has_user());
}

TEST_F(SelectUser, ThePropertiesPlaceAndColourTheList)
{
    put("root/select_user/list_box", "list_box_x", "40");
    put("root/select_user/list_box", "list_box_height", "200");
    put("root/select_user/list_box", "select_color", "1, 2, 3");
    make_profiles({"Ann"});
    SelectUserScreen choice(*session, false);
    ListBoxControl& list = choice.list();
    // Only x and the height were set, so the 50 and the 360 are the list's own defaults. The
    // screen is not pushed here: its constructor alone places the list.
    EXPECT_EQ(Zest::Rect(list.mX, list.mY, list.mWidth, list.mHeight), Zest::Rect(40, 50, 360, 200));
    EXPECT_EQ(list.mColors.at(4), Zest::Color(1, 2, 3));
    // A property changed later moves the list that already exists, with no new screen built.
    put("root/select_user/list_box", "list_box_y", "70");
    EXPECT_EQ(list.mY, 70);
}

} // namespace
} // namespace tavok::sunvale::menu_test
