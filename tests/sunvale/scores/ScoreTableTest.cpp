/*
 * Checks how a score table is loaded, ranked and written back. Each fixture test gets its own
 * folder with a defaults document, puts hand-made bytes where the score file belongs or leaves it
 * missing, loads a table and compares both the rows in memory and the bytes on disk. Loading may
 * itself write: a missing or damaged file is replaced by the sorted defaults, while a good one is
 * left byte for byte. Inserting ranks by fewer days, then more money, and saves at once to the
 * path given to load.
 */
#include "sunvale/scores/ScoreTable.h"

#include "../../tavok/io/StreamTestObjects.h"
#include "sunvale/scores/ScoreEntry.h"
#include "tavok/properties/TempFiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using tavok::sunvale::ScoreEntry;
using tavok::sunvale::ScoreTable;

using tavok::test::read_file;
using tavok::test::write_file;

// The bytes of a ".hs" file: header, then the fields.
class ScoreFileBytes
{
public:
    ScoreFileBytes() { bytes_.header(); }
    ScoreFileBytes& i32(int32_t value)
    {
        bytes_.i32(value);
        return *this;
    }
    // A row is a 0, the name, the days, the money and one byte for the new mark. Returning the
    // object lets calls be chained in file order; the caller writes the count first, so it can
    // disagree with the rows.
    ScoreFileBytes& row(const std::string& name, int32_t days, int32_t money, bool is_new = false)
    {
        bytes_.i32(0).str(name).i32(days).i32(money).u8(is_new ? 1 : 0);
        return *this;
    }
    const std::string& text() const { return bytes_.str(); }

private:
    streamtest::Bytes bytes_;
};

// The rows stand out of order on purpose, and Ida's element has another name than the rest: she is
// expected in the table, so the element's name does not matter.
const char* const defaults_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root><scores>
  <adventure_casual>
    <row name="Mia" days="40" money="900"/>
    <row name="Leo" days="30" money="100"/>
    <anything name="Ida" days="30" money="500"/>
    <row name="NoMoney" days="1"/>
    <row name="Ray" days="x" money="7"/>
  </adventure_casual>
</scores></root>
)";

std::vector<std::string> row_names(const ScoreTable& table)
{
    std::vector<std::string> result;
    for (const ScoreEntry& row : table.rows())
        result.push_back(row.name);
    return result;
}

class ScoreTables : public testing::Test
{
protected:
    ScoreTables()
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps the folders apart, and clearing the folder first removes what an
        // earlier run left there.
        root = fs::path(testing::TempDir()) / ("sunvale_scores_" + std::string(test->name()));
        fs::remove_all(root);
        fs::create_directories(root);
        write_file(defaults(), defaults_xml);
    }

    // The constructor does not make the "profiles" folder, so the test with a missing file also
    // shows that saving creates it.
    fs::path file() const { return root / "profiles" / "adventure_casual.hs"; }
    fs::path defaults() const { return root / "default_scores_en.xml"; }
    // The name only picks the block of defaults; the file path stays the same whatever name is
    // given.
    void load(ScoreTable& table, const std::string& name = "adventure_casual") const
    {
        table.load(name, file().string(), defaults().string());
    }

    fs::path root;
};

TEST_F(ScoreTables, AMissingFileTakesTheSortedDefaultsAndWritesThem)
{
    ScoreTable table;
    load(table);
    // "Ray" has days "x": atoi gives 0, the best; "NoMoney" lacks an attribute.
    EXPECT_EQ(row_names(table), (std::vector<std::string>{"Ray", "Ida", "Leo", "Mia"}));
    // Ida and Leo both have 30 days, so her 500 against his 100 puts her first. Rows from the
    // defaults are written without the new mark.
    EXPECT_EQ(read_file(file()), ScoreFileBytes()
                                     .i32(4)
                                     .row("Ray", 0, 7)
                                     .row("Ida", 30, 500)
                                     .row("Leo", 30, 100)
                                     .row("Mia", 40, 900)
                                     .text());
}

TEST_F(ScoreTables, ATableWithoutDefaultsStaysEmptyAndIsStillWritten)
{
    ScoreTable table;
    // The defaults have no block of this name, which gives a file with a count of 0 and not an
    // error.
    load(table, "adventure_hardcore");
    EXPECT_EQ(table.size(), 0);
    EXPECT_EQ(read_file(file()), ScoreFileBytes().i32(0).text());
}

