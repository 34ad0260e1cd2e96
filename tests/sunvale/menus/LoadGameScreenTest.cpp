#include "sunvale/menus/LoadGameScreen.h"

#include "MenuFixture.h"
#include "SlotTestSupport.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/saves/SavedSlots.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::menu_test
{
namespace
{

using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;

class LoadScreens : public MenuFixture
{
protected:
    LoadScreens() : menu(app.screen_system(), "root/main_menu")
    {
        start_player("Ann");
        screens().push_screen(&menu);
        session->set_return_screen(&menu);
        step();
    }
    ~LoadScreens() override { session->set_return_screen(nullptr); }

    void fill_two_and_five()
    {
        SavedSlots& slots = session->saved_games()->slots();
        slots.at(1) = saved_slot(hardcore, 12, local_file_time(2009, 3, 5, 7, 4));
        slots.at(4) = saved_slot(casual, 3, local_file_time(2010, 6, 1, 18, 30));
    }
    void open(bool skip)
    {
        screen = std::make_unique<LoadGameScreen>(*session);
        if (skip)
            screen->skip_confirmation();
        screens().push_modal_screen(screen.get());
        settle();
    }

    lumo::BasicScreen menu;
    std::unique_ptr<LoadGameScreen> screen;
};

TEST_F(LoadScreens, FilledSlotsTakeThePlacesFromTheTopAndKeepTheirNumbers)
{
    fill_two_and_five();
    open(true);
    const auto& buttons = screen->slot_buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->text(), L"Auto");
    EXPECT_EQ(screen->slot_texts()[0]->spot().text(), L"[empty]") << "the autosave is listed though missing";
    EXPECT_EQ(buttons[1]->text(), L"2. Hard day 12");
    EXPECT_EQ(screen->slot_texts()[1]->spot().text(), L"05/03/09 07:04:00");
    EXPECT_EQ(buttons[2]->text(), L"5. Easy day 3");
    EXPECT_EQ(buttons[1]->position(), math::Point2<int>(20, 80)) << "skin place slot_0";
    EXPECT_EQ(buttons[2]->position(), math::Point2<int>(20, 120)) << "skin place slot_1";
    EXPECT_FALSE(screen->no_slots_text().spot().is_visible());

    click(slot_x, slot_y(2));
    step();
    EXPECT_EQ(session->pending_load_slot(), 5) << "loaded at once, without a question";
    EXPECT_EQ(screen->confirmation(), nullptr);
    step();
    EXPECT_EQ(screens().top_screen(), &menu) << "the stack went back to the return screen";
}

TEST_F(LoadScreens, WithoutTheSkipAChoiceIsConfirmedFirst)
{
    fill_two_and_five();
    open(false);
    click(slot_x, slot_y(1));
    step();
    ASSERT_NE(screen->confirmation(), nullptr);
    EXPECT_EQ(session->pending_load_slot(), -1);
    settle();
    key(VK_ESCAPE); // No
    settle();
    EXPECT_EQ(screen->confirmation(), nullptr);
    EXPECT_EQ(screens().top_screen(), screen.get()) << "No keeps the list";
    EXPECT_EQ(session->pending_load_slot(), -1);

    click(slot_x, slot_y(1));
    settle();
    key(VK_RETURN); // Yes
    settle();
    EXPECT_EQ(session->pending_load_slot(), 2);
    EXPECT_EQ(screens().top_screen(), &menu);
}

TEST_F(LoadScreens, WhatIsListedFollowsWhatIsSaved)
{
    open(true);
    EXPECT_TRUE(screen->slot_buttons().empty());
    EXPECT_TRUE(screen->no_slots_text().spot().is_visible());
    EXPECT_EQ(screen->no_slots_text().spot().text(), L"Nothing saved");
    screens().pop_screen();
    settle();

    new_game();
    ASSERT_TRUE(session->saved_games()->save_autosave());
    open(true);
    ASSERT_EQ(screen->slot_buttons().size(), 1u) << "the autosave alone";
    EXPECT_EQ(screen->slot_buttons()[0]->text().rfind(L"Auto: ", 0), 0u) << "it says what it holds";
    EXPECT_NE(screen->slot_buttons()[0]->text().find(L" day 1"), std::wstring::npos);
    EXPECT_NE(screen->slot_texts()[0]->spot().text(), L"[empty]");
    click(slot_x, slot_y(0));
    step();
    EXPECT_EQ(session->pending_load_slot(), 0);
    screens().pop_all_screens();
    step();

    session->start(nullptr);
    open(true);
    EXPECT_TRUE(screen->slot_buttons().empty());
    EXPECT_FALSE(screen->no_slots_text().spot().is_visible()) << "no profile, no text";
}

TEST_F(LoadScreens, EscapeAndBackCloseWithoutALoadAndEnterDoesNothing)
{
    fill_two_and_five();
    for (const bool by_key : {true, false})
    {
        open(true);
        key(VK_RETURN);
        settle();
        EXPECT_EQ(screens().top_screen(), screen.get()) << "Enter does nothing";
        if (by_key)
            key(VK_ESCAPE);
        else
            click(360, 100 + 350 + 10);
        settle();
        EXPECT_EQ(screens().top_screen(), &menu);
        EXPECT_EQ(session->pending_load_slot(), -1);
    }
}

} // namespace
} // namespace tavok::sunvale::menu_test
