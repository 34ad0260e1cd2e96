/*
 * Runs UserManager against real files in a temporary folder and checks the bytes it writes, the
 * files it moves or deletes and the notices it gives. A test puts a list or profile in place,
 * either as a byte image or through a first manager, and then builds a manager on the same paths.
 * The list is read and leftovers are cleared during construction, so files have to be in place
 * before that. A second manager on the same folder shows what really reached the disk, as it
 * shares no memory with the first.
 */
#include "sunvale/profiles/UserManager.h"

#include "../../tavok/io/StreamTestObjects.h"
#include "sunvale/profiles/User.h"
#include "support/ReplacementLeftover.h"
#include "tavok/properties/TempFiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
using tavok::sunvale::ProfilePaths;
using tavok::sunvale::User;
using tavok::sunvale::UserManager;

using tavok::test::read_file;
using tavok::test::write_file;

// The byte image of an object stream file: the header, then the fields.
streamtest::Bytes stream_file()
{
    // The result starts a chain: u32 adds a number, str with an argument adds a string, and str
    // without one gives the finished bytes.
    streamtest::Bytes bytes;
    bytes.header();
    return bytes;
}

// Gives a test its own root folder, named after the test. Nothing is removed afterwards, so the
// files of a failed test can still be looked at until the next run.
class ProfilesTest : public testing::Test
{
protected:
    ProfilesTest()
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(testing::TempDir()) / ("sunvale_profiles_" + std::string(test->name()));
        // The folder of an earlier run has to go first: its list and profile folders would change
        // the folder numbers that the tests expect.
        fs::remove_all(root);
        fs::create_directories(root);
    }

    // The first path is where the manager keeps its files, the second is searched for those of an
    // older version. Neither exists when a test begins.
    ProfilePaths paths() const { return ProfilePaths((root / "new").string(), (root / "old").string()); }
    fs::path users_file() const { return root / "new" / "users.id"; }

    fs::path root;
};

TEST_F(ProfilesTest, FirstProfileWritesTheListByteForByte)
{
    UserManager users(paths());
    EXPECT_TRUE(users.user_names().empty());
    const auto ann = users.create_user("Ann");
    EXPECT_EQ(ann->folder(), "0");
    EXPECT_TRUE(fs::is_directory(root / "new" / "0"));
    // The list holds the next folder number, the count of entries, then a name and a folder per
    // entry. Folder 0 has just been given out, so the counter reads 1.
    EXPECT_EQ(read_file(users_file()), stream_file().u32(1).u32(1).str("Ann").str("0").str());
    EXPECT_FALSE(fs::exists(root / "new" / "0" / "user.dat")) << "written by the first save only";
}

TEST_F(ProfilesTest, UserFileRoundTripsAndHasTheVersionTwoLayout)
{
    UserManager users(paths());
    auto ann = users.create_user("Ann");
    // The two tutorials are marked in the reverse of their order in the expected bytes: the file
    // has them sorted, whatever the order of the calls.
    ann->mark_tutorial_shown("first_no_water");
    ann->mark_tutorial_shown("can_buy_water");
    ann->add_played_mode("adventure");
    ann->medals()[0]->raise_level();
    // A medal nobody touched reads back as raised, as the second one shows below. Clearing the
    // flag gives the first medal a value that can't come from a default.
    ann->medals()[0]->clear_raised();
    ASSERT_TRUE(users.save_user(*ann));
    // Version 2, two tutorials, one played mode, then the medal list with its own version 0 and
    // its count of 11. The comparison stops there; the medals themselves are checked by their
    // class name and by loading them again.
    const std::string head = stream_file()
                                 .u32(2)
                                 .u32(2)
                                 .str("can_buy_water")
                                 .str("first_no_water")
                                 .u32(1)
                                 .str("adventure")
                                 .u32(0) // the medal list's version
                                 .u32(11)
                                 .str();
    const std::string written = read_file(root / "new" / "0" / "user.dat");
    EXPECT_EQ(written.substr(0, head.size()), head);
    EXPECT_NE(written.find("class tavok::sunvale::DragonMedal"), std::string::npos) << "each medal's kind";

    UserManager again(paths());
    const auto loaded = again.load_user("Ann");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->tutorial_shown("first_no_water"));
    EXPECT_FALSE(loaded->tutorial_shown("quest_button_tt"));
    EXPECT_FALSE(loaded->is_new_mode("adventure"));
    EXPECT_EQ(loaded->folder(), "0");
    ASSERT_EQ(loaded->medals().size(), 11u);
    EXPECT_EQ(loaded->medals()[0]->name(), "fast_reaction");
    EXPECT_EQ(loaded->medals()[0]->level(), 1u);
    EXPECT_FALSE(loaded->medals()[0]->raised());
    EXPECT_TRUE(loaded->medals()[1]->raised());
    EXPECT_EQ(again.load_user("ann"), nullptr) << "names are compared exactly";
}

