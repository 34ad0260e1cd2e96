/*
 * Checks how a profile file is written and read back when something goes wrong.
 * read_profile_file() hands the content to a reader function and sorts the outcome into read,
 * damaged or not loaded; a damaged file is renamed with ".bad" at the end, otherwise it stays in
 * place. write_profile_file() takes a writer function in the same way and must leave the old file
 * whole if that function throws. The fixture writes one good file first, whose bytes the cases
 * then cut, extend or replace.
 */
#include "sunvale/profiles/ProfileFile.h"

#include "sunvale/farm/FarmDataError.h"
#include "tavok/io/Failure.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/properties/TempFiles.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

class ProfileFileTest : public testing::Test
{
protected:
    ProfileFileTest()
    {
        // Clears what an earlier run may have left. The folder is then gone, so the write below
        // also shows that write_profile_file() creates it.
        fs::remove_all(folder);
        EXPECT_TRUE(write_profile_file(path, [](io::OStream& out) { io::write_int(out, int32_t{7}); }));
        good = read_file(path);
    }
    ~ProfileFileTest() override { fs::remove_all(folder); }

    // Declared before path, which is built from it; members are initialised in the order of their
    // declaration.
    const fs::path folder = fs::path(testing::TempDir()) / "sunvale_profile_file";
    const std::string path = (folder / "autosave.game").string();
    std::string good;
};

// Only a fault of the file itself sets it aside; a fault of what the reader needed besides (a
// game data file) leaves the player's file where it is, and either is told naming the file.
TEST_F(ProfileFileTest, OnlyTheFilesOwnFaultSetsItAside)
{
    // Takes just the one number the fixture wrote, so bytes added after the end are left for
    // read_profile_file() itself to notice.
    const auto read_int = [](io::IStream& in)
    {
        int32_t value = 0;
        io::read_int(in, value);
    };
    // The player reads what the fault means; the reader's own words go to the log.
    const char* const damaged =
        "the file is damaged, or was not written by this game. It is kept beside it as "
        "\"autosave.game.bad\".";
    // The last two cases use the same good bytes and differ in what the reader throws: io::Failure
    // blames the file, FarmDataError blames a data file, whose name must then appear in the
    // message.
    const struct
    {
        const char* what;
        std::string bytes;
        std::function<void(io::IStream&)> reader;
        ProfileFileResult result;
        const char* words;
    } cases[] = {
        {"whole", good, read_int, ProfileFileResult::read, ""},
        {"cut", good.substr(0, good.size() - 2), read_int, ProfileFileResult::damaged, damaged},
        {"cut in the header", good.substr(0, 9), read_int, ProfileFileResult::damaged, damaged},
        {"cut after four bytes", good.substr(0, 4), read_int, ProfileFileResult::damaged, damaged},
        {"bytes after its end", good + "xyz", read_int, ProfileFileResult::damaged, damaged},
        {"zero-filled", std::string(64, '\0'), read_int, ProfileFileResult::damaged, damaged},
        {"refused by the reader", good,
         [](io::IStream&) { throw io::Failure("Bad count of save slots (5)."); }, ProfileFileResult::damaged,
         damaged},
        {"a data file at fault", good,
         [](io::IStream&) { throw FarmDataError("xml/locations/location_1.xml", "no \"farm\" element"); },
         ProfileFileResult::not_loaded, "xml/locations/location_1.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Written anew each time, because a damaged case has moved the file away.
        write_file(path, c.bytes);
        std::string error;
        EXPECT_EQ(read_profile_file(path, c.reader, &error), c.result);
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
        const bool aside = c.result == ProfileFileResult::damaged;
        EXPECT_EQ(fs::exists(path), !aside);
        EXPECT_EQ(fs::exists(path + ".bad"), aside);
        if (c.result != ProfileFileResult::read)
        {
            // Position 1 is right after the opening quote. The ".bad" name is given without its
            // folder, so it does not count as naming the path a second time.
            EXPECT_EQ(error.find(path), 1u) << error;
            EXPECT_EQ(error.find(path, 2), std::string::npos) << "the file is named once: " << error;
        }
        // Whether moved or left, the player's bytes are unchanged.
        EXPECT_EQ(read_file(aside ? path + ".bad" : path), c.bytes);
        // Without this a ".bad" file from one case would still be there when a later one expects
        // none.
        fs::remove(path + ".bad");
    }
}

TEST_F(ProfileFileTest, AFailedWriteNamesTheFileMeantAndKeepsTheOldOne)
{
    std::string error;
    EXPECT_FALSE(write_profile_file(
        path, [](io::OStream&) { throw std::runtime_error("no room"); }, &error));
    EXPECT_EQ(error.find("\"" + path + "\" was not written: no room"), 0u) << error;
    EXPECT_EQ(read_file(path), good);
    // The one entry is the old file; a temporary file left by the failed write would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file stays";
    EXPECT_NE(error.find("The file as it was before is kept."), std::string::npos) << error;

    // This file never existed, so the exact comparison also shows that the sentence about keeping
    // the old one is left out.
    const std::string fresh = (folder / "slot_3.game").string();
    EXPECT_FALSE(write_profile_file(
        fresh, [](io::OStream&) { throw std::runtime_error("no room"); }, &error));
    EXPECT_EQ(error, "\"" + fresh + "\" was not written: no room.") << "no file was there to keep";
}

} // namespace
} // namespace tavok::sunvale
