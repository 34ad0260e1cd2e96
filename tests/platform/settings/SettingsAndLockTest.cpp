/*
 * Exercises a settings store that keeps registry-style keys as files under a root folder, and a
 * lock that one holder at a time can have per name and folder. Each test that touches the disk
 * starts from an emptied folder of its own, so leftovers of an earlier run cannot change its
 * result. Writes stay in the store's memory until a flush or the end of the store. Reading through
 * the same store therefore checks pending values, while a second store on the same root checks
 * what reached the disk.
 */
#include "platform/settings/FileSettingsStore.h"
#include "platform/shell/MessageBox.h"
#include "platform/system/InstanceLock.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using platform::FileSettingsStore;
using platform::SettingValue;
namespace type = platform::setting_type;

// Deleting before creating is what leaves the folder empty after an earlier run. Each caller needs
// a name of its own, since a second call with the same name wipes the first one's files.
fs::path fresh_folder(const std::string& name)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("sunvale_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

SettingValue dword(uint32_t v)
{
    // The lowest byte comes first whatever the machine's own order: 85 becomes 55 00 00 00 in hex.
    // Each cast keeps only the low eight bits of the shifted value.
    return SettingValue{type::Dword, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}

SettingValue text(const std::string& s)
{
    // The bytes hold no terminating zero, so a comparison fails if the store adds one on the way
    // back.
    return SettingValue{type::String, std::vector<uint8_t>(s.begin(), s.end())};
}

TEST(FileSettingsStore, ValuesRoundTripThroughTheFileOfTheirKey)
{
    const fs::path root = fresh_folder("settings_roundtrip");
    const std::string key = "SOFTWARE\\Tavolabs07\\Sunvaletide";
    {
        // No flush is called in this block: the store's end at the closing brace has to save the
        // values for the checks below to find them.
        FileSettingsStore store(root.string());
        EXPECT_TRUE(store.write(key, "MusicVolume", dword(85)));
        EXPECT_TRUE(store.write(key, "PreferredX", dword(0xFFFFFFFFu)));
        // Written raw, the line break would end the entry and the backslash would start an escape;
        // the equals sign and the colon are the format's own separators.
        EXPECT_TRUE(store.write(key, "DemoJumpTime", text("1:30 = half\\time\n")));
        EXPECT_TRUE(store.write(key, "Blob", SettingValue{type::Binary, {0, 0xFF, 0x10}}));
        // Replaces the 85 written above instead of adding a second entry, which is why 50 is
        // expected later under the first spelling.
        EXPECT_TRUE(store.write(key, "musicvolume", dword(50))) << "value names ignore case";
        EXPECT_TRUE(store.write(key + "\\Options", "Level", dword(3)));
    }
    // The leading SOFTWARE is dropped, and each further component becomes a folder in lower case.
    EXPECT_TRUE(fs::exists(root / "tavolabs07" / "sunvaletide" / "settings.reg"));
    EXPECT_TRUE(fs::exists(root / "tavolabs07" / "sunvaletide" / "options" / "settings.reg"));

    // A new store shares no memory with the one that wrote, so its answers come from the files.
    const FileSettingsStore store(root.string());
    EXPECT_EQ(store.read(key, "MusicVolume"), dword(50));
    EXPECT_EQ(store.read(key, "PreferredX"), dword(0xFFFFFFFFu));
    EXPECT_EQ(store.read(key, "DemoJumpTime"), text("1:30 = half\\time\n"));
    EXPECT_EQ(store.read(key, "Blob"), (SettingValue{type::Binary, {0, 0xFF, 0x10}}));
    EXPECT_EQ(store.read(key + "\\Options", "Level"), dword(3));
    EXPECT_EQ(store.read(key, "Level"), std::nullopt) << "a subkey's values stay in the subkey";
    EXPECT_EQ(store.read("SOFTWARE\\Nobody", "MusicVolume"), std::nullopt);
}

TEST(FileSettingsStore, EraseRemovesOnlyThatValue)
{
    const fs::path root = fresh_folder("settings_erase");
    FileSettingsStore store(root.string());
    ASSERT_TRUE(store.write("SOFTWARE\\A\\B", "One", dword(1)));
    ASSERT_TRUE(store.write("SOFTWARE\\A\\B", "Two", dword(2)));
    // The result tells whether a value was there: the first call finds "One" despite the other
    // case, the second finds nothing left.
    EXPECT_TRUE(store.erase("SOFTWARE\\A\\B", "one"));
    EXPECT_FALSE(store.erase("SOFTWARE\\A\\B", "One"));
    EXPECT_EQ(store.read("SOFTWARE\\A\\B", "One"), std::nullopt);
    EXPECT_EQ(store.read("SOFTWARE\\A\\B", "Two"), dword(2));
}

TEST(FileSettingsStore, KeysThatCouldLeaveTheRootAreRefused)
{
    const fs::path root = fresh_folder("settings_keys");
    FileSettingsStore store(root.string());
    // The keys cover a parent step, an empty component in the middle, the host's own separator
    // inside a component, a current-folder step, no component below SOFTWARE, no key at all, and a
    // trailing separator.
    for (const std::string key : {"SOFTWARE\\..\\x", "SOFTWARE\\a\\\\b", "SOFTWARE\\a/b", "SOFTWARE\\.",
                                  "SOFTWARE", "", "SOFTWARE\\a\\"})
    {
        EXPECT_EQ(store.file_for_key(key), "") << key;
        EXPECT_FALSE(store.write(key, "v", dword(1))) << key;
        EXPECT_EQ(store.read(key, "v"), std::nullopt) << key;
    }
    EXPECT_EQ(store.file_for_key("SOFTWARE\\Co\\Prod\\"), "") << "an empty last component is refused";
    // The SOFTWARE prefix is matched without regard to case.
    EXPECT_EQ(store.file_for_key("Software\\Co\\Prod"), (root / "co" / "prod" / "settings.reg").string());
}

TEST(FileSettingsStore, ParseFaultsNameTheFileAndLine)
{
    struct Case
    {
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {"# ok\nA=dword:1\nno equals sign\n", "f.reg: line 3: expected name=kind:value"},
        {"A=dword:4294967296\n", "f.reg: line 1: bad number"},
        {"A=dword:-1\n", "f.reg: line 1: bad number"},
        {"A=word:1\n", "f.reg: line 1: unknown value kind"},
        {"A=1\n", "f.reg: line 1: value without a kind"},
        {"A=sz:bad\\q\n", "f.reg: line 1: bad escape"},
        {"A=sz:cut\\x4\n", "f.reg: line 1: bad escape"},
        {"A=hex(3):abc\n", "f.reg: line 1: odd number"},
        {"A=hex(3):zz\n", "f.reg: line 1: bad hex digit"},
        {"A=hex(x):00\n", "f.reg: line 1: bad value kind"},
        {"=dword:1\n", "f.reg: line 1: bad value name"},
    };
    for (const Case& c : cases)
    {
        try
        {
            // Has to throw; a return is recorded as a failure and the loop goes on to the next
            // case.
            FileSettingsStore::parse(c.text, "f.reg");
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const platform::SettingsFormatError& e)
        {
            // Searching backwards from position 0 can match only at the start, so the message must
            // begin with the fault but may add detail after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.fault, 0), 0u) << e.what();
        }
    }
    // Covers Windows line ends, an empty line that yields no entry, and a last line without a line
    // break. The escape \x3d is the equals sign, so the text comes back as x=y.
    const auto entries = FileSettingsStore::parse("A=dword:7\r\n\r\nB=sz:x\\x3dy", "f.reg");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].second, text("x=y"));
}