// Version 0 ends after the tutorials and version 1 after the played modes. The reader has to stop
// where the file's version does and must not take the absent medals for damage.
TEST_F(ProfilesTest, OlderUserFileVersionsEndEarlier)
{
    struct Case
    {
        std::string bytes;
        bool has_mode;
    };
    const Case cases[] = {
        {stream_file().u32(0).u32(1).str("a").str(), false},
        {stream_file().u32(1).u32(1).str("a").u32(1).str("adventure").str(), true},
    };
    for (const Case& c : cases)
    {
        write_file(users_file(), stream_file().u32(1).u32(1).str("Ann").str("0").str());
        write_file(root / "new" / "0" / "user.dat", c.bytes);
        UserManager users(paths());
        const auto ann = users.load_user("Ann");
        ASSERT_TRUE(ann);
        EXPECT_TRUE(ann->tutorial_shown("a"));
        EXPECT_EQ(!ann->is_new_mode("adventure"), c.has_mode);
        // A damaged file also yields a user, just an empty one, so a loaded user alone proves
        // little. That no ".bad" copy appeared shows the file was accepted.
        EXPECT_FALSE(fs::exists(root / "new" / "0" / "user.dat.bad"));
    }
}

TEST_F(ProfilesTest, DeletingTheFirstMovesTheLastIntoItsPlace)
{
    UserManager users(paths());
    // The three profiles get the folders 0, 1 and 2, which leaves the counter at 3.
    for (const char* name : {"Ann", "Bob", "Cid"})
        users.create_user(name);
    write_file(root / "new" / "0" / "saved_games" / "slot_0.game", "x");
    users.delete_user("Ann");
    EXPECT_FALSE(fs::exists(root / "new" / "0"));
    EXPECT_TRUE(fs::exists(root / "new" / "1"));
    // The list Ann, Bob, Cid becomes Cid, Bob: the last entry fills the gap and keeps its own
    // folder 2. The counter stays at 3, though folder 0 is free again.
    EXPECT_EQ(read_file(users_file()),
              stream_file().u32(3).u32(2).str("Cid").str("2").str("Bob").str("1").str());
    EXPECT_EQ(users.user_names(), (std::set<std::string>{"Bob", "Cid"}));
    EXPECT_EQ(users.create_user("Dee")->folder(), "3") << "folder numbers are never reused";
}

TEST_F(ProfilesTest, BrokenUserFileIsSetAsideAndTheFolderKept)
{
    std::vector<std::string> notices;
    {
        UserManager users(paths());
        users.create_user("Ann");
    }
    // The count promises seven tutorials and the file ends right after it.
    write_file(root / "new" / "0" / "user.dat", stream_file().u32(2).u32(7).str()); // a set cut short
    write_file(root / "new" / "0" / "saved_games" / "autosave.game", "save");
    // The callback holds a reference to the vector, which is therefore declared before the manager
    // and outlives it.
    UserManager users(paths(), [&](const std::string& text) { notices.push_back(text); });
    const auto ann = users.load_user("Ann");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->folder(), "0") << "the profile keeps its folder";
    EXPECT_TRUE(ann->tutorials_shown().empty());
    EXPECT_TRUE(fs::exists(root / "new" / "0" / "saved_games" / "autosave.game"));
    EXPECT_TRUE(fs::exists(root / "new" / "0" / "user.dat.bad"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("user.dat"), std::string::npos) << notices[0];
    EXPECT_EQ(users.list().users.size(), 1u);
}

