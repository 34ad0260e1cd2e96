/*
 * Writes small skin files and checks how TableLayout turns their rows, cells and attributes into
 * rectangles and positions. The usual path is skin_with for the markup, spot_of for contents of a
 * fixed size, a TableLayout built from the file and node path, set_spot or set_control to bind
 * contents to cell names, then layout. Results are read from size and cell_rect and from the
 * positions written into the contents. The table gets raw pointers and may still place contents
 * while it is destroyed, so the tests declare the contents ahead of it.
 */
#include "lumo/layout/TableLayout.h"

#include "lumo/controls/Control.h"
#include "lumo/spots/BasicSpot.h"
#include "tavok/properties/TempFiles.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>

namespace tavok::lumo
{
namespace
{

using P = math::Point2<int>;
using R = math::Rect<int>;

// The start position of -100, -100 is one that no table here assigns, so a spot that was left
// alone can be told from one placed at 0, 0. The caller keeps ownership and must hold the spot
// until the table is gone.
std::unique_ptr<BasicSpot> spot_of(int width, int height)
{
    auto spot = std::make_unique<BasicSpot>();
    spot->set_dimensions({width, height});
    spot->set_position({-100, -100});
    return spot;
}

class TableLayoutTest : public testing::Test
{
protected:
    // A skin file holding the table under root/table; each file is read once per process.
    std::string skin_with(const std::string& table)
    {
        // The counter gives each skin of a test a new name. With a reused name, a later table
        // could get the markup that was read first.
        const std::string file = dir.path("skin_" + std::to_string(++files) + ".xml");
        test::write_file(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>" + table + "</root>\n");
        return file;
    }

    test::TempDir dir;
    // gtest builds a new fixture for each test, so this restarts at 0 and the names are unique
    // only within dir.
    int files = 0;
};

TEST_F(TableLayoutTest, SingleCellSizeCountsFromTheOriginPlusOnePixel)
{
    const std::string file = skin_with(R"(<table position="10,5"><tr><td cn="item"/></tr></table>)");
    const auto item = spot_of(20, 8);
    TableLayout table(file, "root/table");
    table.set_spot(item.get(), "item");
    EXPECT_EQ(table.position(), P(10, 5));
    table.layout();
    // The size is the right and bottom edge plus one, with the table position included: 10 + 20 +
    // 1 = 31 and 5 + 8 + 1 = 14.
    EXPECT_EQ(table.size(), P(31, 14));
    EXPECT_EQ(item->position(), P(10, 5));
    // Rectangles are given as left, top, right and bottom edges, not as width and height: 10 + 20
    // = 30 and 5 + 8 = 13.
    EXPECT_EQ(table.cell_rect("item"), R(10, 5, 30, 13));
    table.layout();
    EXPECT_EQ(table.size(), P(31, 14)) << "edges restart from the table position";
    EXPECT_EQ(table.cell_rect("item"), R(10, 5, 30, 13));
}

TEST_F(TableLayoutTest, TablePositionNeedsExactlyTwoNumbers)
{
    // A comma and a semicolon both separate the numbers. One number, three numbers or no attribute
    // give 0, 0 without an error.
    const struct
    {
        const char* attribute;
        P expected;
    } cases[] = {{R"(position="3,4")", {3, 4}},
                 {R"(position="3;-4")", {3, -4}},
                 {R"(position="1,2,3")", {0, 0}},
                 {R"(position="7")", {0, 0}},
                 {"", {0, 0}}};
    for (const auto& c : cases)
    {
        const std::string file = skin_with(std::string("<table ") + c.attribute + "><tr><td/></tr></table>");
        EXPECT_EQ(TableLayout(file, "root/table").position(), c.expected) << c.attribute;
    }
}

// The cell under test, "t", holds a 10 x 10 content in a 40 x 30 block that its neighbours set.
TEST_F(TableLayoutTest, AlignsContentInsideThePaddedCell)
{
    // Row attributes act as defaults for the cell. An align value replaces just the axis it names,
    // so a row's right with a cell's vcenter gives 30, 10. Centring uses the space left after
    // padding: with padding 4 the inner cell is 32 x 22, so x = 4 + (32 - 10) / 2 = 15 and y = 4 +
    // (22 - 10) / 2 = 10. Halves round down, as 27 / 2 = 13 shows. Values are case-sensitive, and
    // padding wins over padding_left.
    const struct
    {
        const char* row;
        const char* cell;
        P expected;
    } cases[] = {
        {"", "", {0, 0}},
        {"", R"(align="center" padding="4")", {15, 10}},
        {"", R"(align="hcenter")", {15, 0}},
        {"", R"(align="vcenter")", {0, 10}},
        {"", R"(align="right")", {30, 0}},
        {"", R"(align="bottom")", {0, 20}},
        {"", R"(align="Center")", {0, 0}},
        {"", R"(padding_left="3" padding_top="2")", {3, 2}},
        {"", R"(padding_right="3" padding_bottom="2" align="center")", {13, 9}},
        {"", R"(padding="1" padding_left="7")", {1, 1}},
        {R"(align="right")", "", {30, 0}},
        {R"(align="right")", R"(align="vcenter")", {30, 10}},
        {R"(align="right")", R"(align="left")", {0, 0}},
        {R"(align="center" padding="2")", R"(align="top")", {15, 2}},
    };
    for (const auto& c : cases)
    {
        // The first column takes its 40 from w below and the first row its 30 from h beside it,
        // which leaves t room to move on both axes.
        const std::string file = skin_with(std::string("<table><tr ") + c.row + R"(><td cn="t" )" + c.cell +
                                           R"(/><td cn="h"/></tr><tr><td cn="w"/><td/></tr></table>)");
        const auto t = spot_of(10, 10);
        const auto h = spot_of(4, 30);
        const auto w = spot_of(40, 4);
        {
            TableLayout table(file, "root/table");
            table.set_spot(t.get(), "t");
            table.set_spot(h.get(), "h");
            table.set_spot(w.get(), "w");
            table.layout();
        }
        EXPECT_EQ(t->position(), c.expected) << c.row << " | " << c.cell;
    }
}

TEST_F(TableLayoutTest, EquallyNamedNeighboursFormOneBlock)
{
    // The a in the third row touches no other a, so it stays outside the block and takes no part
    // in the measuring. Counted with its content of 12, the third column would make the table 33
    // wide instead of 31.
    const std::string file = skin_with(R"(<table>
        <tr><td cn="a"/><td cn="a"/><td cn="c"/></tr>
        <tr><td cn="x"/><td cn="y"/><td cn="z"/></tr>
        <tr><td cn="v"/><td cn="q"/><td cn="a"/></tr>
        <tr><td cn="v"/><td cn="q2"/><td cn="q3"/></tr></table>)");
    const auto a = spot_of(12, 5);
    const auto x = spot_of(10, 5);
    const auto y = spot_of(10, 5);
    const auto z = spot_of(10, 5);
    const auto v = spot_of(6, 4);
    TableLayout table(file, "root/table");
    table.set_spot(a.get(), "a");
    table.set_spot(x.get(), "x");
    table.set_spot(y.get(), "y");
    table.set_spot(z.get(), "z");
    table.set_spot(v.get(), "v");
    table.layout();
    EXPECT_EQ(table.cell_rect("a"), R(0, 0, 20, 5)) << "the block spans both columns";
    EXPECT_EQ(a->position(), P(0, 0));
    // Neither q nor q2 has content, so the height of both rows comes from v alone: 4 over two rows
    // is 2 each, from 10 to 14.
    EXPECT_EQ(table.cell_rect("v"), R(0, 10, 10, 14)) << "the block spans both rows";
    EXPECT_EQ(v->position(), P(0, 10));
    EXPECT_EQ(z->position(), P(20, 5));
    EXPECT_EQ(table.size(), P(31, 15));
}

// A block whose content is larger than its columns (or rows) widens them by equal shares, the
// ceiling of the shortfall over the span; the column (or row) after the block loses that much.
TEST_F(TableLayoutTest, ALargeBlockWidensItsColumnsOrRowsAndNarrowsTheNext)
{
    // In the first case the shortfall is 31 - 20 = 11, and 11 / 2 rounds up to 6, so the columns
    // end at 16 and 32. The third column shrinks from 20 to 8, which keeps the outer edge at 40.
    // In the second case 9 - 4 = 5 gives 3 per row, so the rows end at 5 and 10 and the third
    // shrinks from 9 to 3. The rounding leaves one spare pixel, which the right or bottom
    // alignment of a makes visible as the 1 in a_position.
    const struct
    {
        const char* what;
        const char* table;
        std::map<std::string, math::Dimensions2<int>> contents;
        std::map<std::string, R> rects;
        P a_position;
    } cases[] = {
        {"31 wide over 20: each column grows by 6, the third loses 12",
         R"(<table><tr><td cn="a" align="right"/><td cn="a"/><td cn="c" padding_left="20"/></tr>
                   <tr><td cn="x"/><td cn="y"/><td cn="z"/></tr></table>)",
         {{"a", {31, 5}}, {"x", {10, 5}}, {"y", {10, 5}}},
         {{"a", R(0, 0, 32, 5)}, {"y", R(16, 5, 32, 10)}, {"z", R(32, 5, 40, 10)}},
         {1, 0}},
        {"9 tall over 4: each row grows by 3, the third loses 6",
         R"(<table><tr><td cn="a" align="bottom"/><td cn="b"/></tr><tr><td cn="a"/><td cn="c"/></tr>
                   <tr><td cn="d" padding_top="9"/><td cn="e"/></tr></table>)",
         {{"a", {5, 9}}, {"b", {5, 2}}, {"c", {5, 2}}},
         {{"a", R(0, 0, 5, 10)}, {"c", R(5, 5, 10, 10)}, {"e", R(5, 10, 10, 13)}},
         {0, 1}},
    };
    for (const auto& c : cases)
    {
        // Declared before the table so that the spots are destroyed after it.
        std::map<std::string, std::unique_ptr<BasicSpot>> spots;
        TableLayout table(skin_with(c.table), "root/table");
        // The map takes ownership first and the table then gets the raw pointer.
        for (const auto& [name, size] : c.contents)
            table.set_spot((spots[name] = spot_of(size.width(), size.height())).get(), name);
        table.layout();
        for (const auto& [name, rect] : c.rects)
            EXPECT_EQ(table.cell_rect(name), rect) << c.what << ": " << name;
        // Each case must give a content for "a": operator[] would otherwise insert a null pointer,
        // which is dereferenced here.
        EXPECT_EQ(spots["a"]->position(), c.a_position) << c.what;
    }
}

TEST_F(TableLayoutTest, UnevenRowsAreRefusedWithTheFileNamed)
{
    // The second row is in turn shorter than the first, longer than it, and without cells. The
    // constructor throws in each case, before any content is set.
    for (const char* rows :
         {"<tr><td/><td/></tr><tr><td/></tr>", "<tr><td/></tr><tr><td/><td/></tr>", "<tr><td/></tr><tr/>"})
    {
        const std::string file = skin_with(std::string("<table>") + rows + "</table>");
        try
        {
            TableLayout table(file, "root/table");
            ADD_FAILURE() << rows << " was accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
            // Rows are counted from one in the message.
            EXPECT_NE(std::string(error.what()).find("row 2"), std::string::npos) << error.what();
        }
    }
}

TEST_F(TableLayoutTest, MissingFileOrNodeGivesAnEmptyTable)
{
    const auto item = spot_of(20, 8);
    // The first pair has no file at all; the second has a readable file whose root lacks the table
    // node. Both construct without throwing.
    for (const auto& [file, node] : {std::pair{dir.path("absent.xml"), std::string("root/table")},
                                     std::pair{skin_with("<other/>"), std::string("root/table")}})
    {
        TableLayout table(file, node);
        table.set_spot(item.get(), "item");
        table.layout();
        // A table without cells has size 0, 0: the extra pixel of a filled table is not added.
        EXPECT_EQ(table.size(), P(0, 0));
        EXPECT_EQ(table.cell_rect("item"), R(0, 0, 0, 0));
    }
    // Checked after the tables are destroyed, so this covers the layout on destruction as well as
    // the explicit one.
    EXPECT_EQ(item->position(), P(-100, -100));
}

TEST_F(TableLayoutTest, DestroyingLaysOutOnlyWhatChanged)
{
    const std::string file = skin_with(R"(<table position="4,4"><tr><td cn="item"/></tr></table>)");
    const auto item = spot_of(2, 2);
    {
        TableLayout table(file, "root/table");
        table.set_spot(item.get(), "item");
        // No cell has this name. The call is accepted and the spot still lands in the cell it was
        // given above.
        table.set_spot(item.get(), "unknown");
    }
    EXPECT_EQ(item->position(), P(4, 4)) << "never laid out";

    {
        TableLayout table(file, "root/table");
        table.set_spot(item.get(), "item");
        table.layout();
        // Moves the spot behind the table's back. The table does not count this as a change, so
        // its destructor leaves the spot at 0, 0.
        item->set_position({0, 0});
    }
    EXPECT_EQ(item->position(), P(0, 0)) << "laid out and unchanged";

    {
        TableLayout table(file, "root/table");
        table.set_spot(item.get(), "item");
        table.layout();
        item->set_position({0, 0});
        // Setting the same spot under the same name again is enough to mark the table as changed.
        table.set_spot(item.get(), "item");
    }
    EXPECT_EQ(item->position(), P(4, 4)) << "changed after the layout";
}

TEST_F(TableLayoutTest, PlacesControlsAndReplacesOneContentKindByTheOther)
{
    const std::string file = skin_with(R"(<table><tr><td cn="a" align="right"/><td cn="b"/></tr>
        <tr><td cn="c"/><td/></tr></table>)");
    Control control;
    control.set_dimensions({6, 3});
    const auto wide = spot_of(20, 1);
    const auto replaced = spot_of(50, 50);
    TableLayout table(file, "root/table");
    // The 50 x 50 spot would set the size of the cell if it still counted once the control takes
    // its place.
    table.set_spot(replaced.get(), "a");
    table.set_control(&control, "a");
    table.set_spot(wide.get(), "c");
    table.layout();
    // The column is 20 wide because of c, so the right-aligned control of width 6 starts at 20 - 6
    // = 14.
    EXPECT_EQ(control.position(), P(14, 0));
    EXPECT_EQ(replaced->position(), P(-100, -100));
    // A cell without content still has a rectangle: no width, as nothing fills its column, and the
    // height of 3 that the control gives the row.
    EXPECT_EQ(table.cell_rect("b"), R(20, 0, 20, 3));
}

} // namespace
} // namespace tavok::lumo