TEST_F(ScoreTables, FileRowsAreReadAsStoredIncludingAnnouncedCountsAndEmptyNames)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    // In "announced" a -2 stands before the real count. In "length -1" the name has no bytes at
    // all and reads as empty; days 4, money 5 and the added zero byte for the new mark follow it.
    const Case cases[] = {
        {"plain", ScoreFileBytes().i32(2).row("Ann", 5, 10, true).row("Bob", 7, 3).text(), {"Ann", "Bob"}},
        {"announced",
         ScoreFileBytes().i32(-2).i32(3).row("A", 1, 1).row("B", 2, 2).row("C", 3, 3).text(),
         {"A", "B", "C"}},
        {"length -1", ScoreFileBytes().i32(1).i32(0).i32(-1).i32(4).i32(5).text() + '\0', {""}},
        {"no rows", ScoreFileBytes().i32(0).text(), {}},
    };
    for (const Case& c : cases)
    {
        write_file(file(), c.bytes);
        ScoreTable table;
        load(table);
        EXPECT_EQ(row_names(table), c.names) << c.what;
        EXPECT_EQ(read_file(file()), c.bytes) << c.what << ": a good file is not rewritten";
        EXPECT_FALSE(fs::exists(file().string() + ".bad")) << c.what;
    }
    // The loop compares names only, so the first case is loaded once more to check the other
    // fields.
    write_file(file(), cases[0].bytes);
    ScoreTable table;
    load(table);
    EXPECT_TRUE(table.at(0).is_new);
    EXPECT_EQ(table.at(1).days, 7);
    EXPECT_EQ(table.at(1).money, 3);
}

TEST_F(ScoreTables, ADamagedFileIsSetAsideAndTheDefaultsShown)
{
    // One byte over the limit, so the row is refused for its length alone: its bytes are all there
    // and its count is right.
    const std::string long_name(ScoreTable::max_name_bytes + 1, 'x');
    const std::string damaged[] = {
        "garbage",
        ScoreFileBytes().i32(3).row("Ann", 5, 10).text(),          // fewer rows than counted
        ScoreFileBytes().i32(0x7fffffff).row("Ann", 5, 10).text(), // a count no file can hold
        ScoreFileBytes().i32(-5).text(),                           // a negative count
        ScoreFileBytes().i32(1).i32(0).i32(1000000).text(),        // a name past the end
        ScoreFileBytes().i32(1).row(long_name, 1, 1).text(),       // a name no profile has
    };
    for (const std::string& bytes : damaged)
    {
        // Each case starts without the ".bad" file and the defaults that the case before it left.
        fs::remove_all(root / "profiles");
        write_file(file(), bytes);
        ScoreTable table;
        load(table);
        EXPECT_EQ(row_names(table), (std::vector<std::string>{"Ray", "Ida", "Leo", "Mia"}));
        EXPECT_EQ(read_file(file().string() + ".bad"), bytes) << "kept aside unchanged";
        // The header takes 21 bytes and the count 4, so the first 25 bytes show that four default
        // rows were written.
        EXPECT_EQ(read_file(file()).substr(0, 25), ScoreFileBytes().i32(4).text()) << "defaults written";
    }
}

TEST_F(ScoreTables, RowsPastTenInAFileAreDropped)
{
    ScoreFileBytes bytes;
    bytes.i32(12);
    for (int i = 0; i < 12; ++i)
        bytes.row("P" + std::to_string(i), i, 0);
    write_file(file(), bytes.text());
    ScoreTable table;
    load(table);
    ASSERT_EQ(table.size(), ScoreTable::max_rows);
    // P0 to P9 stay and P10 and P11 go: the first ten are kept in the order of the file.
    EXPECT_EQ(table.at(9).name, "P9");
}

