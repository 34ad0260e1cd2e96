/*
 * Draws prizes from small tables, with the random generator seeded so that each run repeats, and
 * searches a way map for the nearest free cell. A prize test writes its property sets into
 * common_manager first and then loads the table from them, because the draws answer from what was
 * loaded. Draws take their numbers from the shared tavok::rand, so a test that depends on the
 * sequence must seed just before drawing.
 */
#include "sunvale/farm/PrizeTable.h"

#include "FarmWorld.h"
#include "sunvale/farm/FreeCells.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>
#include <map>

namespace tavok::sunvale
{
namespace
{

class PrizeTableTest : public testing::Test, protected farm_test::FarmWorld
{
protected:
    // Each pair is the prize list and its weight, both as text. Entries are numbered from 1, so
    // index 0 becomes "prize.00001"; the suffix keeps its five digits for up to nine entries.
    void entries(const std::string& location, const std::vector<std::pair<std::string, std::string>>& table)
    {
        const std::string set = "root/locations/" + location + "/farm/prizes_set";
        put(common_manager, set, "prizes_count", std::to_string(table.size()));
        for (std::size_t i = 0; i < table.size(); ++i)
        {
            put(common_manager, set + "/prize.0000" + std::to_string(i + 1), "prizes", table[i].first);
            put(common_manager, set + "/prize.0000" + std::to_string(i + 1), "prize_k", table[i].second);
        }
    }
};

TEST_F(PrizeTableTest, APestsPrizeFactorRaisesOnlyTheRealPrizes)
{
    // The factor of 3 multiplies only the weight of the entry that names prizes: 1 for nothing
    // against 3 for "a; b", so a quarter of 10000 draws, 2500, give nothing and 3750 each give a
    // and b.
    entries("prizes_odds", {{"", "1.0"}, {"a; b", "1.0"}});
    PrizeTable table;
    table.load("prizes_odds");
    tavok::srand(5);
    std::map<std::string, int> drawn;
    const int runs = 10000;
    for (int i = 0; i < runs; ++i)
        ++drawn[table.draw(3.0f, false, "casual").value_or("none")];
    // 3/4 real prizes, split evenly; a tolerance of 2% of the runs is over six standard deviations.
    EXPECT_NEAR(drawn["none"], runs / 4, runs / 50);
    EXPECT_NEAR(drawn["a"], runs * 3 / 8, runs / 50);
    EXPECT_NEAR(drawn["b"], runs * 3 / 8, runs / 50);
}

TEST_F(PrizeTableTest, AllDrawsFromEveryEntryAndDifficultiesFilter)
{
    // Drawing from all entries ignores weights, so "both" drops in spite of its 0.0, and the entry
    // with no prize never yields "none".
    entries("prizes_all", {{"", "1.0"}, {"hard_only", "1.0"}, {"both", "0.0"}});
    put(common_manager, "root/dropped_items/hard_only", "difficults", "hardcore");
    put(common_manager, "root/dropped_items/both", "difficults", "casual; hardcore");
    PrizeTable table;
    table.load("prizes_all");
    tavok::srand(9);
    std::set<std::string> casual;
    std::set<std::string> hardcore;
    for (int i = 0; i < 200; ++i)
    {
        casual.insert(table.draw(1.0f, true, "casual").value_or("none"));
        hardcore.insert(table.draw(1.0f, true, "hardcore").value_or("none"));
    }
    EXPECT_EQ(casual, (std::set<std::string>{"both"})) << "a hardcore prize never drops in a casual game";
    EXPECT_EQ(hardcore, (std::set<std::string>{"both", "hard_only"}));

    // No set was written for this location, so the table has nothing to draw and returns no value
    // in either mode.
    PrizeTable empty;
    empty.load("prizes_none");
    EXPECT_FALSE(empty.draw(1.0f, false, "casual"));
    EXPECT_FALSE(empty.draw(1.0f, true, "casual"));
}

// A pest that drops every prize still takes the weighted draw's number first, so the numbers
// after a drop are the same whichever way it drops.
TEST_F(PrizeTableTest, AllTakesTheWeightedDrawsNumberBeforeItsPick)
{
    entries("prizes_sequence", {{"", "1.0"}, {"a; b; c", "1.0"}});
    PrizeTable table;
    table.load("prizes_sequence");
    const std::string names[] = {"a", "b", "c"};
    for (const uint32_t seed : {1u, 2u, 3u, 17u, 4242u})
    {
        // The expected pick and the number following it are taken from the raw generator first;
        // seeding again replays the same sequence through draw().
        tavok::srand(seed);
        tavok::rand(); // the weighted draw's
        const int pick = tavok::rand() % 3;
        const int after = tavok::rand();
        tavok::srand(seed);
        EXPECT_EQ(table.draw(1.0f, true, "casual"), names[pick]) << seed;
        EXPECT_EQ(tavok::rand(), after) << seed;
    }
}

TEST(FreeCellsTest, TheNearestFreeCellIsSearchedOnAxesAndCorners)
{
    WayMap map;
    map.init(800, 600, 25, 15);
    map.occupy_rect({0, 0}, {800, 600});
    const WayMap::NodeIndex centre{10, 10};
    // Starts again from a fully occupied map each time, so a cell freed by an earlier call does
    // not stay free.
    const auto free_only = [&map](const WayMap::NodeIndex& cell)
    {
        map.init(800, 600, 25, 15);
        map.occupy_rect({0, 0}, {800, 600});
        const math::Point2<int> at = map.node_position(cell.column, cell.row);
        map.free_rect(at, {0, 0});
    };
    WayMap::NodeIndex out{-1, -1};
    // Three columns and three rows from the centre: a corner at the very limit of the search
    // distance.
    free_only({13, 13});
    EXPECT_TRUE(find_nearest_free_cell(&map, centre, 3, out));
    EXPECT_EQ(out, (WayMap::NodeIndex{13, 13}));
    out = {-1, -1};
    // An offset of (2, 1) is neither on an axis nor on a diagonal.
    free_only({12, 11});
    EXPECT_FALSE(find_nearest_free_cell(&map, centre, 3, out))
        << "the ring between axes and corners is not searched";
    EXPECT_EQ(out, (WayMap::NodeIndex{-1, -1}));
    free_only({10, 11});
    free_only({9, 10});
    // free_only leaves a single free cell, so the second one is freed directly. Both are one step
    // from the centre, which makes the search order decide.
    map.free_rect(map.node_position(10, 11), {0, 0});
    EXPECT_TRUE(find_nearest_free_cell(&map, centre, 3, out));
    EXPECT_EQ(out, (WayMap::NodeIndex{10, 11})) << "below comes first";
}

} // namespace
} // namespace tavok::sunvale
