/*
 * Checks which folder the search for the game's data settles on, given the program's folder and
 * the installed folder relative to it. Each case builds a small tree, puts at most one file in it
 * and compares the folder found with the one expected.
 */
#include "sunvale/shell/DataFolder.h"

#include "support/WorkingFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

// An installed tree: the program in lib/games/sunvale, the archives in share/games/sunvale.
const std::string installed_data_folder = "../../../share/games/sunvale";

void touch_data_file(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    // One byte is no valid archive or XML, so the cases rest on a file's name and place. The
    // temporary stream closes here, before the search runs.
    std::ofstream(file) << "x";
}

// Holds bare pointers: the literals and installed_data_folder outlive the tests.
struct DataFolderCase
{
    const char* what;
    const char* data_file; // below the tree; empty: none
    const char* relative;  // the installed folder relative to the program's
    const char* expected;  // below the tree
};

class DataFolderTest : public testing::TestWithParam<DataFolderCase>
{
};

TEST_P(DataFolderTest, FindsTheFolderThatHoldsTheData)
{
    const DataFolderCase& c = GetParam();
    const tavok::test::WorkingFolder tree("data_folder");
    const std::string root = tree.path().string();
    const std::string program = root + "/lib/games/sunvale";
    // Made even without data, since "../" steps from a folder that does not exist would not
    // resolve on POSIX.
    fs::create_directories(program);
    if (*c.data_file)
        touch_data_file(tree.path() / c.data_file);

    const std::string found = tavok::sunvale::find_data_folder(program, c.relative);

    // Compares places, not spellings: lib/games/sunvale/../../../share/games/sunvale equals
    // share/games/sunvale.
    EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(root + "/" + c.expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DataFolderTest,
    testing::Values(
        DataFolderCase{"archive beside the program", "lib/games/sunvale/xml.pak",
                       installed_data_folder.c_str(), "lib/games/sunvale"},
        DataFolderCase{"loose folder beside the program", "lib/games/sunvale/xml/en/en.xml",
                       installed_data_folder.c_str(), "lib/games/sunvale"},
        DataFolderCase{"installed archive", "share/games/sunvale/xml.pak", installed_data_folder.c_str(),
                       "share/games/sunvale"},
        DataFolderCase{"installed folder unknown", "share/games/sunvale/xml.pak", "", "lib/games/sunvale"},
        DataFolderCase{"no data anywhere: the start names what is missing", "", installed_data_folder.c_str(),
                       "lib/games/sunvale"},
        DataFolderCase{"the installed folder holds something else", "share/games/sunvale/readme.txt",
                       installed_data_folder.c_str(), "lib/games/sunvale"}));

} // namespace