TEST_F(ScoreTables, InsertPlacesAResultAndWritesTheFile)
{
    // P0 to P9 with 10 to 19 days and 100 money each, so row i has 10 + i days and the table has
    // no room left.
    auto full_table = []
    {
        ScoreFileBytes bytes;
        bytes.i32(10);
        for (int i = 0; i < 10; ++i)
            bytes.row("P" + std::to_string(i), 10 + i, 100);
        return bytes.text();
    };
    struct Case
    {
        const char* what;
        std::string file;
        ScoreEntry entry;
        int place;
        int size;
    };
    // With 13 days Ann meets P3: 101 money puts her before it at place 3, an equal 100 behind it
    // at place 4. A result that pushes a row out leaves the size at 10, and one that falls off the
    // end itself returns -1. Days of -1 count as none and rank behind Bo's 80, though -1 is the
    // smaller number.
    const Case cases[] = {
        {"into an empty table", ScoreFileBytes().i32(0).text(), {"Ann", 50, 1, false}, 0, 1},
        {"fewer days lead", full_table(), {"Ann", 9, 0, false}, 0, 10},
        {"same days, more money first", full_table(), {"Ann", 13, 101, false}, 3, 10},
        {"same days and money go behind", full_table(), {"Ann", 13, 100, false}, 4, 10},
        {"more days than all: cut off", full_table(), {"Ann", 99, 0, false}, -1, 10},
        {"no days rank last", ScoreFileBytes().i32(1).row("Bo", 80, 0).text(), {"Ann", -1, 500, false}, 1, 2},
    };
    for (const Case& c : cases)
    {
        write_file(file(), c.file);
        ScoreTable table;
        load(table);
        // With the loaded file gone, a file found after the insert must have been written by it,
        // even where the result was cut off.
        fs::remove(file());
        EXPECT_EQ(table.insert(c.entry), c.place) << c.what;
        EXPECT_EQ(table.size(), c.size) << c.what;
        ASSERT_TRUE(fs::exists(file())) << c.what << ": written in every case";
        ScoreTable again;
        load(again);
        EXPECT_EQ(row_names(again), row_names(table)) << c.what;
    }
}

TEST_F(ScoreTables, APlayersNewRowGivesWayToTheirNextResultWhateverItsRank)
{
    write_file(file(),
               ScoreFileBytes().i32(3).row("Ann", 5, 10, true).row("Bob", 7, 3, true).row("Cy", 9, 1).text());
    ScoreTable table;
    load(table);
    // Ann's marked row is taken out first although its 5 days beat the new 20, and the place is
    // counted without it: Bob 0, Cy 1, Ann 2. Bob's row is marked too but stays, because the name
    // differs.
    EXPECT_EQ(table.insert({"Ann", 20, 0, false}), 2);
    EXPECT_EQ(row_names(table), (std::vector<std::string>{"Bob", "Cy", "Ann"}));
    EXPECT_EQ(read_file(file()),
              ScoreFileBytes().i32(3).row("Bob", 7, 3, true).row("Cy", 9, 1).row("Ann", 20, 0).text());
}

TEST_F(ScoreTables, AFailedWriteKeepsTheRowsAndTheOldFile)
{
    ScoreTable table;
    load(table);
    const std::string before = read_file(file());
    fs::permissions(root / "profiles", fs::perms::owner_read | fs::perms::owner_exec);
    // Some accounts, such as root, may write despite the permissions. The probe finds that out,
    // and the checks of a failed write are then skipped.
    const bool writable = std::ofstream((root / "profiles" / "probe").string()).good();
    if (!writable)
    {
        EXPECT_EQ(table.insert({"Zed", 1, 1, false}), 0);
        // Four defaults and Zed: the row stays in memory although it could not be written.
        EXPECT_EQ(table.size(), 5);
        EXPECT_EQ(read_file(file()), before);
    }
    // Write access has to come back before save() can succeed, and so that a later run can clear
    // the folder.
    fs::permissions(root / "profiles", fs::perms::owner_all);
    EXPECT_TRUE(table.save());
    ScoreTable again;
    load(again);
    EXPECT_EQ(row_names(again), row_names(table));
}

TEST(ScoreTable, ATableNeverLoadedIsNotWritten)
{
    ScoreTable table;
    // Ranking works in memory without a path; only load gives the table one, so save() has nowhere
    // to write and returns false.
    EXPECT_EQ(table.insert({"Ann", 1, 1, false}), 0);
    EXPECT_FALSE(table.save());
}

} // namespace
