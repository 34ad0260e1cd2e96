/*
 * Checks the list of saved games: which slots it shows and what choosing one does. The fixture
 * starts a player and puts a menu on the stack as the session's return screen; tests fill the slot
 * table by hand or make real saves, open the list over the menu and click a row. A choice only
 * leaves a slot number in the session, and the stack goes back to the menu. That number is 0 for
 * the autosave, 1 and up for the slots, and -1 when nothing is chosen.
 */
#include "sunvale/menus/LoadGameScreen.h"

#include "MenuFixture.h"
#include "SlotTestSupport.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/saves/SavedSlots.h"

#include <filesystem>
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
        // A chosen load clears the stack down to this screen, which is why the tests expect the
        // menu on top afterwards.
        session->set_return_screen(&menu);
        step();
    }
    // The menu is a member here and is destroyed before the base fixture, so the session must not
    // go on pointing to it.
    ~LoadScreens() override { session->set_return_screen(nullptr); }

    void fill_two_and_five()
    {
        SavedSlots& slots = session->saved_games()->slots();
        // The table counts from 0 and the player from 1: index 1 is slot 2, and index 4 below is
        // slot 5.
        slots.at(1) = saved_slot(hardcore, 12, local_file_time(2009, 3, 5, 7, 4));
        slots.at(4) = saved_slot(casual, 3, local_file_time(2010, 6, 1, 18, 30));
    }
    void open(bool skip)
    {
        // The assignment destroys the list opened before, so that one must have left the stack
        // already.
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
    // The autosave row and the two filled slots; the empty ones get no button.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->text(), L"Auto");
    EXPECT_EQ(screen->slot_texts()[0]->spot().text(), L"[empty]") << "the autosave is listed though missing";
    EXPECT_EQ(buttons[1]->text(), L"2. Hard day 12");
    EXPECT_EQ(screen->slot_texts()[1]->spot().text(), L"05/03/09 07:04:00");
    EXPECT_EQ(buttons[2]->text(), L"5. Easy day 3");
    // Places follow the order in the list and not the slot number: slot 2 takes the skin's first
    // place and slot 5 the next, 40 lower.
    EXPECT_EQ(buttons[1]->position(), math::Point2<int>(20, 80)) << "skin place slot_0";
    EXPECT_EQ(buttons[2]->position(), math::Point2<int>(20, 120)) << "skin place slot_1";
    EXPECT_FALSE(screen->no_slots_text().spot().is_visible());

    // Row 2 is the third from the top, which holds slot 5.
    click(slot_x, slot_y(2));
    step();
    EXPECT_EQ(session->pending_load_slot(), 5) << "loaded at once, without a question";
    EXPECT_EQ(screen->confirmation(), nullptr);
    // The number is set in one step and the stack changes in the next.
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
    // Until the question is answered nothing may be pending.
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
    // Row 1 holds slot 2, as row 0 is the autosave.
    EXPECT_EQ(session->pending_load_slot(), 2);
    EXPECT_EQ(screens().top_screen(), &menu);
}

TEST_F(LoadScreens, WhatIsListedFollowsWhatIsSaved)
{
    open(true);
    // With no save at all even the autosave row is left out; in the first test it was shown as
    // empty because other slots were filled.
    EXPECT_TRUE(screen->slot_buttons().empty());
    EXPECT_TRUE(screen->no_slots_text().spot().is_visible());
    EXPECT_EQ(screen->no_slots_text().spot().text(), L"Nothing saved");
    screens().pop_screen();
    settle();

    new_game();
    ASSERT_TRUE(session->saved_games()->save_autosave());
    open(true);
    ASSERT_EQ(screen->slot_buttons().size(), 1u) << "the autosave alone";
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with "Auto: ".
    EXPECT_EQ(screen->slot_buttons()[0]->text().rfind(L"Auto: ", 0), 0u) << "it says what it holds";
    EXPECT_NE(screen->slot_buttons()[0]->text().find(L" day 1"), std::wstring::npos);
    EXPECT_NE(screen->slot_texts()[0]->spot().text(), L"[empty]");
    click(slot_x, slot_y(0));
    step();
    EXPECT_EQ(session->pending_load_slot(), 0);
    screens().pop_all_screens();
    step();

    // Starts the session without a user, which leaves the list with nobody's saves to show.
    session->start(nullptr);
    open(true);
    EXPECT_TRUE(screen->slot_buttons().empty());
    EXPECT_FALSE(screen->no_slots_text().spot().is_visible()) << "no profile, no text";
}

