/*
 * Checks the screen that saves the running game into one of five slots, and above all that nothing
 * is overwritten unasked. A click on a slot with nothing on disk writes it at once; one where
 * something lies opens a Yes/No box first, and only Yes goes on to the write. After the write the
 * screen closes, whether it worked or not, and saved() tells which. The slot table and the files
 * on disk are checked separately, since the two can disagree, and the game's day tells an old save
 * from a new one.
 */
#include "sunvale/menus/SaveGameScreen.h"

#include "MenuFixture.h"
#include "SlotTestSupport.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/saves/SavedSlots.h"
#include "tavok/properties/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tavok::sunvale::menu_test
{
namespace
{

using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;

class SaveScreens : public MenuFixture
{
protected:
    SaveScreens() : below(app.screen_system(), "root/main_menu")
    {
        // Messages to the player are collected in boxes.shown instead of being displayed, so that
        // a test can count and read them.
        platform::set_message_box(&boxes);
        start_player("Ann");
        new_game();
        screens().push_screen(&below);
        step();
    }
    // The installed pointer refers to a member of this fixture, so it has to be withdrawn before
    // that member is destroyed.
    ~SaveScreens() override { platform::set_message_box(nullptr); }

    void open()
    {
        screen = std::make_unique<SaveGameScreen>(*session);
        screens().push_modal_screen(screen.get());
        settle();
    }
    // Dereferences the session's store, so it may be used only while a player is started; the last
    // test does not call it after dropping the profile.
    SavedGames& store() { return *session->saved_games(); }

    platform::FakeMessageBox boxes;
    lumo::BasicScreen below;
    std::unique_ptr<SaveGameScreen> screen;
};

TEST_F(SaveScreens, EveryEmptySlotIsListedAndAClickWritesItAtOnce)
{
    open();
    const auto& buttons = screen->slot_buttons();
    ASSERT_EQ(buttons.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        // Slots count from 0 but are labelled from 1, so slot 2 reads "3. [empty]". Rows lie 40
        // pixels apart, which puts that slot at y 120.
        EXPECT_EQ(buttons[size_t(i)]->text(), std::to_wstring(i + 1) + L". [empty]");
        EXPECT_EQ(buttons[size_t(i)]->position(), math::Point2<int>(20, 40 + 40 * i));
    }
    // Moves the game from day 0 to day 1, so that the day found in the table can only come from
    // this save.
    session->game()->next_day();
    click(slot_x, slot_y(2));
    step();
    EXPECT_EQ(screen->confirmation(), nullptr) << "an empty slot is not asked about";
    EXPECT_TRUE(screen->saved());
    EXPECT_TRUE(std::filesystem::exists(store().slot_path("adventure", 2)));
    EXPECT_EQ(store().slots().at(2).day, 1);
    EXPECT_FALSE(store().slots().at(2).is_empty());
    // The save was complete one step after the click; the screen is checked as gone only after
    // this second one.
    step();
    EXPECT_EQ(screens().top_screen(), &below);
    EXPECT_TRUE(boxes.shown.empty());
}

// A slot file the table does not know of (written by a run killed before the table) is a game
// all the same: a save into that slot asks first.
TEST_F(SaveScreens, ASlotFileTheTableLacksIsNeverOverwrittenUnasked)
{
    store().slots();
    ASSERT_TRUE(store().save_slot(1));
    // Copying the file goes past the store, so its table still lists slot 3 as empty while a game
    // lies on disk.
    std::filesystem::copy_file(store().slot_path("adventure", 1), store().slot_path("adventure", 3));
    const std::string kept = tavok::test::read_file(store().slot_path("adventure", 3));
    open();
    EXPECT_EQ(screen->slot_buttons()[3]->text(), L"4. [empty]");
    EXPECT_EQ(screen->slot_texts()[3]->spot().text(), L"") << "an empty slot says so once";
    // The running game now differs from the copied file, so an unwanted overwrite would change the
    // bytes compared at the end.
    session->game()->next_day();
    click(slot_x, slot_y(3));
    settle();
    ASSERT_NE(screen->confirmation(), nullptr);
    key(VK_ESCAPE); // No
    settle();
    EXPECT_EQ(tavok::test::read_file(store().slot_path("adventure", 3)), kept);
}

TEST_F(SaveScreens, AnOccupiedSlotIsOverwrittenOnlyAfterYes)
{
    store().slots();
    ASSERT_TRUE(store().save_slot(1));
    // The slot holds day 0 and the game goes on to day 2, so the day in the table shows whether
    // the slot was written: still 0 after No, 2 after Yes.
    session->game()->next_day();
    session->game()->next_day();
    open();
    EXPECT_NE(screen->slot_buttons()[1]->text(), L"2. [empty]");

    click(slot_x, slot_y(1));
    settle();
    ASSERT_NE(screen->confirmation(), nullptr);
    key(VK_ESCAPE); // No
    settle();
    EXPECT_EQ(screens().top_screen(), screen.get()) << "No keeps the list";
    // A refused overwrite must not count as a save, even though the list stays open for another
    // choice.
    EXPECT_FALSE(screen->saved());
    EXPECT_EQ(store().slots().at(1).day, 0) << "the slot is left untouched";

    click(slot_x, slot_y(1));
    settle();
    key(VK_RETURN); // Yes
    settle();
    EXPECT_TRUE(screen->saved());
    EXPECT_EQ(store().slots().at(1).day, 2);
    EXPECT_EQ(screens().top_screen(), &below);
}

TEST_F(SaveScreens, AFailedWriteIsToldToThePlayerAndNotReportedAsSaved)
{
    // A folder where the slot file goes: the file cannot be put in its place.
    std::filesystem::create_directories(store().slot_path("adventure", 0) + "/blocked");
    open();
    click(slot_x, slot_y(0));
    settle();
    // The table calls this slot empty, so the question comes from what lies at the slot's path,
    // and a folder is enough to cause it.
    ASSERT_NE(screen->confirmation(), nullptr) << "something is there already";
    key(VK_RETURN); // Yes
    settle();
    EXPECT_FALSE(screen->saved());
    // Exactly one message, and it names the file that could not be written.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("slot_0.game"), std::string::npos) << boxes.shown[0].text;
    EXPECT_TRUE(store().slots().at(0).is_empty()) << "the table records no failed write";
    EXPECT_EQ(screens().top_screen(), &below) << "the screen still closes";
}

TEST_F(SaveScreens, EscapeBackAndChoicesOutsideTheListSaveNothing)
{
    for (const bool by_key : {true, false})
    {
        open();
        // The list has slots 0 to 4, so 7 names none and must be ignored. Enter picks nothing
        // either, and the screen stays open after both.
        screen->choose_slot(7);
        key(VK_RETURN);
        settle();
        EXPECT_EQ(screens().top_screen(), screen.get());
        if (by_key)
            key(VK_ESCAPE);
        else
            click(360, 100 + 350 + 10);
        settle();
        EXPECT_EQ(screens().top_screen(), &below);
        EXPECT_FALSE(screen->saved());
    }
    // Checked after both rounds, so neither the ignored choices nor the two ways of leaving have
    // written a slot.
    EXPECT_FALSE(store().slots().has_any_game());

    // Without a profile the screen must still open, with an empty list in place of the five
    // buttons.
    session->start(nullptr);
    open();
    EXPECT_TRUE(screen->slot_buttons().empty()) << "no profile, no slots";
}

} // namespace
} // namespace tavok::sunvale::menu_test