// A listed profile without a "user.dat" is a normal state, since the file first appears with a
// save. It must not be reported as damage, and a name that isn't listed gives null instead of an
// empty user.
TEST_F(ProfilesTest, AProfileNeverSavedLoadsEmptyWithoutNotice)
{
    int notices = 0;
    UserManager users(paths(), [&](const std::string&) { ++notices; });
    users.create_user("Ann");
    const auto ann = users.load_user("Ann");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->folder(), "0");
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(users.load_user("Nobody"), nullptr);
}

TEST_F(ProfilesTest, HostileListsDeleteNothingOutsideTheProfiles)
{
    fs::create_directories(root / "precious");
    write_file(root / "precious" / "keep.txt", "keep");
    // The shortest whole profile: version 2, no tutorials, no modes, and a medal list of version 0
    // without medals.
    write_file(root / "new" / "5" / "user.dat", stream_file().u32(2).u32(0).u32(0).u32(0).u32(0).str());
    struct Case
    {
        std::string folder;
        bool listed;
    };
    // A folder is accepted as a plain number without sign or leading zero. Deleting removes a
    // whole folder, so a path such as "../precious" must never get as far as the list. The valid
    // "5" comes last because its folder is really deleted.
    const Case cases[] = {{"../precious", false}, {"", false},   {"/tmp", false},
                          {"05", false},          {"-1", false}, {"5", true}};
    for (const Case& c : cases)
    {
        write_file(users_file(), stream_file().u32(9).u32(1).str("Eve").str(c.folder).str());
        UserManager users(paths());
        EXPECT_EQ(users.user_names().count("Eve") == 1, c.listed) << c.folder;
        // Called for the refused entries too: deleting a name that isn't listed has to leave the
        // disk alone.
        users.delete_user("Eve");
        EXPECT_TRUE(fs::exists(root / "precious" / "keep.txt")) << c.folder;
    }
    EXPECT_FALSE(fs::exists(root / "new" / "5")) << "a real profile folder is deleted";
}

TEST_F(ProfilesTest, ListCountsAreCheckedAndABrokenListIsKept)
{
    // Two huge counts with nothing behind them, a count of 2 with one entry, a counter that is
    // negative as a signed number, and a header cut short. A count must not be believed before the
    // entries are really read.
    const std::string cases[] = {
        stream_file().u32(1).u32(0x7FFFFFFF).str(),
        stream_file().u32(1).u32(0xFFFFFFFF).str(),
        stream_file().u32(1).u32(2).str("Ann").str("0").str(),
        stream_file().u32(0xFFFFFFFF).u32(0).str(),
        std::string("tavok::io::Str"),
    };
    for (const std::string& bytes : cases)
    {
        // The copy of the case before would satisfy the check below and would push this one to
        // another name.
        fs::remove(users_file().string() + ".bad");
        write_file(users_file(), bytes);
        UserManager users(paths());
        EXPECT_LE(users.list().users.size(), 1u);
        EXPECT_TRUE(fs::exists(users_file().string() + ".bad"));
        EXPECT_FALSE(fs::exists(users_file()));
    }
}