TEST(FileSettingsStore, BrokenFileIsRenamedAsideAndTheKeyStartsEmpty)
{
    const fs::path root = fresh_folder("settings_broken");
    const fs::path file = root / "co" / "prod" / "settings.reg";
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the store is made.
    std::ofstream(file) << "MusicVolume=dword:85\ngarbage\n";
    FileSettingsStore store(root.string());
    EXPECT_EQ(store.read("SOFTWARE\\Co\\Prod", "MusicVolume"), std::nullopt);
    EXPECT_NE(store.last_error().find(file.string() + ": line 2"), std::string::npos) << store.last_error();
    EXPECT_TRUE(fs::exists(file.string() + ".bad"));
    EXPECT_TRUE(store.write("SOFTWARE\\Co\\Prod", "MusicVolume", dword(10)));
    EXPECT_EQ(store.read("SOFTWARE\\Co\\Prod", "MusicVolume"), dword(10));
}

TEST(FileSettingsStore, NamesThatLookLikeCommentsOrSeparatorsReadBack)
{
    const fs::path root = fresh_folder("settings_names");
    const std::string key = "SOFTWARE\\Co\\Prod";
    // Unescaped, a leading # would make the line a comment and an inner equals sign would end the
    // name too early.
    const std::string names[] = {"#hash", "a=b", "# spaced", "x#y"};
    {
        FileSettingsStore store(root.string());
        for (uint32_t i = 0; i < std::size(names); ++i)
            ASSERT_TRUE(store.write(key, names[i], dword(i + 1))) << names[i];
    }
    const FileSettingsStore store(root.string());
    for (uint32_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(store.read(key, names[i]), dword(i + 1)) << names[i];
    // A rejected line would have left a message here.
    EXPECT_TRUE(store.last_error().empty()) << store.last_error();
}

TEST(FileSettingsStore, ABatchOfWritesReachesTheDiskOnceAtTheFlush)
{
    const fs::path root = fresh_folder("settings_batch");
    const fs::path file = root / "co" / "prod" / "settings.reg";
    const std::string key = "SOFTWARE\\Co\\Prod";
    FileSettingsStore store(root.string());
    for (uint32_t i = 0; i < 9; ++i)
        ASSERT_TRUE(store.write(key, "Value" + std::to_string(i), dword(i)));
    EXPECT_FALSE(fs::exists(file)) << "nothing written before the batch ends";
    EXPECT_EQ(store.read(key, "Value8"), dword(8)) << "the store reads its own pending writes";
    ASSERT_TRUE(store.flush());
    ASSERT_TRUE(fs::exists(file));
    const auto first_write = fs::last_write_time(file);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    // The same values again, as the second exit write does: the file stays as it is.
    for (uint32_t i = 0; i < 9; ++i)
        store.write(key, "value" + std::to_string(i), dword(i));
    // Names differing only in case with equal values count as no change, so the flush succeeds
    // with nothing to write.
    ASSERT_TRUE(store.flush());
    struct stat after
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // Replacing the file by a rename would give a new inode, and rewriting it in place a new time,
    // so both are compared.
    EXPECT_EQ(before.st_ino, after.st_ino) << "an unchanged batch is not written again";
    EXPECT_EQ(fs::last_write_time(file), first_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator{}), 1)
        << "no temporary file is left behind";
}

