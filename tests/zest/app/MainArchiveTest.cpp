/*
 * Checks that initialising the app in a folder that holds a main.pak makes the archive's contents
 * findable by their packed path.
 */
#include "AppTestSupport.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

class MainArchiveTest : public app_test::AppFixture
{
protected:
    MainArchiveTest() : folder(app_test::FreshFolder("archive")), previous(std::filesystem::current_path()) {}
    // The working directory belongs to the whole process, so it is put back even when an ASSERT
    // leaves the test early.
    ~MainArchiveTest() override { std::filesystem::current_path(previous); }

    std::string folder;
    std::filesystem::path previous;
};

TEST_F(MainArchiveTest, StartUpServesTheMainArchiveOfTheWorkingFolder)
{
    const std::string source = folder + "/source";
    std::filesystem::create_directories(source + "/data");
    std::ofstream(source + "/data/only_in_the_archive.txt") << "packed";
    Zest::PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddTree(source, "", &error)) << error;
    ASSERT_TRUE(writer.Write(folder + "/main.pak", &error)) << error;

    // The text file lies under source/data on disk, so seen from here the path
    // data/only_in_the_archive.txt exists only inside main.pak.
    std::filesystem::current_path(folder);
    app_test::TestApp app(folder);
    app.Init();
    EXPECT_TRUE(Zest::PakFileExists("data/only_in_the_archive.txt"));
}

} // namespace