TEST_F(ProfilesTest, ARefusedListStartsCleanAndTheNextListIsAcceptedAgain)
{
    // The first counter has its top bit set and so is negative when signed. In the second list Bob
    // lacks his folder, and the third ends before its count.
    const std::string cases[] = {
        stream_file().u32(0x95EAC4EB).u32(0).str(),                       // a negative next folder
        stream_file().u32(5).u32(2).str("Ann").str("0").str("Bob").str(), // cut in the second entry
        stream_file().u32(7).str(),
    };
    for (const std::string& bytes : cases)
    {
        // Clears the former case's ".bad" copy as well, so that the notice names "users.id.bad"
        // each time.
        fs::remove_all(root / "new");
        write_file(users_file(), bytes);
        std::vector<std::string> notices;
        {
            UserManager users(paths(), [&](const std::string& text) { notices.push_back(text); });
            EXPECT_TRUE(users.user_names().empty()) << "nothing half read is kept";
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_NE(notices[0].find("kept beside it as \"users.id.bad\""), std::string::npos) << notices[0];
            const auto zed = users.create_user("Zed");
            ASSERT_TRUE(zed);
            // The refused list had its counter at 5 in the second case. Folder 0 shows that
            // nothing of it was taken over, neither the counter nor Ann's entry.
            EXPECT_EQ(zed->folder(), "0");
        }
        UserManager again(paths(), [&](const std::string& text) { notices.push_back(text); });
        EXPECT_EQ(again.user_names(), (std::set<std::string>{"Zed"}));
        EXPECT_EQ(notices.size(), 1u) << "the game reads back the list it wrote";
    }
}

TEST_F(ProfilesTest, EveryDamagedListIsKeptAsideUnderItsOwnName)
{
    // Nothing is cleaned up between the rounds: the second damaged list finds ".bad" taken and has
    // to go to ".bad.1".
    for (const char* suffix : {".bad", ".bad.1"})
    {
        // The suffix goes into the bytes to make the two lists differ, so a copy that was
        // overwritten would show.
        const std::string bytes = stream_file().u32(1).u32(9).str(suffix).str();
        write_file(users_file(), bytes);
        std::string notice;
        UserManager users(paths(), [&](const std::string& text) { notice = text; });
        EXPECT_NE(notice.find("\"users.id" + std::string(suffix) + "\""), std::string::npos) << notice;
        EXPECT_EQ(read_file(users_file().string() + suffix), bytes);
    }
    EXPECT_EQ(read_file(users_file().string() + ".bad"), stream_file().u32(1).u32(9).str(".bad").str());
}

TEST_F(ProfilesTest, ANewProfileNeverTakesAFolderInUse)
{
    // Old players' folders without a list, and a folder of an older version of the game.
    write_file(root / "new" / "0" / "user.dat", "first");
    write_file(root / "new" / "1" / "saved_games" / "autosave.game", "second");
    write_file(root / "old" / "2" / "user.dat", "older");
    write_file(root / "new" / "4", "a file takes its number too");
    UserManager users(paths());
    // Numbers 0 and 1 are taken in the new folder and 2 in the old one, which gives 3. The next
    // profile passes over the plain file 4 and gets 5.
    EXPECT_EQ(users.create_user("New")->folder(), "3");
    EXPECT_EQ(users.create_user("Newer")->folder(), "5");
    users.delete_user("New");
    EXPECT_EQ(read_file(root / "new" / "0" / "user.dat"), "first");
    EXPECT_EQ(read_file(root / "new" / "1" / "saved_games" / "autosave.game"), "second");
    EXPECT_FALSE(fs::exists(root / "new" / "2")) << "the old profile is not copied into a new one";

    // A listed folder above the counter is passed over as well; the profile of folder 1, which
    // the list lacks, is listed again, and the counter goes on above it.
    write_file(users_file(), stream_file().u32(0).u32(1).str("Ann").str("7").str());
    // On disk are now 1, the file 4 and the empty folder 5; the list knows only 7. Adopting folder
    // 1 moves the counter to 2, which the old folder holds, so the new profiles get 3, 6, 8 and 9.
    // The empty folder 5 isn't listed but still blocks its number.
    fs::remove_all(root / "new" / "0");
    UserManager listed(paths());
    EXPECT_EQ(listed.list().users.size(), 2u);
    std::vector<std::string> folders;
    for (const char* name : {"Bob", "Cid", "Dee", "Eve"})
        folders.push_back(listed.create_user(name)->folder());
    EXPECT_EQ(folders, (std::vector<std::string>{"3", "6", "8", "9"}));
}

