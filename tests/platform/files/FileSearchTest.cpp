#include "platform/files/FileSearch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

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
    std::filesystem::remove_all(root);
    // Two folders that differ only in case: the file lies in the second one.
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "Data/Images");
    std::ofstream(root / "Data/Images/A.png") << "x";
    const std::string base = root.string();

    EXPECT_EQ(platform::FindPathIgnoringCase(base + "\\DATA\\images\\a.PNG"), base + "/Data/Images/A.png");
    EXPECT_EQ(platform::FindPathIgnoringCase(base + "/data"), base + "/data") << "an exact match comes first";
    EXPECT_EQ(platform::FindPathIgnoringCase(base + "/data/images/b.png"), "");

    platform::FileSearch search;
    platform::FindData data;
    ASSERT_TRUE(search.First(base + "/DATA/IMAGES/*.PNG", data));
    EXPECT_EQ(data.file_name, "A.png");
    EXPECT_EQ(data.size_low, 1u);
    EXPECT_EQ(data.attributes, 0u);
    EXPECT_FALSE(search.Next(data));
    ASSERT_TRUE(search.First(base + "/*", data));
    EXPECT_EQ(data.file_name, "Data");
    EXPECT_EQ(data.attributes, platform::kFileAttributeDirectory);
    std::filesystem::remove_all(root);
}

} // namespace
