/*
 * Checks how collected points turn into bouquet levels, and the integer list parser tested
 * alongside. The levels property holds increments, not totals, and the level is worked out from
 * the stored points and the current table. An edit of the table therefore changes the level of an
 * existing object, and a record needs to hold nothing but points.
 */
#include "sunvale/game/AutoBouquetLevel.h"

#include "GameFixture.h"
#include "RecordBytes.h"
#include "sunvale/game/ParseIntList.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

class AutoBouquet : public gametest::Properties
{
protected:
    const std::string set = "root/auto_bouquet_level/location_2";
};

TEST_F(AutoBouquet, PointsTurnIntoLevelsByTheIncrements)
{
    put(set, "levels_array", "10 20 30");
    AutoBouquetLevel bouquets(nullptr, "location_2");
    EXPECT_EQ(bouquets.config_path(), set);

    struct Case
    {
        int add;
        int level;
        int to_next;
        float progress;
        bool complete;
    };
    // The increments 10, 20 and 30 put the levels at 10, 30 and 60 points. Points add up from row
    // to row: 0, 15, 29, 30, 60. At 15, level 1 is passed by 5 of 20, so progress is 0.25 and 15
    // are missing.
    const Case cases[] = {{0, 0, 10, 0.0f, false},
                          {15, 1, 15, 0.25f, false},
                          {14, 1, 1, 19.0f / 20, false},
                          {1, 2, 30, 0.0f, false},
                          {30, 3, 0, 0.0f, true}};
    int total = 0;
    for (const Case& c : cases)
    {
        bouquets.add_points(c.add);
        total += c.add;
        EXPECT_EQ(bouquets.level(), c.level) << total;
        EXPECT_EQ(bouquets.points_to_next(), c.to_next) << total;
        EXPECT_FLOAT_EQ(bouquets.progress(), c.progress) << total;
        EXPECT_EQ(bouquets.is_complete(), c.complete) << total;
    }

    // The levels now lie at 5 and 105. The 60 points from before give level 1 with 45 to go.
    put(set, "levels_array", "5 100"); // an edit recomputes from the stored points
    EXPECT_EQ(bouquets.level(), 1);
    EXPECT_EQ(bouquets.points_to_next(), 45);
}

TEST_F(AutoBouquet, OddIncrements)
{
    // Levels 1 and 2 both lie at 10 points. The -5 ends the table, so the 7 after it is out of
    // reach even with 1010 points.
    put(set, "levels_array", "10 0 -5 7");
    AutoBouquetLevel bouquets(nullptr, "location_2");
    bouquets.add_points(10);
    EXPECT_EQ(bouquets.level(), 2) << "an increment of 0 is reached with the level before it";
    bouquets.add_points(1000);
    EXPECT_EQ(bouquets.level(), 2) << "a negative increment stops the levels";
    EXPECT_FLOAT_EQ(bouquets.progress(), 0.0f);

    // No increments are set for this location, so there is no level left to reach.
    AutoBouquetLevel empty(nullptr, "location_9");
    EXPECT_TRUE(empty.is_complete());
    EXPECT_EQ(empty.points_to_next(), 0);
}

TEST_F(AutoBouquet, TheRecordKeepsThePointsOnly)
{
    put(set, "levels_array", "10 20");
    AutoBouquetLevel bouquets(nullptr, "location_2");
    bouquets.add_points(25);
    gametest::Writer writer;
    bouquets.write(writer.out);
    EXPECT_EQ(writer.bytes(), gametest::golden("auto_bouquet_level_v0.bin"));

    put(set, "levels_array", "30");
    AutoBouquetLevel loaded(nullptr, "location_2");
    gametest::Reader reader(writer.bytes());
    loaded.read(reader.in);
    EXPECT_EQ(loaded.points(), 25u);
    // 25 points were level 1 with "10 20", but fall short of the single step of 30.
    EXPECT_EQ(loaded.level(), 0) << "levels come from the table of the time of reading";
    EXPECT_TRUE(reader.at_end());
}

TEST(IntLists, ParseUpToTheFirstNonInteger)
{
    const std::vector<std::pair<const char*, std::vector<int>>> cases = {
        {"5 7 x 9", {5, 7}}, {"", {}}, {"  -3\t+4\n12 ", {-3, 4, 12}}, {"12abc 4", {12}}, {nullptr, {}}};
    for (const auto& [text, values] : cases)
    {
        // Starts with two values to show that the list is replaced, not extended, even when the
        // text is empty or null.
        std::vector<int> list{1, 2};
        parse_int_list(list, text);
        EXPECT_EQ(list, values) << (text ? text : "null");
    }
}

} // namespace
} // namespace tavok::sunvale