TEST(FileSettingsStore, TwoCopiesSavingTogetherKeepEachOthersValues)
{
    const fs::path root = fresh_folder("settings_copies");
    const std::string key = "SOFTWARE\\Co\\Prod";
    FileSettingsStore first(root.string());
    // Both stores exist before either saves. The second flush must merge its own change into the
    // file as it then is; writing out only what it knew would lose MusicVolume.
    FileSettingsStore second(root.string());
    first.write(key, "MusicVolume", dword(40));
    second.write(key, "SfxVolume", dword(60));
    ASSERT_TRUE(first.flush());
    ASSERT_TRUE(second.flush());
    const FileSettingsStore reader(root.string());
    EXPECT_EQ(reader.read(key, "MusicVolume"), dword(40));
    EXPECT_EQ(reader.read(key, "SfxVolume"), dword(60));
}

TEST(FileSettingsStore, AFailedSaveSaysWhichFileAndWhy)
{
    const fs::path root = fresh_folder("settings_failed_save");
    // A file where the key's folder should be.
    std::ofstream(root / "co") << "in the way";
    FileSettingsStore store(root.string());
    // Succeeds because the value is only held in memory; the blocked folder shows at the flush.
    EXPECT_TRUE(store.write("SOFTWARE\\Co\\Prod", "MusicVolume", dword(1)));
    EXPECT_FALSE(store.flush());
    EXPECT_NE(
        store.failure().find("\"" + (root / "co" / "prod" / "settings.reg").string() + "\": cannot write"),
        std::string::npos)
        << store.failure();
    // The failed flush leaves nothing pending, so this one has no work and reports success.
    EXPECT_TRUE(store.flush()) << "the failed changes are not tried again and again";
}

