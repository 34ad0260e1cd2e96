/*
 * Checks the obstacles of a field: how a plain Obstacle draws, sorts, compares, and is read from
 * records and location nodes, and how a MarksObstacleObject picks an entry by the farm's marks and
 * blocks its rectangle on the way map. Pictures and location files come from a FieldWorld, while a
 * TestFarm supplies marks and grid. Records are compared byte for byte with hand-made words. The
 * save tests pass grid and object through records together, because the object's record holds just
 * the shown index while the grid remembers which rectangles were blocked.
 */
#include "sunvale/field/Obstacle.h"

#include "FieldStreams.h"
#include "FieldWorld.h"
#include "lumo/xml/Document.h"
#include "sunvale/field/MarksObstacleObject.h"
#include "tavok/io/ValueOperators.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::le32;
using field_test::RecordReader;
using field_test::RecordWriter;
using field_test::text;

class ObstacleTest : public testing::Test
{
protected:
    field_test::FieldWorld world;
};

TEST_F(ObstacleTest, DrawsItsPictureOffsetAndSortsByItsMovedBottom)
{
    world.resources.add_image("root/obstacles/rock", 4, 4, 0xFFFF0000);
    Obstacle rock({100, 200}, {50, 20}, "rock", {-10, -40});
    rock.set_draw_priority_offset(-30);
    // The y position 200 plus the offset -30; the height 20 is not added.
    EXPECT_EQ(rock.draw_order(), 170);
    ASSERT_NE(rock.image(), nullptr);

    Zest::MemoryImage frame;
    frame.Create(200, 300);
    frame.ClearBits();
    Zest::Graphics graphics(&frame);
    rock.draw(&graphics);
    // The picture's corner lands at (100 - 10, 200 - 40) = (90, 160). The two pixels checked next,
    // one to the left and one above, must stay empty.
    EXPECT_TRUE(field_test::painted(frame.GetBits()[160 * 200 + 90], 0xFFFF0000u));
    EXPECT_EQ(frame.GetBits()[160 * 200 + 89], 0u);
    EXPECT_EQ(frame.GetBits()[159 * 200 + 90], 0u);

    // Without its picture it draws nothing but still is what it is.
    Obstacle bare({100, 200}, {50, 20}, "missing", {-10, -40});
    EXPECT_EQ(bare.image(), nullptr);
    bare.draw(&graphics);
    bare.set_draw_priority_offset(-30);
    // The two also differ in picture name, which equality ignores too; the draw priority offset
    // does count, as the next check shows.
    EXPECT_TRUE(bare == rock) << "the picture does not count";
    bare.set_draw_priority_offset(0);
    EXPECT_FALSE(bare == rock);
}

TEST_F(ObstacleTest, RecordRoundTripsAndLooksThePictureUpAgain)
{
    Obstacle rock({100, 200}, {50, 20}, "rock", {-10, -40});
    rock.set_draw_priority_offset(-30);
    RecordWriter writer;
    writer.out << rock;
    // The order is a zero word, position, size, draw priority offset, the name with its length in
    // front, then the image offset.
    const std::string want = le32(0) + le32(100) + le32(200) + le32(50) + le32(20) + le32(-30) +
                             text("rock") + le32(-10) + le32(-40);
    EXPECT_EQ(writer.bytes(), want);

    // The picture is added only after the record was written, so the pointer found in the read
    // obstacle must come from a lookup by name during reading.
    Zest::MemoryImage* picture = world.resources.add_image("root/obstacles/rock", 4, 4);
    Obstacle read;
    RecordReader reader(want);
    reader.in >> read;
    ASSERT_TRUE(reader.in.ok());
    EXPECT_TRUE(read == rock);
    EXPECT_EQ(read.image_name(), "rock");
    EXPECT_EQ(read.image_offset(), math::Point2<int>(-10, -40));
    EXPECT_EQ(read.image(), picture);

    // A name stored as -1 is empty; a cut record changes nothing.
    Obstacle unnamed;
    // The first 24 bytes are the six words before the name, so the -1 stands where the name's
    // length was, with a zero image offset after it.
    RecordReader minus(want.substr(0, 24) + le32(-1) + le32(0) + le32(0));
    minus.in >> unnamed;
    EXPECT_TRUE(minus.in.ok());
    EXPECT_EQ(unnamed.image_name(), "");
    Obstacle kept({1, 2}, {3, 4}, "", {});
    // Two bytes short, the record breaks inside its last word, after position, size and name could
    // already be read. The obstacle must still keep its old values, so nothing may be stored
    // before the whole record is in.
    RecordReader cut(want.substr(0, want.size() - 2));
    cut.in >> kept;
    EXPECT_FALSE(cut.in.ok());
    EXPECT_EQ(kept.position(), math::Point2<int>(1, 2));
}

