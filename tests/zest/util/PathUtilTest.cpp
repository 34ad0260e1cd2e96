/*
 * Covers the path helpers in two groups. The first two tests work on strings alone and fix how
 * separators, dots, drives and extensions are treated. The others run against real files in a
 * scratch folder that the fixture empties before each test and removes afterwards, so they neither
 * see nor leave anything from one another.
 */
#include "zest/util/PathUtil.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

TEST(ResolvePath, FoldsDotsAgainstTheBase)
{
    struct Case
    {
        const char* relative;
        const char* base;
        const char* resolved;
    };
    // A relative path is appended to the base and each \"..\" removes one folder, so \"../../a\"
    // uses up both parts of \"x/y\". With nothing left to remove, \"..\" is kept after a relative
    // base but dropped at the root. A path with a drive or a leading slash replaces the base,
    // except that \"\\z\" takes over its drive.
    const Case cases[] = {
        {"..\\b\\c.png", "C:\\x\\y\\", "C:/x/b/c.png"},
        {"\\z", "C:\\x", "C:/z"},
        {"a/b", "dir", "dir/a/b"},
        {"./a/./b", "dir/", "dir/a/b"},
        {"../../a", "x/y", "a"},
        {"../a", "../", "../../a"},
        {"../a", "/", "/a"},
        {"D:\\q", "C:\\x", "D:/q"},
        {"a/b", "", "a/b"},
        {"/abs/x", "/home/me", "/abs/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zest::ResolvePath(c.relative, c.base), c.resolved) << c.relative << " against " << c.base;
}

TEST(PathParts, SplitAtEitherSeparator)
{
    // The dot belongs to the folder \"b.c\", so it must not be taken for the start of an
    // extension.
    EXPECT_EQ(Zest::GetFileName("a/b.c/d", true), "d");
    EXPECT_EQ(Zest::GetFileName("dir\\file.txt", true), "file");
    EXPECT_EQ(Zest::GetFileName("dir\\file.txt"), "file.txt");
    EXPECT_EQ(Zest::GetFileName("plain"), "plain");
    EXPECT_EQ(Zest::GetFileDir("a/b\\c.txt"), "a/b");
    // The flag keeps the final separator just as it was written, here a backslash.
    EXPECT_EQ(Zest::GetFileDir("a/b\\c.txt", true), "a/b\\");
    EXPECT_EQ(Zest::GetFileDir("c.txt", true), "");
    EXPECT_EQ(Zest::RemoveTrailingSlash("a/b/"), "a/b");
    EXPECT_EQ(Zest::RemoveTrailingSlash("a\\"), "a");
    EXPECT_EQ(Zest::RemoveTrailingSlash("a"), "a");
    EXPECT_EQ(Zest::ForwardSlashes("a\\b/c"), "a/b/c");
}

// Gives each test a folder named after it, so tests of this fixture do not share files.
class FolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root_ = std::filesystem::path(testing::TempDir()) /
                ("zest_path_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off never reached TearDown, so its leftovers are removed first.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The argument must be relative: joining an absolute path would discard root_.
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    std::filesystem::path root_;
};

TEST_F(FolderTest, MakeDirectoriesThenDeleteTheTree)
{
    Zest::MakeDirectories(Path("a\\b/c"));
    ASSERT_TRUE(std::filesystem::is_directory(Path("a/b/c")));
    std::ofstream(Path("a/b/file.txt")) << "x";
    Zest::MakeDirectories(Path("a/b/c")); // existing folders are no error

    EXPECT_TRUE(Zest::FileExists(Path("a")));
    EXPECT_TRUE(Zest::FileExists(Path("A/B/FILE.TXT"))) << "data files are found in any letter case";
    EXPECT_TRUE(Zest::FileExists(Path("a/b/*.txt")));
    EXPECT_FALSE(Zest::FileExists(Path("a/b/*.png")));

    EXPECT_TRUE(Zest::DeleteFolderTree(Path("a")));
    EXPECT_FALSE(std::filesystem::exists(Path("a")));
    EXPECT_FALSE(Zest::DeleteFolderTree(Path("a"))) << "a missing folder can't be enumerated";
    EXPECT_FALSE(Zest::DeleteFolderTree("a"));
}

TEST_F(FolderTest, DeleteFolderTreeLeavesLinkedFoldersAlone)
{
    std::filesystem::create_directories(Path("outside"));
    std::ofstream(Path("outside/keep.txt")) << "x";
    std::filesystem::create_directories(Path("tree"));
    // This overload throws where the system refuses to create links, which fails the test.
    std::filesystem::create_directory_symlink(Path("outside"), Path("tree/link"));
    EXPECT_TRUE(Zest::DeleteFolderTree(Path("tree")));
    // A delete that followed the link would have removed this file, which lies outside the tree.
    EXPECT_TRUE(std::filesystem::exists(Path("outside/keep.txt")));
}

TEST_F(FolderTest, GetFileDateGivesUnixSeconds)
{
    std::ofstream(Path("dated.txt")) << "x";
    // The epoch of file_clock differs between standard libraries, so the time is converted from
    // Unix seconds instead of being counted directly.
    const auto when =
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1234567890)));
    std::filesystem::last_write_time(Path("dated.txt"), when);
    EXPECT_EQ(Zest::GetFileDate(Path("dated.txt")), 1234567890);
    EXPECT_EQ(Zest::GetFileDate(Path("missing.txt")), 0);
}

} // namespace
