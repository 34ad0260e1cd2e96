/*
 * Tests writing an archive from files on disk and reading it back. A small game folder is set up
 * for each test, chosen parts of it are added to a writer, and the result is opened with the
 * reader to compare the stored names. The second test covers input and target paths that must be
 * refused with a message.
 */
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

class PakBuildTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder carries the running test's name so that two tests don't share files. It is
        // cleared first because a run that was cut short leaves its folder behind.
        root_ = std::filesystem::path(testing::TempDir()) /
                ("pakbuild_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        Write("game/data/xml/skin.xml", "<skin/>");
        Write("game/data/images/a.png", "png");
        Write("game/readme.txt", "not packed");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Write(const std::string& relative, const std::string& bytes)
    {
        std::filesystem::create_directories((root_ / relative).parent_path());
        // The stream is a temporary, so it is closed at the end of this statement and the bytes
        // can be read at once.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    std::filesystem::path root_;
};

TEST_F(PakBuildTest, PacksChosenPathsNamedBelowTheRoot)
{
    Zest::PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddTree(Path("game"), "data/", &error)) << error;
    ASSERT_TRUE(writer.AddTree(Path("game"), "readme.txt", &error)) << error;
    ASSERT_TRUE(writer.Write(Path("main.pak"), &error)) << error;
    // Searching from position 0 tests for a prefix. The finished main.pak does not match, since
    // the pattern ends in a further dot.
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        EXPECT_EQ(entry.path().filename().string().rfind("main.pak.", 0), std::string::npos)
            << "no temporary file is left: " << entry.path();

    Zest::PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(Path("main.pak"), &error)) << error;
    std::vector<std::string> names;
    for (const auto& [key, entry] : pak.Entries())
    {
        // Entries at offset 0 are left out of the comparison. The names that remain must come in
        // the order given below.
        if (entry.offset != 0)
            names.push_back(entry.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"data/images/a.png", "data/xml/skin.xml", "readme.txt"}));
}

TEST_F(PakBuildTest, RefusesWhatAnArchiveCannotHold)
{
    Zest::PakWriter writer;
    std::string error;
    EXPECT_FALSE(writer.AddTree(Path("game"), "missing", &error));
    EXPECT_NE(error.find("missing: no such file or folder"), std::string::npos) << error;
    // The limit is tried from both sides: a name of 256 bytes is refused and one of 255 is
    // accepted.
    EXPECT_FALSE(writer.AddFile(Path("game/readme.txt"), std::string(256, 'n'), &error));
    EXPECT_NE(error.find("1 to 255 bytes"), std::string::npos) << error;
    EXPECT_TRUE(writer.AddFile(Path("game/readme.txt"), std::string(255, 'n'), &error)) << error;
    EXPECT_FALSE(writer.Write(Path("game/readme.txt/x.pak"), &error))
        << "a file stands where the folder goes";
    EXPECT_NE(error.find("can't create"), std::string::npos) << error;
}

} // namespace
