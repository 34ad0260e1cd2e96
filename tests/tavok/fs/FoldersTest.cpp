/*
 * Checks the path and folder helpers on real scratch folders: splitting paths, creating and
 * deleting trees, copying and moving, and opening a file with fallback places. The open_in_folders
 * tests cover keeping the previous file, switching to a unique name, and the order of the fallback
 * folders. For that order a fixture replaces the process and the special folders with fakes, which
 * must be removed again because the rest of the program uses the same global hooks.
 */
#include "tavok/fs/Folders.h"

#include "platform/files/SpecialFolders.h"
#include "platform/system/Process.h"
#include "tavok/fs/File.h"
#include "tavok/log/LogTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
namespace mode = tavok::open_mode;

// The folder loses its closing separator, and the extension keeps its dot. Only the last dot after
// the last separator counts, so "C:\\dir.d\\file" has no extension, while ".profile" is all
// extension and has an empty name.
TEST(Folders, SplitPathCutsFolderNameAndExtension)
{
    const struct
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:\\dir.d\\file", "C:\\dir.d", "file", ""},
        {"/home/u/save.tar.gz", "/home/u", "save.tar", ".gz"},
        {"data/.profile", "data", "", ".profile"},
        {"game", "", "game", ""},
        {"a/b\\", "a/b", "", ""},
    };
    for (const auto& c : cases)
    {
        const tavok::PathParts parts = tavok::split_path(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

// The text after the last separator is taken as a file name and not created; a closing separator
// makes each part a folder. In "a\\..\\b\\x" the folder a is made on the way although the path
// leaves it again.
TEST(Folders, CreateDirectoriesMakesEachLevelOfTheFolderPart)
{
    const struct
    {
        const char* path;
        std::vector<const char*> created;
        std::vector<const char*> absent;
    } cases[] = {
        {"a\\b\\c.txt", {"a", "a/b"}, {"a/b/c.txt"}},
        {"a\\b\\c\\", {"a", "a/b", "a/b/c"}, {}},
        {"a\\..\\b\\x", {"a", "b"}, {"b/x"}},
        {"a//b/c", {"a", "a/b"}, {"a/b/c"}},
    };
    for (const auto& c : cases)
    {
        ScratchFolder folder;
        // Joined by hand, so that the separators reach the function just as the row spells them.
        EXPECT_TRUE(tavok::create_directories(folder.path() + "/" + c.path)) << c.path;
        for (const char* made : c.created)
            EXPECT_TRUE(fs::is_directory(folder.path(made))) << c.path << ": " << made;
        for (const char* left : c.absent)
            EXPECT_FALSE(fs::exists(folder.path(left))) << c.path << ": " << left;
    }
}

TEST(Folders, CreateDirectoriesStopsAtAFileInTheWay)
{
    ScratchFolder folder;
    folder.write("a", "a file");
    EXPECT_FALSE(tavok::create_directories(folder.path("a/b/c.txt")));
}

// The tree holds a read-only file, a link to a folder outside and a link to a file outside. The
// links themselves must go while keep.txt survives. A closing slash on the tree's path is
// accepted; an empty or missing path returns false.
TEST(Folders, RemovingATreeDeletesReadOnlyFilesAndNeverFollowsLinks)
{
    ScratchFolder folder;
    const std::string outside = folder.write("outside/keep.txt", "keep");
    folder.write("tree/sub/deep/file.txt", "x");
    const std::string locked = folder.write("tree/locked.txt", "x");
    fs::permissions(locked, fs::perms::owner_read);
    fs::create_directory_symlink(folder.path("outside"), folder.path("tree/sub/link"));
    fs::create_symlink(outside, folder.path("tree/file-link"));

    EXPECT_TRUE(tavok::remove_directory_tree(folder.path("tree") + "/"));
    EXPECT_FALSE(fs::exists(folder.path("tree")));
    EXPECT_EQ(ScratchFolder::read(outside), "keep");
    EXPECT_FALSE(tavok::remove_directory_tree(""));
    EXPECT_FALSE(tavok::remove_directory_tree(folder.path("missing")));
}

// Here the link is the starting point itself: the call fails and the folder behind it keeps its
// file.
TEST(Folders, ALinkGivenAsTheTreeIsNotEntered)
{
    ScratchFolder folder;
    const std::string outside = folder.write("outside/keep.txt", "keep");
    fs::create_directory_symlink(folder.path("outside"), folder.path("link"));
    EXPECT_FALSE(tavok::remove_directory_tree(folder.path("link")));
    EXPECT_EQ(ScratchFolder::read(outside), "keep");
}

// Copying replaces an existing file only when the last argument is true, and moving refuses to
// replace one. Both create missing parent folders.
TEST(Folders, CopyAndMoveCreateTheDestinationFolders)
{
    ScratchFolder folder;
    const std::string from = folder.write("from.txt", "data");
    EXPECT_TRUE(tavok::copy_file(from, folder.path("x/y/copy.txt"), false));
    EXPECT_FALSE(tavok::copy_file(from, folder.path("x/y/copy.txt"), false)) << "exists, no overwrite";
    EXPECT_TRUE(tavok::copy_file(from, folder.path("x/y/copy.txt"), true));
    EXPECT_TRUE(tavok::move_file(from, folder.path("z/moved.txt")));
    EXPECT_FALSE(tavok::file_exists(from));
    EXPECT_FALSE(tavok::move_file(folder.path("x/y/copy.txt"), folder.path("z/moved.txt")))
        << "never replaces";
    EXPECT_EQ(ScratchFolder::read(folder.path("z/moved.txt")), "data");
    // A folder counts as existing too.
    EXPECT_TRUE(tavok::file_exists(folder.path("x")));
    EXPECT_TRUE(tavok::delete_file(folder.path("z/moved.txt")));
    EXPECT_FALSE(tavok::delete_file(folder.path("z/moved.txt")));
}

// Six digits, padded with zeros, using 0 to 9 and then a to z. For 100 that is 2 * 36 + 28, and
// digit 28 is s.
TEST(Folders, UniqueNamesCountInBase36)
{
    const std::pair<unsigned, const char*> cases[] = {
        {0, "000000"}, {35, "00000z"}, {36, "000010"}, {100, "00002s"}};
    for (const auto& [counter, text] : cases)
        EXPECT_EQ(tavok::unique_counter_text(counter), text) << counter;
}

// The existing file is renamed over the older .prev file before the new one is opened. Since the
// mode has no trunc, writing "newest" into the old file would have left "newestd"; the exact match
// shows that a fresh file was made.
TEST(OpenInFolders, WritingKeepsThePreviousFileAsPrev)
{
    ScratchFolder folder;
    folder.write("x.dmp", "new old");
    folder.write("x.prev.dmp", "oldest");
    tavok::File file;
    ASSERT_TRUE(tavok::open_in_folders(file, folder.path("x.dmp"), mode::out));
    file.write("newest", 6);
    file.close();
    EXPECT_EQ(ScratchFolder::read(folder.path("x.prev.dmp")), "new old");
    EXPECT_EQ(ScratchFolder::read(folder.path("x.dmp")), "newest");
}

// x.log is a folder, so it can't be opened for writing, and x.prev.log is a folder with content,
// so x.log can't be moved over it. The counter then goes between name and extension.
TEST(OpenInFolders, AFileThatCannotBeOpenedGivesWayToAUniqueName)
{
    ScratchFolder folder;
    fs::create_directories(folder.path("x.log"));
    folder.write("x.prev.log/blocked", "a folder cannot be replaced");
    tavok::File file;
    ASSERT_TRUE(tavok::open_in_folders(file, folder.path("x.log"), mode::out | mode::trunc));
    EXPECT_EQ(file.path(), folder.path("x_000000.log"));
}

// A failed read creates nothing and tries no fallback for a path that names its folder. A bare
// name is looked up beside the executable.
TEST(OpenInFolders, ReadingLooksOnlyInTheNamedFolderOrBesideTheExecutable)
{
    ScratchFolder folder;
    tavok::File file;
    EXPECT_FALSE(tavok::open_in_folders(file, folder.path("none.ini"), mode::in));
    EXPECT_FALSE(fs::exists(folder.path("none.ini")));

    const std::string beside = tavok::get_module_file_name();
    // The run's random seed makes a clash with another file in the executable's folder unlikely.
    const std::string name =
        "beside-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini";
    std::ofstream(std::string(tavok::split_path(beside).folder) + "/" + name) << "found";
    ASSERT_TRUE(tavok::open_in_folders(file, name, mode::in));
    char text[8] = {};
    EXPECT_EQ(file.read(text, 5), 5u);
    EXPECT_STREQ(text, "found");
    EXPECT_FALSE(tavok::open_in_folders(file, name, mode::in)) << "already open";
}

// The executable's folder is missing, so writing falls back through the other candidates.
class OpenInFoldersFallbackTest : public testing::Test
{
protected:
    // The folder for application data exists but its "game" subfolder doesn't, which is the state
    // the first test needs and the second one changes.
    void SetUp() override
    {
        // The log opens its own file first, while the real folders are still in place.
        global_log_text();
        process.executable = folder.path("missing/game");
        folders.app_data = folder.path("appdata");
        folders.temp = folder.path("temp") + "/";
        fs::create_directories(folders.app_data);
        fs::create_directories(folders.temp);
        platform::set_process(&process);
        platform::set_special_folders(&folders);
    }
    // The hooks hold pointers to this fixture's members, so they must be cleared before the
    // fixture is destroyed.
    void TearDown() override
    {
        platform::set_process(nullptr);
        platform::set_special_folders(nullptr);
    }

    ScratchFolder folder;
    platform::FakeProcess process;
    platform::FakeSpecialFolders folders;
};

// The new subfolder takes the executable's name, "game", and is created by the call.
TEST_F(OpenInFoldersFallbackTest, ANewApplicationDataFolderIsTriedNext)
{
    tavok::File file;
    ASSERT_TRUE(tavok::open_in_folders(file, "game.log", mode::out | mode::trunc));
    EXPECT_EQ(file.path(), folder.path("appdata/game/game.log"));
}

// With appdata/game already present the search moves on to the temporary folder, where the file
// lies directly and not in a subfolder.
TEST_F(OpenInFoldersFallbackTest, AnApplicationDataFolderThatExistsIsSkipped)
{
    fs::create_directories(folder.path("appdata/game"));
    tavok::File file;
    ASSERT_TRUE(tavok::open_in_folders(file, "game.log", mode::out | mode::trunc));
    EXPECT_EQ(file.path(), folder.path("temp/game.log"));
}

} // namespace