// A home whose folder's name holds 40 line breaks: the box still shows the file and the fault,
// the breaks written as escapes.
TEST(FileSettingsStore, AFailedSaveUnderAHomeWithLineBreaksShowsTheFileAndTheFaultInABox)
{
    const fs::path root =
        fresh_folder("settings_failed_save_breaks") / ("home" + std::string(40, '\n') + "end");
    fs::create_directories(root);
    std::ofstream(root / "co") << "in the way";
    FileSettingsStore store(root.string());
    EXPECT_TRUE(store.write("SOFTWARE\\Co\\Prod", "MusicVolume", dword(1)));
    EXPECT_FALSE(store.flush());
    // Forty raw line breaks would by themselves overrun the 18 lines and push the fault out of the
    // text.
    const std::string shown = platform::fit_message_text("Settings not saved: " + store.failure(), 60, 18);
    for (const char* part : {"/co/prod/settings.reg\"", "cannot write the settings (", "end/", "\\n"})
        EXPECT_NE(shown.find(part), std::string::npos) << part << " in:\n" << shown;
}

TEST(FileSettingsStore, ABrokenFileThatCannotBeRenamedAsideIsSaidSo)
{
    // A root so deep that the file's path has no room left for ".bad": no name aside can be made.
    const std::string tail = "/co/prod/settings.reg";
    // Linux limits a path to 4096 bytes with its terminating zero, so 4095 characters. The file's
    // path of 4093 fits, but four more for ".bad" make 4097.
    const size_t root_length = 4093 - tail.size();
    std::string root = fresh_folder("settings_broken_stuck").string();
    // Each round adds 201 characters, with folder names kept below the usual limit of 255. The
    // loop stops while at least two characters are still to fill, enough for a slash and a name of
    // one letter.
    while (root.size() + 202 < root_length)
        root += "/" + std::string(200, 'd');
    // The last folder takes up exactly the rest, which brings the root to root_length.
    root += "/" + std::string(root_length - root.size() - 1, 'd');
    const fs::path file = root + tail;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "garbage\n";
    FileSettingsStore store(root);
    EXPECT_EQ(store.read("SOFTWARE\\Co\\Prod", "MusicVolume"), std::nullopt);
    EXPECT_NE(store.last_error().find("could not be renamed aside"), std::string::npos) << store.last_error();
    // The message must not claim a rename that did not happen.
    EXPECT_EQ(store.last_error().find("renamed to"), std::string::npos) << store.last_error();
}

TEST(InstanceLock, SecondHolderIsRefusedAndCanWakeTheFirst)
{
    const fs::path dir = fresh_folder("lock");
    // The file name is the lock's name in lower case without the space and the slash; the two dots
    // stay and ".lock" follows, hence three dots in a row.
    platform::InstanceLock first("Game Mutex/..", dir.string());
    ASSERT_TRUE(first.acquired());
    EXPECT_EQ(first.path(), (dir / "gamemutex...lock").string()) << "the name cannot leave the folder";
    EXPECT_FALSE(first.take_notification());
    {
        // Both locks live in one process, so a lock owned by the process, as POSIX record locks
        // are, would not by itself refuse this one.
        platform::InstanceLock second("Game Mutex/..", dir.string());
        EXPECT_FALSE(second.acquired());
        EXPECT_TRUE(second.notify_owner());
        EXPECT_FALSE(second.take_notification()) << "only the holder takes notifications";
    }
    // The notification outlasts its sender, which is gone by now.
    EXPECT_TRUE(first.take_notification());
    EXPECT_FALSE(first.take_notification()) << "one notification is taken once";
    platform::InstanceLock other("OtherMutex", dir.string());
    EXPECT_TRUE(other.acquired());
}

TEST(InstanceLock, ReleasedWhenTheHolderGoes)
{
    const fs::path dir = fresh_folder("lock_release");
    {
        platform::InstanceLock first("GameMutex", dir.string());
        ASSERT_TRUE(first.acquired());
    }
    // A lock file that may remain in the folder must not count as a holder.
    platform::InstanceLock again("GameMutex", dir.string());
    EXPECT_TRUE(again.acquired());
}

} // namespace