// Saves naming a product that the data lack (data damaged, or older than the saves) stay listed
// and in their places, whether the list reads them or the slot table: choosing one tells the save
// and the name and loads nothing; with the data back each loads.
TEST_F(LoadScreens, SavesNamingAProductTheDataLackStayListedAndLoadWithTheDataBack)
{
    platform::FakeMessageBox boxes;
    platform::set_message_box(&boxes);
    // Takes the fake box away when the test ends, however it ends. It is declared after the box,
    // so it runs while the box still exists.
    const std::shared_ptr<void> restore(nullptr, [](void*) { platform::set_message_box(nullptr); });
    const std::string product = "root/products/p_grain";
    lumo::test::SkinWorld::put(*common, product, "price", "3");
    new_game();
    auto grain = std::make_shared<Product>();
    grain->load("p_grain");
    // This puts the product's name into the saves, so that loading them has to look it up.
    session->game()->inventory().add_item(grain);
    SavedGames* store = session->saved_games();
    store->slots();
    ASSERT_TRUE(store->save_autosave());
    // Index 1 is left out, so the list has a gap: the slots show as 1, 3 and 4.
    for (const int slot : {0, 2, 3})
        ASSERT_TRUE(store->save_slot(slot));
    store->close();
    // The files stand in the order of the rows in the list, and the numbers below keep the same
    // order, so one place serves as index for both.
    const std::vector<std::string> files{store->autosave_path("adventure"), store->slot_path("adventure", 0),
                                         store->slot_path("adventure", 2), store->slot_path("adventure", 3)};
    std::vector<std::string> saved;
    // The contents are kept to prove later that a failed load changes nothing on disk.
    for (const std::string& file : files)
        saved.push_back(test::read_file(file));
    const std::string table = store->slots_path("adventure");

    // The data call the product otherwise.
    common->remove_properties(product);
    // The name is close to the saved one but not equal, and must not be taken for it.
    lumo::test::SkinWorld::put(*common, "root/products/p_grain_2", "price", "3");
    const int numbers[] = {0, 1, 3, 4};
    for (const bool table_lost : {false, true})
    {
        SCOPED_TRACE(table_lost ? "the slot files read for the list" : "listed from the table");
        // Without the table the list has to be made from the slot files themselves, which name the
        // lacking product.
        if (table_lost)
            std::filesystem::remove(table);
        session->start(session->user());
        boxes.shown.clear();
        open(true);
        ASSERT_EQ(screen->slot_buttons().size(), 4u);
        // Starts at 1, since row 0 is the autosave and its text has no slot number.
        for (std::size_t place = 1; place < 4; ++place)
            EXPECT_EQ(screen->slot_buttons()[place]->text().rfind(std::to_wstring(numbers[place]) + L". ", 0),
                      0u)
                << place;
        // The text after the check is evaluated only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(boxes.shown.empty()) << "listing tells nothing: " << boxes.shown.front().text;
        for (int place = 0; place < 4; ++place)
        {
            SCOPED_TRACE(files[place]);
            // Each choice goes back to the menu, so the list is opened again for every row after
            // the first.
            if (place > 0)
                open(true);
            click(slot_x, slot_y(place));
            step();
            ASSERT_EQ(session->pending_load_slot(), numbers[place]);
            // Carries out by hand the load that the choice asked for, then clears the number so
            // that it can't count for the next row.
            session->load_game(session->pending_load_slot());
            session->set_pending_load_slot(-1);
            // A load that fails leaves no game behind, not one that is half filled.
            EXPECT_EQ(session->game(), nullptr);
            // One message in all, which must name the file and the product and give the reason.
            ASSERT_EQ(boxes.shown.size(), 1u);
            const std::string& text = boxes.shown[0].text;
            EXPECT_NE(text.find("\"" + files[place] + "\""), std::string::npos) << text;
            EXPECT_NE(text.find("\"p_grain\""), std::string::npos) << text;
            EXPECT_NE(text.find("damaged or was made with other data"), std::string::npos) << text;
            boxes.shown.clear();
            settle();
            EXPECT_EQ(screens().top_screen(), &menu);
        }
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            // The save itself is whole and only the data are wrong, so the file must keep its
            // bytes and not be put aside as damaged.
            EXPECT_TRUE(test::read_file(files[i]) == saved[i]) << files[i];
            EXPECT_FALSE(std::filesystem::exists(files[i] + ".bad")) << files[i];
        }
    }

    lumo::test::SkinWorld::put(*common, product, "price", "3");
    for (const int number : numbers)
    {
        session->load_game(number);
        ASSERT_NE(session->game(), nullptr) << number;
        // One was put into the inventory before saving, and each of the four saves must bring it
        // back.
        EXPECT_EQ(session->game()->inventory().count(grain.get()), 1) << number;
        screens().pop_all_screens();
        step();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LoadScreens, EscapeAndBackCloseWithoutALoadAndEnterDoesNothing)
{
    fill_two_and_five();
    for (const bool by_key : {true, false})
    {
        open(true);
        // Enter must neither choose a row nor close the list.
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
