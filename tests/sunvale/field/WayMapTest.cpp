/*
 * Tests a grid of counters laid over the field, in which a node is free while its counter is 0.
 * Rectangles and reservations both raise counters, so overlapping marks add up and each has to be
 * taken back separately. A reservation remembers its nodes under an id, and releasing the id
 * lowers just those. The record tests use a stored 3 x 3 map, change single numbers in it or cut
 * it short, and expect a refused record to leave the target map as it was.
 */
#include "sunvale/field/WayMap.h"

#include "FarmMap.h"
#include "FieldStreams.h"
#include "tavok/io/ValueOperators.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace tavok::sunvale
{
namespace
{

using field_test::le32;
using field_test::RecordReader;
using field_test::RecordWriter;

using field_test::farm_map;

// The nodes whose counters are not 0, column by column.
std::vector<std::tuple<int, int, int>> marked(const WayMap& map)
{
    // Columns are the outer loop, so results are sorted by column and then row. The expected lists
    // below must keep that order.
    std::vector<std::tuple<int, int, int>> out;
    for (int c = 0; c < map.columns(); ++c)
        for (int r = 0; r < map.rows(); ++r)
            if (map.counter(c, r) != 0)
                out.emplace_back(c, r, map.counter(c, r));
    return out;
}

TEST(WayMap, FarmLatticeCoversTheFieldEdges)
{
    const WayMap map = farm_map();
    // Nodes lie 25 apart across and 15 down, and both edges have nodes: 800 / 25 + 1 = 33 columns
    // and 600 / 15 + 1 = 41 rows.
    EXPECT_EQ(map.columns(), 33);
    EXPECT_EQ(map.rows(), 41);
    EXPECT_EQ(map.node_position(32, 40), math::Point2<int>(800, 600));
    // A point belongs to the nearest node, not to the cell it lies in. With cells of 25 x 15, x =
    // 12 rounds to column 0 and 13 to column 1; y = 22 rounds to row 1 and 23 to row 2.
    const struct
    {
        int x, y, column, row;
    } cases[] = {{12, 7, 0, 0},      {13, 8, 1, 1},  {0, 0, 0, 0},
                 {800, 600, 32, 40}, {37, 22, 1, 1}, {38, 23, 2, 2}};
    for (const auto& c : cases)
    {
        const WayMap::NodeIndex node = map.node_at(c.x, c.y);
        EXPECT_EQ(node, (WayMap::NodeIndex{c.column, c.row})) << c.x << ", " << c.y;
    }
}

TEST(WayMap, RectanglesMarkTheNodesInsideAndFreeThemAgain)
{
    WayMap map = farm_map();
    // Covers x 30 to 80 and y 20 to 50. The nodes inside are at x 50 and 75 and at y 30 and 45, so
    // columns 2 and 3 in rows 2 and 3.
    map.occupy_rect({30, 20}, {50, 30});
    using T = std::tuple<int, int, int>;
    EXPECT_EQ(marked(map), (std::vector<T>{{2, 2, 1}, {2, 3, 1}, {3, 2, 1}, {3, 3, 1}}));
    map.occupy_rect({30, 20}, {50, 30});
    EXPECT_EQ(map.counter(2, 2), 2);
    map.free_rect({30, 20}, {50, 30});
    map.free_rect({30, 20}, {50, 30});
    EXPECT_TRUE(marked(map).empty());

    // Past the right and bottom edges, and before the top-left corner: clipped.
    map.occupy_rect({790, 590}, {500, 500});
    EXPECT_EQ(marked(map), (std::vector<T>{{32, 40, 1}}));
    map.occupy_rect({-100, -100}, {110, 110});
    EXPECT_EQ(map.counter(0, 0), 1);
}

TEST(WayMap, ACounterIsNeverFreedBelowZero)
{
    WayMap map = farm_map();
    map.free_rect({30, 20}, {50, 30});
    EXPECT_TRUE(marked(map).empty());
    map.occupy_rect({30, 20}, {50, 30});
    EXPECT_FALSE(map.is_free(2, 2)) << "an earlier stray free must not cancel a later mark";

    // (100, 100) is nearest to node (4, 7), which lies at (100, 105). The free of size 0 hits that
    // node and takes the mark away early, so release finds the counter at 0 and must not push it
    // to -1.
    const int id = map.reserve_around({100, 100}, 0);
    map.free_rect({100, 105}, {0, 0});
    map.release(id);
    map.release(id);
    EXPECT_EQ(map.counter(4, 7), 0);
}

TEST(WayMap, EmptyGridAnswersNothing)
{
    // A map that was not initialised has no nodes. Marking is ignored, and a reservation returns
    // -1 without being stored.
    WayMap map;
    map.occupy_rect({0, 0}, {100, 100});
    EXPECT_EQ(map.reserve_around({0, 0}, 30), -1);
    EXPECT_FALSE(map.is_free(0, 0));
    EXPECT_FALSE(map.is_area_free(0, 0, 0));
    EXPECT_TRUE(map.reservations().empty());
}

TEST(WayMap, ReservationsTakeNewIdsAndReleaseOnce)
{
    WayMap map = farm_map();
    EXPECT_EQ(map.reserve_around({0, 0}, 30), 0);
    using T = std::tuple<int, int, int>;
    // The distance 30 gives k = 1, a 3 x 3 square, of which the corner of the grid leaves 2 x 2.
    EXPECT_EQ(marked(map), (std::vector<T>{{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}}));
    EXPECT_EQ(map.reserve_around({400, 300}, 0), 1);
    // k is the distance divided by the cell width of 25, rounded down: 60 gives 2, 30 gives 1 and
    // 24 gives 0.
    EXPECT_EQ(map.reserve_around({400, 300}, 60), 2); // k = 2: a 5 x 5 square
    EXPECT_EQ(map.counter(16, 20), 2);
    EXPECT_EQ(map.reservations().at(2).size(), 25u);
    EXPECT_EQ(map.reservations().at(2).front(), (WayMap::NodeIndex{14, 18}));
    EXPECT_EQ(map.reservations().at(2).back(), (WayMap::NodeIndex{18, 22}));

    map.release(2);
    // The second release must do nothing. If it lowered the counters again, node (16, 20) would
    // look free although reservation 1 still holds it.
    map.release(2);
    EXPECT_EQ(map.counter(16, 20), 1);
    map.release(1);
    map.release(0);
    EXPECT_TRUE(marked(map).empty());
    EXPECT_EQ(map.reserve_around({0, 0}, 0), 3) << "ids are never reused";
}

TEST(WayMap, AreaTestsNeedTheWholeSquareInsideAndFree)
{
    WayMap map = farm_map();
    EXPECT_FALSE(map.is_area_free(0, 0, 30)) << "the square leaves the grid";
    EXPECT_TRUE(map.is_area_free(1, 1, 30));
    // The square reaches column 32 and row 40, the last ones. One column further right it leaves
    // the grid, and the whole area counts as not free.
    EXPECT_TRUE(map.is_area_free(31, 39, 30));
    EXPECT_FALSE(map.is_area_free(32, 39, 30));
    map.occupy_rect({50, 30}, {0, 0}); // node (2, 2)
    EXPECT_FALSE(map.is_area_free(1, 1, 30));
    EXPECT_TRUE(map.is_area_free(1, 1, 24)) << "k = 0: the node alone";
    EXPECT_FALSE(map.is_free(-1, 0));
    EXPECT_FALSE(map.is_free(33, 0));
}

// A 3 x 3 grid: (1, 2) marked by a rectangle, (1, 1) by reservation 0.
WayMap small_map()
{
    WayMap map;
    // 50 / 25 + 1 and 30 / 15 + 1 give three columns and three rows.
    map.init(50, 30, 25, 15);
    map.occupy_rect({25, 30}, {0, 0});
    map.reserve_around({25, 15}, 0);
    return map;
}

TEST(WayMapRecord, WritesTheHandMadeLayout)
{
    RecordWriter writer;
    writer.out << small_map();
    // Compared with a stored file, because a round trip alone would not notice a layout changed in
    // both reading and writing.
    EXPECT_EQ(writer.bytes(), field_test::read_data_file("way_map_3x3.bin"));
}

TEST(WayMapRecord, ReadsBackCountersIdsAndReservations)
{
    RecordReader reader(field_test::read_data_file("way_map_3x3.bin"));
    WayMap map;
    reader.in >> map;
    ASSERT_TRUE(reader.in.ok());
    EXPECT_EQ(map.columns(), 3);
    EXPECT_EQ(map.rows(), 3);
    EXPECT_FALSE(map.is_free(1, 2));
    EXPECT_EQ(map.node_at(25, 15), (WayMap::NodeIndex{1, 1}));
    // Works only if the reservation came back with its id and its node, not just the counters.
    map.release(0);
    EXPECT_TRUE(map.is_free(1, 1));
    // The next id is part of the record too. Without it the new reservation would get 0 again.
    EXPECT_EQ(map.reserve_around({0, 0}, 0), 1);
}

// Records whose numbers disagree are refused whole: the map keeps what it had.
TEST(WayMapRecord, InconsistentRecordsAreRefused)
{
    const std::string good = field_test::read_data_file("way_map_3x3.bin");
    // Offsets: counters from 4 (count, then per column count and 3 counters: 16 bytes), next id
    // at 56, cell sizes at 60 and 64, columns at 68, rows at 72, reservations from 76.
    const struct
    {
        const char* fault;
        std::size_t offset;
        int32_t value;
    } cases[] = {
        {"columns disagree with the counters", 68, 4}, {"rows disagree with the counters", 72, 2},
        {"a negative counter", 4 + 4 + 4, -1},         {"a zero cell width", 60, 0},
        {"a reserved node beyond the grid", 88, 3},    {"a reservation id not yet handed out", 80, 1},
        {"a column shorter than the others", 24, 2},
    };
    for (const auto& c : cases)
    {
        std::string bytes = good;
        // Changes one 4-byte number and leaves the others intact, so that a single rule is broken.
        // Offset 12 is the first counter, after version, column count and the length of column 0;
        // that column ends at 24, where the length of the next one stands. Id 1 at offset 80 is
        // wrong because the next id is itself 1.
        bytes.replace(c.offset, 4, le32(c.value));
        RecordReader reader(bytes);
        WayMap map = farm_map();
        // Marks node (0, 0), so that a target overwritten halfway would be noticed by its counter
        // as well as by its size.
        map.occupy_rect({0, 0}, {0, 0});
        reader.in >> map;
        EXPECT_FALSE(reader.in.ok()) << c.fault;
        EXPECT_EQ(map.columns(), 33) << c.fault;
        EXPECT_EQ(map.counter(0, 0), 1) << c.fault;
    }
}

// Columns without rows would pass every other check and leave nothing to mark.
TEST(WayMapRecord, ColumnsOfZeroRowsAreNoMap)
{
    // Version 0, three columns of length 0, next id 0, cells of 25 x 25, then 3 columns, 0 rows
    // and no reservations. The numbers agree with each other, so only a check for empty columns
    // can refuse them.
    const std::string bytes = le32(0) + le32(3) + le32(0) + le32(0) + le32(0) + le32(0) + le32(25) +
                              le32(25) + le32(3) + le32(0) + le32(0);
    RecordReader reader(bytes);
    WayMap map = farm_map();
    reader.in >> map;
    EXPECT_FALSE(reader.in.ok());
    EXPECT_EQ(map.columns(), 33);
}

TEST(WayMap, ARectOfAnySizeMarksUpToTheFieldEdge)
{
    WayMap map = farm_map();
    // 790 + INT32_MAX does not fit into 32 bits. A wrapped sum would put the far edge left of the
    // start and mark nothing.
    map.occupy_rect({790, 590}, {INT32_MAX, INT32_MAX});
    EXPECT_EQ(map.counter(map.columns() - 1, map.rows() - 1), 1);
    map.free_rect({790, 590}, {INT32_MAX, INT32_MAX});
    EXPECT_EQ(map.counter(map.columns() - 1, map.rows() - 1), 0);
}

TEST(WayMapRecord, TruncatedRecordsLeaveTheMapAlone)
{
    const std::string good = field_test::read_data_file("way_map_3x3.bin");
    // Steps of 3 against numbers of 4 bytes cut the record both inside numbers and between them,
    // beginning with an empty one.
    for (std::size_t length = 0; length < good.size(); length += 3)
    {
        RecordReader reader(good.substr(0, length));
        WayMap map = farm_map();
        reader.in >> map;
        EXPECT_FALSE(reader.in.ok()) << length;
        EXPECT_EQ(map.columns(), 33) << length;
    }
}

} // namespace
} // namespace tavok::sunvale
