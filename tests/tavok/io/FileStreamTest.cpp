/*
 * Sends object graphs, strings and numbers through real files and checks what comes back, and that
 * failures name the file concerned. Files written by a test are closed before they are opened for
 * reading, either by a call or by the end of a block. Two prepared fixtures hold the same values
 * with and without a header, and the current one also serves as the expected output of the writer.
 */
#include "StreamTestObjects.h"
#include "tavok/io/Failure.h"
#include "tavok/io/IFStream.h"
#include "tavok/io/OFStream.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace
{
using namespace streamtest;
namespace fs = std::filesystem;

// Gives each test an empty directory of its own and removes it afterwards. Tests build file names
// through path(), which does not create the file.
class FileStream : public testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the directory, so one test's cleanup does not remove the
        // files of another.
        dir_ = fs::path(testing::TempDir()) /
               ("filestream_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run can leave the directory behind. Removing a path that does not exist is no
        // error, so this also works the first time.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(FileStream, WritesAndReadsAGraphThroughFiles)
{
    const std::string file = path("graph.bin");
    {
        tavok::Ptr<Node> a(new Node("a"));
        a->leaf.reset(new Leaf(5));
        a->next.reset(new Node("b"));
        // Both nodes point to one leaf, so the second pointer has to be stored as a reference to
        // the first.
        a->next->leaf = a->leaf;
        tavok::io::OFStream out(file);
        ASSERT_TRUE(out.is_open());
        out << a << std::string("end");
        out.close();
        // Asked after close(), so that a failure while closing counts as well.
        EXPECT_TRUE(out.good());
    }
    tavok::io::IFStream in(file);
    EXPECT_EQ(in.header_length(), 21);
    EXPECT_FALSE(in.is_legacy());
    tavok::Ptr<Node> a;
    std::string end;
    in >> a >> end;
    ASSERT_TRUE(in.good());
    EXPECT_EQ(end, "end");
    ASSERT_TRUE(a && a->next);
    // Compares addresses, since two separate leaves of value 5 would pass a check of the values.
    EXPECT_EQ(a->next->leaf.get(), a->leaf.get());
    EXPECT_EQ(a->leaf->value, 5);
}

TEST_F(FileStream, MissingFileFailsNamingTheFile)
{
    const std::string file = path("absent.bin");
    try
    {
        tavok::io::IFStream in(file);
        FAIL() << "opening a missing file throws under the default mask";
    }
    catch (const tavok::io::Failure& failure)
    {
        EXPECT_NE(std::string(failure.what()).find(file), std::string::npos) << failure.what();
    }
    // With mask 0 the constructor does not throw, so the caller must ask is_open() or ok() before
    // reading.
    tavok::io::IFStream quiet(file, tavok::open_mode::in, 0);
    EXPECT_FALSE(quiet.is_open());
    EXPECT_FALSE(quiet.ok());
}

TEST_F(FileStream, AFileCutInsideTheHeaderFailsNamingTheFile)
{
    const std::string file = path("cut.bin");
    // The temporary stream is closed at the end of this statement, so the four bytes are in the
    // file before it is opened below.
    std::ofstream(file, std::ios::binary) << "tavo";
    try
    {
        tavok::io::IFStream in(file);
        FAIL() << "a file that stops after \"tavo\" throws under the default mask";
    }
    catch (const tavok::io::Failure& failure)
    {
        EXPECT_NE(std::string(failure.what()).find("the file ends early"), std::string::npos)
            << failure.what();
        EXPECT_NE(std::string(failure.what()).find(file), std::string::npos) << failure.what();
    }

    // Cut later, it is an older stream whose first value that runs short names the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "tavok::io";
    // Nine bytes are enough for the constructor to succeed. They hold two whole int32 values and
    // one byte, so the third extraction runs short at the latest.
    tavok::io::IFStream in(file);
    EXPECT_TRUE(in.is_legacy());
    int32_t first = 0;
    int32_t second = 0;
    in >> first;
    try
    {
        in >> second >> second;
        FAIL() << "the values run short";
    }
    catch (const tavok::io::Failure& failure)
    {
        EXPECT_NE(std::string(failure.what()).find(file), std::string::npos) << failure.what();
    }
}

TEST_F(FileStream, HandMadeFixturesReadAsTheirWriterMeantThem)
{
    // Both fixtures hold: the string "sunvale", a vector of two strings, a leaf of value 9 and a
    // back reference to it; one with a header and lengths, one as an old stream without header.
    for (const char* name : {"current.bin", "legacy.bin"})
    {
        tavok::io::IFStream in(std::string(SUNVALE_TEST_DATA_DIR) + "/io/" + name);
        std::string text;
        std::vector<std::string> items;
        in >> text >> items;
        std::unique_ptr<tavok::io::Object> leaf(in.read_object());
        // The back reference yields the object already owned by leaf. It stays a plain pointer, as
        // a second owner would delete the object twice.
        tavok::io::Object* again = in.read_object();
        ASSERT_TRUE(in.good()) << name;
        EXPECT_EQ(text, "sunvale") << name;
        EXPECT_EQ(items, (std::vector<std::string>{"ab", "c"})) << name;
        // Has to stop the test on a wrong type, because the static_cast below relies on it.
        ASSERT_NE(dynamic_cast<Leaf*>(leaf.get()), nullptr) << name;
        EXPECT_EQ(static_cast<Leaf*>(leaf.get())->value, 9) << name;
        EXPECT_EQ(again, leaf.get()) << name;
        EXPECT_EQ(in.is_legacy(), std::string(name) == "legacy.bin");
    }

    // Writing the same values gives the current fixture byte for byte.
    const std::string file = path("again.bin");
    {
        // The block ends the stream's life before the file is read again, so the comparison sees
        // all bytes.
        tavok::io::OFStream out(file);
        Leaf leaf(9);
        // The leaf lives on the stack and is written through a plain pointer. Writing it twice
        // produces the object and then the back reference that the fixture holds.
        out << std::string("sunvale") << std::vector<std::string>{"ab", "c"} << &leaf << &leaf;
    }
    // Binary mode keeps line end translation out of the byte comparison.
    std::ifstream written(file, std::ios::binary),
        fixture(std::string(SUNVALE_TEST_DATA_DIR) + "/io/current.bin", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
              std::string(std::istreambuf_iterator<char>(fixture), {}));
}

} // namespace
