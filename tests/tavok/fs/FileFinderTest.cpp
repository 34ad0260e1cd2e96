/*
 * Runs a finder over a small folder tree and checks which entries a wildcard pattern and a files
 * or folders filter let through. The fixture rebuilds the tree before each test and deletes it
 * afterwards. Its list() walks one search from begin() to end() and sorts the names, so the
 * expected lists don't depend on the order in which the system returns entries.
 */
#include "tavok/fs/FileFinder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Names = std::vector<std::string>;

class FileFinderTest : public testing::Test
{
protected:
    // A folder of each test's own: CTest runs the tests of this fixture at the same time.
    FileFinderTest()
        : root(std::filesystem::path(testing::TempDir()) /
               ("sunvale_file_finder_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        // An interrupted run can leave its folder behind, and stray entries would appear in the
        // listings.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Dir" / "sub");
        for (const char* name : {"a.txt", "B.TXT", "c.dat"})
            std::ofstream(root / "Dir" / name) << name;
    }
    ~FileFinderTest() override { std::filesystem::remove_all(root); }

    Names list(const std::string& pattern, int filter)
    {
        tavok::FileFinder finder((root / pattern).string(), filter);
        Names names;
        for (auto it = finder.begin(); it != finder.end(); it.next())
            names.push_back(it->file_name);
        // Byte order puts dots first and capitals before small letters, so expected names must be
        // written as ".", "..", "B.TXT", "a.txt".
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root;
};

// The dot entries count as folders. Separators and letter case don't matter: "dir\\*.txt" finds
// B.TXT inside Dir. A missing folder gives an empty listing, not an error.
TEST_F(FileFinderTest, ListsWhatMatchesThePatternAndTheFilter)
{
    using tavok::FileFinder;
    const struct
    {
        const char* pattern;
        int filter;
        Names expected;
    } cases[] = {
        {"Dir/*", FileFinder::files, {"B.TXT", "a.txt", "c.dat"}},
        {"Dir/*", FileFinder::folders, {".", "..", "sub"}},
        {"Dir/*", FileFinder::files | FileFinder::folders, {".", "..", "B.TXT", "a.txt", "c.dat", "sub"}},
        {"dir\\*.txt", FileFinder::files, {"B.TXT", "a.txt"}},
        {"DIR/?.dat", FileFinder::files | FileFinder::folders, {"c.dat"}},
        {"Dir/s*", FileFinder::files, {}},
        {"Dir/*.none", FileFinder::files | FileFinder::folders, {}},
        {"Missing/*", FileFinder::files | FileFinder::folders, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list(c.pattern, c.filter), c.expected) << c.pattern << " filter " << c.filter;
}

TEST_F(FileFinderTest, AFilesOnlyFinderBeginsAtTheFirstFileAndNoMatchBeginsAtTheEnd)
{
    tavok::FileFinder finder((root / "Dir/*").string(), tavok::FileFinder::files);
    const auto first = finder.begin();
    ASSERT_NE(first, finder.end());
    EXPECT_EQ(first->attributes & platform::kFileAttributeDirectory, 0u)
        << "\".\" comes first and is skipped";
    EXPECT_EQ(first.folder(), (root / "Dir/").string());

    tavok::FileFinder none((root / "Dir/*.none").string(), tavok::FileFinder::files);
    EXPECT_EQ(none.begin(), none.end());
}

} // namespace
