/*
 * Checks how paths and patterns written for a disk that ignores case are matched against one that
 * does not. The tests build folders whose names differ only in case, then ask for files with other
 * capitals and with backslashes. FindPathIgnoringCase and FileSearch are asked directly, while
 * FolderLookup keeps what it learned between questions, so its tests change the disk after asking
 * and ask again. They run with and without a pause, because a folder that changed a moment ago is
 * treated differently from one that has settled.
 */
#include "platform/files/FileSearch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace
{

TEST(WildcardMatch, StarAndQuestionMarkIgnoringCase)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A question mark stands for exactly one character, so "a?c" does not match "ac". "*.*" also
    // matches a name without a dot, the pattern has to cover the whole name, and an empty pattern
    // does not match "a".
    const Case cases[] = {
        {"*", "anything", true},        {"*.*", "noext", true},     {"*.png", "A.PNG", true},
        {"*.png", "a.png.bak", false},  {"a?c", "ABC", true},       {"a?c", "ac", false},
        {"*b*", "abc", true},           {"a*c*e", "abcdcxe", true}, {"file.txt", "FILE.TXT", true},
        {"file.txt", "file.tx", false}, {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

TEST(FindPathIgnoringCase, FindsDataWrittenForACaseInsensitiveDisk)
{
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "platform_find_path";
    // Clears what an interrupted earlier run may have left, which would change the results.
    std::filesystem::remove_all(root);
    // Two folders that differ only in case: the file lies in the second one.
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "Data/Images");
    std::ofstream(root / "Data/Images/A.png") << "x";
    const std::string base = root.string();

    // DATA fits both folders when case is ignored, but data has no images folder. The search must
    // go on to the second candidate instead of stopping at the first.
    EXPECT_EQ(platform::FindPathIgnoringCase(base + "\\DATA\\images\\a.PNG"), base + "/Data/Images/A.png");
    EXPECT_EQ(platform::FindPathIgnoringCase(base + "/data"), base + "/data") << "an exact match comes first";
    EXPECT_EQ(platform::FindPathIgnoringCase(base + "/data/images/b.png"), "");

    platform::FileSearch search;
    platform::FindData data;
    // Folder names in the pattern ignore case as well. The result carries the name as it is on
    // disk, and the size of 1 is the single byte written above.
    ASSERT_TRUE(search.First(base + "/DATA/IMAGES/*.PNG", data));
    EXPECT_EQ(data.file_name, "A.png");
    EXPECT_EQ(data.size_low, 1u);
    EXPECT_EQ(data.attributes, 0u);
    EXPECT_FALSE(search.Next(data));
    // The same object starts a new search here. Data is expected ahead of data, so the check
    // relies on a fixed order with capitals first, and on no entry for the folder itself.
    ASSERT_TRUE(search.First(base + "/*", data));
    EXPECT_EQ(data.file_name, "Data");
    EXPECT_EQ(data.attributes, platform::kFileAttributeDirectory);
    std::filesystem::remove_all(root);
}

} // namespace

namespace
{

// Folders the lookup found stay found; one it missed is found once it is made, in any letter
// case, whether the miss was remembered (the folder had settled) or not.
TEST(FolderLookup, FindsFoldersIgnoringCaseAndSeesThemAppear)
{
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "platform_folder_lookup";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Data/Images");
    const std::string base = root.string();
    for (const int settle_ms : {0, 120})
    {
        platform::FolderLookup lookup;
        EXPECT_TRUE(lookup.exists(base + "\\DATA\\images\\"));
        EXPECT_TRUE(lookup.exists(base + "/data/IMAGES"));
        // The folders of the first round stay on disk, so each round needs a name of its own that
        // does not exist yet.
        const std::string later = "later" + std::to_string(settle_ms);
        // The pause lets the parent folder settle before the miss, so that the second round tests
        // a miss that was remembered.
        std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
        EXPECT_FALSE(lookup.exists(base + "/data/" + later + "/"));
        EXPECT_FALSE(lookup.exists(base + "/data/" + later + "/")) << "asked again";
        // Made with a capital L while the question uses a small one, so a remembered miss must be
        // dropped and the name still matched without regard to case.
        std::filesystem::create_directories(root / "Data" / ("Later" + std::to_string(settle_ms)));
        EXPECT_TRUE(lookup.exists(base + "/data/" + later + "/")) << settle_ms;
        EXPECT_FALSE(lookup.exists(base + "/nothing/here"));
        EXPECT_FALSE(lookup.exists(""));
    }
    std::filesystem::remove_all(root);
}

} // namespace

namespace
{

// Files are found as FindPathIgnoringCase finds them while the lookup keeps the folders'
// listings: a file made, removed or moved to a folder made anew shows at the next question.
TEST(FolderLookup, FindsFilesThroughKeptListingsAndSeesThemChange)
{
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "platform_file_lookup";
    const std::string base = root.string();
    for (const int settle_ms : {0, 120})
    {
        // Each round changes the tree, so the next one rebuilds it from nothing.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "Data/Images");
        std::ofstream(root / "Data/Images/A.png") << "x";
        // Comes before the first question, so that the listings are read from settled folders in
        // the second round and from fresh ones in the first.
        std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
        platform::FolderLookup lookup;
        EXPECT_EQ(lookup.find(base + "\\DATA\\images\\a.PNG"), base + "/Data/Images/A.png");
        EXPECT_EQ(lookup.find(base + "/data/images/b.png"), "");
        // A folder missing in the middle of the path gives the same empty result as a missing
        // file.
        EXPECT_EQ(lookup.find(base + "/data/sounds/b.png"), "");
        // A folder can be found too, and the closing slash is not part of the answer.
        EXPECT_EQ(lookup.find(base + "/DATA/"), base + "/Data");

        std::ofstream(root / "Data/Images/B.PNG") << "y";
        // The folder's listing was already read for the questions above, so this holds only if the
        // change to the folder is noticed.
        EXPECT_EQ(lookup.find(base + "/data/images/b.png"), base + "/Data/Images/B.PNG") << settle_ms;
        std::filesystem::remove(root / "Data/Images/A.png");
        EXPECT_EQ(lookup.find(base + "/data/images/a.png"), "") << settle_ms;

        std::filesystem::remove_all(root / "Data");
        // The small data folder still exists but is empty, so the answer must not come from the
        // listing kept for the removed Data.
        EXPECT_EQ(lookup.find(base + "/data/images/b.png"), "") << settle_ms;
        std::filesystem::create_directories(root / "DATA/IMAGES");
        std::ofstream(root / "DATA/IMAGES/b.png") << "z";
        // The remade folders have other capitals, and the answer must show the new spelling, not
        // the remembered one.
        EXPECT_EQ(lookup.find(base + "/data/images/B.png"), base + "/DATA/IMAGES/b.png") << settle_ms;
        EXPECT_EQ(lookup.find(""), "");
    }
    std::filesystem::remove_all(root);
}

} // namespace
