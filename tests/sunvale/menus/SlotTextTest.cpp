/*
 * Checks the two texts of a save slot, which the flag of slot_text() picks: true gives difficulty
 * and day, false the date as day/month/year with the time. Slots are written straight into the
 * session's slot table with times made from local calendar values, so the expected texts do not
 * depend on the machine's time zone.
 */
#include "sunvale/menus/SlotText.h"

#include "MenuFixture.h"
#include "SlotTestSupport.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/saves/SavedSlots.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::menu_test
{
namespace
{

TEST(TwoDigits, PadsBelowTenAndKeepsTheLastTwoDigitsOfAYear)
{
    const struct
    {
        int value;
        const wchar_t* digits;
        const wchar_t* year;
    } cases[] = {{0, L"00", L"00"},      {7, L"07", L"07"},      {10, L"10", L"10"},    {59, L"59", L"59"},
                 {2009, L"2009", L"09"}, {1999, L"1999", L"99"}, {2100, L"2100", L"00"}};
    // Only the year is cut: 2009 stays 2009 as digits but gives 09 as a year, and 2100 gives 00.
    for (const auto& c : cases)
    {
        EXPECT_EQ(two_digits(c.value), c.digits) << c.value;
        EXPECT_EQ(two_digit_year(c.value), c.year) << c.value;
    }
}

class SlotTexts : public MenuFixture
{
protected:
    SlotTexts()
    {
        start_player("Ann");
        store = session->saved_games();
    }
    SavedGames* store = nullptr;
};

TEST_F(SlotTexts, ASavedSlotShowsItsDifficultyDayAndLocalTimeInTwoDigits)
{
    store->slots().at(1) = saved_slot(hardcore, 12, local_file_time(2009, 3, 5, 7, 4, 9));
    store->slots().at(3) = saved_slot(casual, 0, local_file_time(2031, 12, 31, 23, 59, 58));
    EXPECT_EQ(slot_text(store, 1, true), L"Hard day 12");
    EXPECT_EQ(slot_text(store, 1, false), L"05/03/09 07:04:09");
    // Day 12 above shows as 12, so this is a lower bound of 1 and not an offset.
    EXPECT_EQ(slot_text(store, 3, true), L"Easy day 1") << "a game of day 0 shows day 1";
    EXPECT_EQ(slot_text(store, 3, false), L"31/12/31 23:59:58");
}

TEST_F(SlotTexts, EmptySlotsIndexesOutsideTheTableAndNoStoreShowTheEmptyText)
{
    // Slot 0 is filled, so an index wrongly moved to it would show a save instead of the empty
    // text.
    store->slots().at(0) = saved_slot(casual, 3, local_file_time(2010, 1, 1, 0, 0));
    for (int index : {-1, 1, 4, 5, 1000})
    {
        EXPECT_EQ(slot_text(store, index, true), L"[empty]") << index;
        EXPECT_EQ(slot_text(store, index, false), L"[empty]") << index;
    }
    EXPECT_EQ(slot_text(nullptr, 0, true), L"[empty]");
}

} // namespace
} // namespace tavok::sunvale::menu_test
