/*
 * Marks are switched on and off in a Game by day, from the lists "set" and "reset" and a day
 * property per mark. The fixture writes these properties, and the tests look at the result from
 * two sides: SetMarkByDay's own maps from day to marks, and the marks a game has after apply or
 * next_day. A SetMarkByDay that already exists must follow later edits of the properties.
 */
#include "sunvale/quests/SetMarkByDay.h"

#include "../game/GameFixture.h"
#include "sunvale/game/Game.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

class MarksByDay : public gametest::Properties
{
protected:
    // The lists live in the language set.
    void put_list(const std::string& list, const std::string& marks)
    {
        // The list's marks sit in one property, separated by semicolons, while each mark's day has
        // a set of its own below the list.
        const std::string set = "root/set_mark_by_day/" + list;
        properties::Properties* found = lang.find_properties(set);
        if (!found)
            found = lang.create_properties(set);
        // A second call within a test changes the value of the existing property instead of adding
        // another of the same name. PropertyEditsRefileTheMarks relies on this to edit a list
        // under a live SetMarkByDay.
        if (properties::Property* property = found->find_own("marks"))
            property->set_value(marks);
        else
            found->add_property(std::make_shared<properties::Property>("marks", marks));
    }
    void put_day(const std::string& list, const std::string& mark, int day)
    {
        put("root/set_mark_by_day/" + list + "/" + mark, "day", std::to_string(day));
    }

    // Whether the mark stands after applying each day from 0 to 7, as a string of 0 and 1.
    std::string days_of(const std::string& mark, bool set_before = false)
    {
        std::string seen;
        // One game goes through all eight days, so a mark set on one day is still there on the
        // next unless something resets it. With set_before the mark stands from the start, which
        // makes a reset, or the lack of one, visible.
        Game game(no_skills);
        if (set_before)
            game.set_mark(mark);
        for (int day = 0; day < 8; ++day)
        {
            game.marks_by_day().apply(game, day);
            seen += game.has_mark(mark) ? '1' : '0';
        }
        return seen;
    }

    const lumo::xml::Document no_skills{};
};

TEST_F(MarksByDay, MarksFollowTheirDays)
{
    put_list("set", "from3; both; late; nodays");
    put_list("reset", "both; late");
    put_day("set", "from3", 3);
    put_day("set", "both", 2);
    put_day("reset", "both", 5);
    put_day("set", "late", 5);
    put_day("reset", "late", 2);
    // "from3" is set on day 3 and kept. "both" is set on day 2 and reset on day 5, so it stands on
    // days 2, 3 and 4.
    EXPECT_EQ(days_of("from3"), "00011111");
    EXPECT_EQ(days_of("both"), "00111000");
    // With the reset day before the set day, the mark falls on day 2, stands on day 5 alone and is
    // gone again on day 6: the earlier reset still holds on later days, while the set does not
    // repeat.
    EXPECT_EQ(days_of("late", true), "11000100");
    // A listed mark without a day counts as day 0. A mark in neither list is left as it was.
    EXPECT_EQ(days_of("nodays"), "11111111");
    EXPECT_EQ(days_of("other", true), "11111111");
}

TEST_F(MarksByDay, EmptyListsChangeNothing)
{
    SetMarkByDay marks;
    EXPECT_TRUE(marks.set_marks().empty());
    EXPECT_TRUE(marks.reset_marks().empty());
    EXPECT_EQ(days_of("any", true), "11111111");
}

TEST_F(MarksByDay, PropertyEditsRefileTheMarks)
{
    // The semicolon at the end adds no nameless mark: the two days filed are 0, for "a" twice, and
    // 4, for "b".
    put_list("set", "a; a; b;");
    put_day("set", "b", 4);
    SetMarkByDay marks;
    ASSERT_EQ(marks.set_marks().size(), 2u);
    EXPECT_EQ(marks.set_marks().at(0).size(), 2u) << "a mark listed twice is filed twice";
    EXPECT_EQ(marks.set_marks().at(4).size(), 1u);

    // Moving the one mark of day 4 to day 6 removes day 4 from the map altogether and leaves no
    // empty list behind.
    put_day("set", "b", 6);
    EXPECT_EQ(marks.set_marks().count(4), 0u);
    ASSERT_EQ(marks.set_marks().at(6).size(), 1u);
    EXPECT_EQ(marks.set_marks().at(6).front()->day, 6);

    // The day property of "b" still exists, but a mark no longer listed is not filed, so day 6
    // disappears too.
    put_list("set", "c");
    ASSERT_EQ(marks.set_marks().size(), 1u);
    EXPECT_EQ(marks.set_marks().at(0).front()->name, "c");
}

TEST_F(MarksByDay, TheGameAppliesThemEachNewDay)
{
    put_list("set", "spring");
    put_day("set", "spring", 2);
    Game game(no_skills);
    // The mark's day is 2, so the first new day leaves it unset and the second sets it, without
    // the test calling apply itself.
    game.next_day();
    EXPECT_FALSE(game.has_mark("spring"));
    game.next_day();
    EXPECT_TRUE(game.has_mark("spring"));
}

} // namespace
} // namespace tavok::sunvale
