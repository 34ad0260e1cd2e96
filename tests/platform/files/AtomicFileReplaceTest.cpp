/*
 * Checks that a file is replaced as a whole or not at all. New contents go to a temporary file
 * with a name of its own, and only commit moves them onto the target; an object destroyed without
 * a commit removes its temporary file. The last test covers the related job of moving a damaged
 * file to a free name, so that earlier damaged copies are kept.
 */
#include "platform/files/AtomicFileReplace.h"

#include "platform/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using platform::AtomicFileReplace;

// Counts the names directly inside the folder, so a temporary file left behind shows up as one
// entry too many.
std::size_t entries_in(const std::string& folder)
{
    const std::filesystem::directory_iterator it(folder);
    return static_cast<std::size_t>(std::distance(std::filesystem::begin(it), std::filesystem::end(it)));
}

TEST(AtomicFileReplace, CommitPutsTheNewFileInPlaceThroughAUniqueTemporaryFile)
{
    ScratchFolder folder;
    const std::string target = folder.path("deep/er/save.dat");
    AtomicFileReplace first(target);
    // Both objects are alive at once for the same target, which is when a shared temporary name
    // would let one overwrite the other's data.
    AtomicFileReplace second(target);
    ASSERT_FALSE(first.temp_path().empty()) << "missing folders are made";
    EXPECT_NE(first.temp_path(), second.temp_path()) << "two copies of the program never share one";
    ASSERT_TRUE(first.write("new", 3));
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing reaches the target before the commit";
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(ScratchFolder::read(target), "new");
    EXPECT_FALSE(std::filesystem::exists(first.temp_path()));
}

TEST(AtomicFileReplace, AReplacementNotCommittedLeavesTheOldFileAndNoTemporaryFile)
{
    ScratchFolder folder;
    const std::string target = folder.write("save.dat", "old");
    {
        // The inner block ends the object's life without a commit, and the cleanup in its
        // destructor is what the checks below look at.
        AtomicFileReplace replace(target);
        replace.write("half", 4);
    }
    EXPECT_EQ(ScratchFolder::read(target), "old");
    EXPECT_EQ(entries_in(folder.path()), 1u);
}

TEST(AtomicFileReplace, AFailedRenameKeepsTheOldContentsAndSaysWhy)
{
    ScratchFolder folder;
    // A folder with something in it cannot be replaced by a file.
    folder.write("save.dat/inside", "kept");
    AtomicFileReplace replace(folder.path("save.dat"));
    ASSERT_TRUE(replace.write("new", 3));
    EXPECT_FALSE(replace.commit());
    // The reason stays readable after the failed commit as a nonzero error number.
    EXPECT_NE(replace.error(), 0);
    EXPECT_EQ(ScratchFolder::read(folder.path("save.dat/inside")), "kept");
}

TEST(AtomicFileReplace, AStreamWrittenByNameIsWhatTheCommitPutsInPlace)
{
    ScratchFolder folder;
    const std::string target = folder.write("props.xml", "old");
    AtomicFileReplace replace(target);
    // The stream is a temporary object, so it is flushed and closed at the end of this statement,
    // before the commit moves the file.
    std::ofstream(replace.temp_path(), std::ios::binary | std::ios::trunc) << "written by a stream";
    // With true, the previous contents are kept beside the target under the added ending ".bak".
    ASSERT_TRUE(replace.commit(true));
    EXPECT_EQ(ScratchFolder::read(target), "written by a stream");
    EXPECT_EQ(ScratchFolder::read(target + ".bak"), "old");
}

TEST(SetAsideDamagedFile, KeepsEveryCopyUnderItsOwnNumberAndTellsWhenItCannot)
{
    ScratchFolder folder;
    const std::string damaged = folder.path("a.dat");
    // Occupies number 1 with a folder, so the names given out run .bad, .bad.2, .bad.3.
    folder.write("a.dat.bad.1/inside", "a folder takes a name too");
    const char* const expected[] = {".bad", ".bad.2", ".bad.3"};
    for (const char* suffix : expected)
    {
        // Each copy holds its own suffix, so the loop below can tell if a later one replaced an
        // earlier one.
        folder.write("a.dat", std::string("broken") + suffix);
        std::string aside;
        ASSERT_TRUE(platform::set_aside_damaged_file(damaged, &aside)) << suffix;
        EXPECT_EQ(aside, damaged + suffix);
    }
    for (const char* suffix : expected)
        EXPECT_EQ(ScratchFolder::read(damaged + suffix), std::string("broken") + suffix) << "never replaced";
    EXPECT_FALSE(platform::set_aside_damaged_file(damaged)) << "nothing left to move";

    // No name with ".bad" fits: the file stays where it is.
    const std::string blocked = folder.write(std::string(252, 'b'), "broken");
    // The name of 252 letters grows to 256 with ".bad", one more than the 255 bytes that common
    // file systems allow. On failure the output string must be left alone.
    std::string aside = "untouched";
    EXPECT_FALSE(platform::set_aside_damaged_file(blocked, &aside));
    EXPECT_EQ(aside, "untouched");
    EXPECT_EQ(ScratchFolder::read(blocked), "broken");
}

} // namespace