TEST_F(ProfilesTest, ACounterAtItsTopGoesOnWithAFreeNumberBelow)
{
    // The counter is 2147483646, one below the largest signed 32-bit number. Bob gets that folder,
    // and the list written afterwards must still be accepted.
    write_file(users_file(), stream_file().u32(0x7FFFFFFE).u32(1).str("Ann").str("0").str());
    {
        UserManager users(paths());
        EXPECT_EQ(users.create_user("Bob")->folder(), "2147483646");
    }
    int notices = 0;
    UserManager again(paths(), [&](const std::string&) { ++notices; });
    EXPECT_EQ(notices, 0) << "a list at the top of the counter is the game's own";
    EXPECT_EQ(again.user_names(), (std::set<std::string>{"Ann", "Bob"}));
    // No higher number is left, so the search falls back to the lowest free one: 0 is Ann's, which
    // leaves 1.
    EXPECT_EQ(again.create_user("Cid")->folder(), "1");
    UserManager third(paths());
    EXPECT_EQ(third.user_names().size(), 3u);
}

TEST_F(ProfilesTest, NamesReadFromTheFilesAreCappedAtWhatTheDialogTakes)
{
    std::string accents;
    // Each accented letter takes two bytes in UTF-8, so this is 70 characters in 140 bytes. The
    // cap is 64 characters, here 128 bytes; a cap counted in bytes would leave 32 letters.
    for (int i = 0; i < 70; ++i)
        accents += "\xC3\xA9";
    const std::string huge(100000, 'x');
    write_file(users_file(), stream_file().u32(2).u32(2).str(huge).str("0").str(accents).str("1").str());
    // The last player's name is capped in the same way as the list's. Otherwise it would no longer
    // match the shortened name of its profile.
    write_file(root / "new" / "last_logged_user.dat", stream_file().str(huge).str());
    UserManager users(paths());
    EXPECT_EQ(users.user_names(), (std::set<std::string>{std::string(64, 'x'), accents.substr(0, 128)}));
    EXPECT_EQ(users.last_user(), std::string(64, 'x'));
    EXPECT_TRUE(users.load_user(std::string(64, 'x')));
}

TEST_F(ProfilesTest, LastUserIsStoredAndMissingReadsEmpty)
{
    UserManager users(paths());
    EXPECT_EQ(users.last_user(), "");
    // Storing the name doesn't need a profile called Bob; the file is just a header and one
    // string.
    users.set_last_user("Bob");
    EXPECT_EQ(read_file(root / "new" / "last_logged_user.dat"), stream_file().str("Bob").str());
    UserManager again(paths());
    EXPECT_EQ(again.last_user(), "Bob");
}

TEST_F(ProfilesTest, FilesOnlyInTheOldFolderAreCopiedOnce)
{
    write_file(root / "old" / "users.id", stream_file().u32(1).u32(1).str("Ann").str("0").str());
    UserManager users(paths());
    EXPECT_EQ(users.user_names().count("Ann"), 1u);
    ASSERT_TRUE(fs::exists(users_file()));
    // Bob makes the new list differ from the old one. If the next manager copied the old list
    // again, he would be lost and the count would be 1.
    users.create_user("Bob");
    UserManager again(paths());
    EXPECT_EQ(again.user_names().size(), 2u) << "a later request leaves the new copy alone";
}

} // namespace