// Position and dimensions stand or fall together: if the dimensions are absent or have one number
// instead of two, the position becomes zero as well. An image offset with the wrong count of
// numbers falls back to zero alone and leaves the rectangle as given.
TEST_F(ObstacleTest, LocationNodesGiveTheirValuesOrDefaults)
{
    const struct
    {
        const char* attributes;
        math::Point2<int> position;
        math::Dimensions2<int> size;
        math::Point2<int> offset;
        int draw_offset;
    } cases[] = {
        {R"(position="10 20" dimensions="30 40" image_offset="-1 -2" draw_priority_offset="5")",
         {10, 20},
         {30, 40},
         {-1, -2},
         5},
        {R"(position="10 20")", {0, 0}, {0, 0}, {0, 0}, 0},
        {R"(position="10 20" dimensions="30 40" image_offset="1 2 3")", {10, 20}, {30, 40}, {0, 0}, 0},
        {R"(position="10 20" dimensions="30" image_offset="1")", {0, 0}, {0, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases)
    {
        lumo::xml::Document document;
        // Each case gets a file with a new name, since a location's document is kept for the whole
        // run and a reused name could give an earlier case's node.
        const std::string name = world.location(std::string("<farm><obstacle ") + c.attributes + "/></farm>");
        ASSERT_TRUE(document.load("xml/locations/" + name + ".xml"));
        const std::shared_ptr<Obstacle> obstacle = Obstacle::from_node(*document.find_node("farm/obstacle"));
        EXPECT_EQ(obstacle->position(), c.position) << c.attributes;
        EXPECT_EQ(obstacle->dimensions(), c.size) << c.attributes;
        EXPECT_EQ(obstacle->image_offset(), c.offset) << c.attributes;
        EXPECT_EQ(obstacle->draw_priority_offset(), c.draw_offset) << c.attributes;
    }
}

// Entries for marks A (0), B (1) and C (2), each its own rectangle and picture.
class MarksObstacleTest : public ObstacleTest
{
protected:
    // The picture files are put in place before the entries that name them are added.
    MarksObstacleTest() : marks(&farm, "marks_obstacle")
    {
        for (const char* picture : {"data/marks/a.png", "data/marks/b.png", "data/marks/c.png"})
            world.add_file_image(picture, 40, 30);
        fill(marks);
    }
    // Clearing first leaves exactly these three entries, at indices 0 to 2, whatever the object
    // held. Their sizes are zero, so each blocks the single node at its position.
    static void fill(MarksObstacleObject& object)
    {
        object.clear_marks();
        object.add_mark("A", {0, 0}, {0, 0}, "data/marks/a.png");
        object.add_mark("B", {100, 150}, {0, 0}, "data/marks/b.png");
        object.add_mark("C", {200, 300}, {0, 0}, "data/marks/c.png");
    }
    // Node (4, 10) is B's position (100, 150) divided by the grid steps of 25 and 15; C's (200,
    // 300) gives (8, 20) in the same way.
    int counter_b() { return farm.way_map().counter(4, 10); }
    int counter_c() { return farm.way_map().counter(8, 20); }

    // Declared before the object that is given its address, so the farm is built first and
    // destroyed last.
    field_test::TestFarm farm;
    MarksObstacleObject marks;
};

TEST_F(MarksObstacleTest, ShowsTheLastEntryWhoseMarkIsSet)
{
    const struct
    {
        std::set<std::string> set;
        int shown;
    } cases[] = {{{}, 0}, {{"A"}, 0}, {{"A", "B"}, 1}, {{"A", "B", "C"}, 2}, {{"B", "C"}, 2}, {{"B"}, 1}};
    for (const auto& c : cases)
    {
        // A new farm and object for each case, because an object keeps its shown entry when no
        // mark is set and would carry it into the next case.
        field_test::TestFarm fresh;
        MarksObstacleObject object(&fresh, "marks_obstacle");
        fill(object);
        fresh.marks = c.set;
        object.refresh(0.032f);
        EXPECT_EQ(object.current(), c.shown);
        // Index 0 comes without a picture here, even with A set, so a picture is expected only
        // above it.
        EXPECT_EQ(object.image() != nullptr, c.shown > 0);
    }

    farm.marks = {"B"};
    marks.refresh(0.032f);
    EXPECT_EQ(marks.current_position(), math::Point2<int>(100, 150));
    EXPECT_EQ(marks.draw_order(), 150 + 15);
    farm.marks.clear();
    marks.refresh(0.032f);
    EXPECT_EQ(marks.current(), 1) << "no mark set: the shown entry stays";
}

TEST_F(MarksObstacleTest, EachEntryBlocksItsRectangleOnceAcrossFramesAndStaysBlockedAcrossSaves)
{
    farm.marks = {"B"};
    // Thousands of frames with the same mark must raise the node's counter once, not once a frame.
    for (int frame = 0; frame < 5000; ++frame)
        marks.refresh(0.032f);
    EXPECT_EQ(counter_b(), 1);
    farm.marks = {"B", "C"};
    for (int frame = 0; frame < 5000; ++frame)
        marks.refresh(0.032f);
    EXPECT_EQ(counter_b(), 1) << "an entry once shown stays marked";
    EXPECT_EQ(counter_c(), 1);

    // Saved with the grid and read back onto the saved grid, five times over: the record keeps
    // the shown entry alone, the grid keeps every rectangle once blocked.
    const std::string location = world.location(R"(<farm><marks_obstacle>
        <entry mark="A" position="0 0" dimensions="0 0" image="data/marks/a.png"/>
        <entry mark="B" position="100 150" dimensions="0 0" image="data/marks/b.png"/>
        <entry mark="C" position="200 300" dimensions="0 0" image="data/marks/c.png"/>
      </marks_obstacle></farm>)");
    std::string saved_marks;
    std::string saved_grid;
    {
        RecordWriter writer;
        marks.write(writer.out);
        saved_marks = writer.bytes();
        RecordWriter grid;
        grid.out << farm.way_map();
        saved_grid = grid.bytes();
    }
    // A zero word and the shown index 2. Nothing here tells that B was ever shown.
    EXPECT_EQ(saved_marks, le32(0) + le32(2));
    for (int load = 0; load < 5; ++load)
    {
        field_test::TestFarm loaded(location);
        // With both marks set the last entry, C, is chosen, so B is not shown again and its node
        // can be blocked only by the saved grid.
        loaded.marks = {"B", "C"};
        RecordReader grid(saved_grid);
        // The grid is read before the object, whose own reading can mark a rectangle on the way
        // map; that mark then lands on the restored grid.
        grid.in >> loaded.way_map();
        MarksObstacleObject object(&loaded, "marks_obstacle");
        RecordReader reader(saved_marks);
        reader.in >> object;
        ASSERT_TRUE(reader.in.ok());
        for (int frame = 0; frame < 100; ++frame)
            object.refresh(0.032f);
        EXPECT_EQ(object.current(), 2);
        EXPECT_FALSE(loaded.way_map().is_free(4, 10));
        EXPECT_FALSE(loaded.way_map().is_free(8, 20));
        RecordWriter writer;
        object.write(writer.out);
        // This round's output is the next round's input, so a change that builds up from save to
        // save would show within the five loads.
        saved_marks = writer.bytes();
        EXPECT_EQ(saved_marks, le32(0) + le32(2));
        RecordWriter next_grid;
        next_grid.out << loaded.way_map();
        saved_grid = next_grid.bytes();
    }
}

// The second entry has neither dimensions nor image and is left out, so C has index 2 although it
// is the fourth in the file. Refresh is not called, which means what is checked comes from reading
// alone.
TEST_F(MarksObstacleTest, LoadedIndexComesFromTheRecordEntriesFromTheData)
{
    const std::string location = world.location(R"(<farm><marks_obstacle>
        <entry mark="A" position="0 0" dimensions="0 0" image="data/marks/a.png"/>
        <entry mark="skipped" position="5 5"/>
        <entry mark="B" position="100 150" dimensions="0 0" image="data/marks/b.png"/>
        <entry mark="C" position="200 300" dimensions="0 0" image="data/marks/c.png"/>
      </marks_obstacle></farm>)");
    const struct
    {
        std::string record;
        int current;
        math::Point2<int> position;
        int counter_c;
    } cases[] = {
        {le32(0) + le32(2), 2, {200, 300}, 1},                     // an older record: marked once on loading
        {le32(1) + le32(2) + le32(1) + le32(2), 2, {200, 300}, 0}, // an earlier build's list of marked
        {le32(0) + le32(7), 0, {0, 0}, 0},                         // beyond the entries: nothing shown
        {le32(0) + le32(-3), -3, {0, 0}, 0},
    };
    for (const auto& c : cases)
    {
        field_test::TestFarm loaded(location);
        MarksObstacleObject object(&loaded, "marks_obstacle");
        RecordReader reader(c.record);
        reader.in >> object;
        ASSERT_TRUE(reader.in.ok());
        // The records hold no entries, so these three must come from the location file.
        EXPECT_EQ(object.marks().size(), 3u);
        EXPECT_EQ(object.current(), c.current);
        // An index outside the entries gives position (0, 0): 7 is reset to 0, while -3 is kept as
        // the current index but still must not be used to look up an entry.
        EXPECT_EQ(object.current_position(), c.position);
        EXPECT_EQ(object.image() != nullptr, c.current > 0);
        // The grid starts empty, so a 1 for C was added by reading the record. The record that
        // starts with 1 lists entry 2 after the index, and reading it adds nothing.
        EXPECT_EQ(loaded.way_map().counter(8, 20), c.counter_c);
        Zest::MemoryImage frame;
        frame.Create(10, 10);
        Zest::Graphics graphics(&frame);
        // No pixel is checked: drawing just has to come through for each index, including -3.
        object.draw(&graphics);
    }
}

} // namespace
} // namespace tavok::sunvale