namespace
{

// Without a readable list every profile folder on disk is listed again, the last player's name
// going to the profile saved last, so that no player's saves and medals become unreachable.
TEST_F(ProfilesTest, ADamagedOrMissingListIsMadeAnewFromTheProfileFolders)
{
    for (const bool damaged : {true, false})
    {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        fs::remove_all(root / "new");
        {
            UserManager users(paths());
            users.create_user("Ann");
            users.save_user(*users.create_user("Bob"));
            users.set_last_user("Bob");
            users.create_user("Cid"); // never saved: an empty folder, nothing to keep
        }
        // Ann has a saved game but no "user.dat", so her folder counts as a profile and is listed
        // as "Player 1". The game is written after Bob's profile, yet the last player's name still
        // has to go to Bob's folder.
        write_file(root / "new" / "0" / "saved_games" / "adventure" / "autosave.game", "Ann's game");
        if (damaged)
            write_file(users_file(), "tavok::io::Stream\x02\0\0\0garbage");
        else
            fs::remove(users_file());
        std::vector<std::string> notices;
        UserManager users(paths(), [&](const std::string& text) { notices.push_back(text); });
        ASSERT_EQ(users.list().users.size(), 2u);
        EXPECT_EQ(users.list().users[0].folder, "0");
        EXPECT_EQ(users.list().users[1], (tavok::sunvale::UserList::Entry{"Bob", "1"}));
        EXPECT_EQ(users.list().users[0].name, "Player 1");
        EXPECT_EQ(notices.size(), damaged ? 1u : 0u);
        UserManager again(paths());
        EXPECT_EQ(again.list().users, users.list().users) << "the list was written";
        // Cid's empty folder 2 isn't listed, but its number isn't given out again either.
        EXPECT_EQ(users.create_user("Dan")->folder(), "3") << "no folder in use is taken";
    }
}

// A "user.dat" of zeros is no profile: it is told and kept aside, not read as an empty one and
// overwritten at exit.
TEST_F(ProfilesTest, AZeroFilledProfileFileIsToldAndKeptAside)
{
    {
        UserManager users(paths());
        users.create_user("Ann");
    }
    write_file(root / "new" / "0" / "user.dat", std::string(512, '\0'));
    std::vector<std::string> notices;
    UserManager users(paths(), [&](const std::string& text) { notices.push_back(text); });
    // The profile still loads, as an empty user, so the player isn't locked out by the damage.
    ASSERT_TRUE(users.load_user("Ann"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(read_file(root / "new" / "0" / "user.dat.bad"), std::string(512, '\0'));
}

TEST_F(ProfilesTest, TemporaryFilesOfAKilledRunAreClearedAtStartAndThePlayersCopiesKept)
{
    {
        UserManager users(paths());
        users.save_user(*users.create_user("Ann"));
    }
    const std::string left[] = {
        tavok::test::replacement_leftover(users_file().string()),
        tavok::test::replacement_leftover((root / "new" / "0" / "user.dat").string())};
    // Some of these names come close to those of temporary files: six letters and digits after the
    // file's name are not enough to make it a leftover.
    const fs::path kept[] = {root / "new" / "notes.backup",    root / "new" / "0" / "user.dat.bad",
                             root / "new" / "users.id.backup", root / "new" / "adventure_casual.hs.mycopy",
                             root / "new" / "users.id.a1B2c3", root / "new" / "0" / "user.dat.Zz9yX8"};
    for (const auto& path : kept)
        write_file(path, "mine");
    UserManager users(paths());
    for (const auto& path : left)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const auto& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path << " is a copy the player made";
}

TEST_F(ProfilesTest, AProfileFolderTheListLacksIsListedWhateverTheListSays)
{
    const std::string lists[] = {
        stream_file().u32(1).u32(0).str(),                        // no player at all
        stream_file().u32(1).u32(1).str("Ann").str("../0").str(), // a folder that is refused
    };
    for (const std::string& list : lists)
    {
        fs::remove_all(root / "new");
        // A profile without any content is still a whole file, and that is enough for its folder
        // to be listed.
        write_file(root / "new" / "0" / "user.dat", stream_file().u32(2).u32(0).u32(0).u32(0).u32(0).str());
        write_file(users_file(), list);
        UserManager users(paths());
        ASSERT_EQ(users.list().users.size(), 1u) << "no new-player dialog while a profile is on disk";
        EXPECT_EQ(users.list().users[0].folder, "0");
        EXPECT_EQ(users.create_user("Bob")->folder(), "1") << "the adopted folder stays its profile's";
        UserManager again(paths());
        EXPECT_EQ(again.list().users.size(), 2u) << "the list was written";
    }
}

} // namespace
