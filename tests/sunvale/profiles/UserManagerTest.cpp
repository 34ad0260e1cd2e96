#include "sunvale/profiles/UserManager.h"

#include "sunvale/profiles/User.h"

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

// The byte image of an object stream file: header, then the fields.
class Bytes
{
public:
    Bytes() : text_("tavok::io::Stream") { u32(2); }
    Bytes& u32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            text_ += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& str(const std::string& value)
    {
        u32(static_cast<uint32_t>(value.size()));
        text_ += value;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class ProfilesTest : public testing::Test
{
protected:
    ProfilesTest()
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(testing::TempDir()) / ("sunvale_profiles_" + std::string(test->name()));
        fs::remove_all(root);
        fs::create_directories(root);
    }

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
    EXPECT_EQ(read_file(users_file()), Bytes().u32(1).u32(1).str("Ann").str("0").text());
    EXPECT_FALSE(fs::exists(root / "new" / "0" / "user.dat")) << "written by the first save only";
}

TEST_F(ProfilesTest, UserFileRoundTripsAndHasTheVersionTwoLayout)
{
    UserManager users(paths());
    auto ann = users.create_user("Ann");
    ann->mark_tutorial_shown("first_no_water");
    ann->mark_tutorial_shown("can_buy_water");
    ann->add_played_mode("adventure");
    ASSERT_TRUE(users.save_user(*ann));
    EXPECT_EQ(read_file(root / "new" / "0" / "user.dat"), Bytes()
                                                              .u32(2)
                                                              .u32(2)
                                                              .str("can_buy_water")
                                                              .str("first_no_water")
                                                              .u32(1)
                                                              .str("adventure")
                                                              .u32(0)
                                                              .u32(0)
                                                              .text());

    UserManager again(paths());
    const auto loaded = again.load_user("Ann");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->tutorial_shown("first_no_water"));
    EXPECT_FALSE(loaded->tutorial_shown("quest_button_tt"));
    EXPECT_FALSE(loaded->is_new_mode("adventure"));
    EXPECT_EQ(loaded->folder(), "0");
    EXPECT_EQ(again.load_user("ann"), nullptr) << "names are compared exactly";
}

TEST_F(ProfilesTest, OlderUserFileVersionsEndEarlier)
{
    struct Case
    {
        std::string bytes;
        bool has_mode;
    };
    const Case cases[] = {
        {Bytes().u32(0).u32(1).str("a").text(), false},
        {Bytes().u32(1).u32(1).str("a").u32(1).str("adventure").text(), true},
    };
    for (const Case& c : cases)
    {
        write_file(users_file(), Bytes().u32(1).u32(1).str("Ann").str("0").text());
        write_file(root / "new" / "0" / "user.dat", c.bytes);
        UserManager users(paths());
        const auto ann = users.load_user("Ann");
        ASSERT_TRUE(ann);
        EXPECT_TRUE(ann->tutorial_shown("a"));
        EXPECT_EQ(!ann->is_new_mode("adventure"), c.has_mode);
        EXPECT_FALSE(fs::exists(root / "new" / "0" / "user.dat.bad"));
    }
}

TEST_F(ProfilesTest, DeletingTheFirstMovesTheLastIntoItsPlace)
{
    UserManager users(paths());
    for (const char* name : {"Ann", "Bob", "Cid"})
        users.create_user(name);
    write_file(root / "new" / "0" / "saved_games" / "slot_0.game", "x");
    users.delete_user("Ann");
    EXPECT_FALSE(fs::exists(root / "new" / "0"));
    EXPECT_TRUE(fs::exists(root / "new" / "1"));
    EXPECT_EQ(read_file(users_file()), Bytes().u32(3).u32(2).str("Cid").str("2").str("Bob").str("1").text());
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
    write_file(root / "new" / "0" / "user.dat", Bytes().u32(2).u32(7).text()); // a set cut short
    write_file(root / "new" / "0" / "saved_games" / "autosave.game", "save");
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
    write_file(root / "new" / "5" / "user.dat", Bytes().u32(2).u32(0).u32(0).u32(0).u32(0).text());
    struct Case
    {
        std::string folder;
        bool listed;
    };
    const Case cases[] = {{"../precious", false}, {"", false},   {"/tmp", false},
                          {"05", false},          {"-1", false}, {"5", true}};
    for (const Case& c : cases)
    {
        write_file(users_file(), Bytes().u32(9).u32(1).str("Eve").str(c.folder).text());
        UserManager users(paths());
        EXPECT_EQ(users.user_names().count("Eve") == 1, c.listed) << c.folder;
        users.delete_user("Eve");
        EXPECT_TRUE(fs::exists(root / "precious" / "keep.txt")) << c.folder;
    }
    EXPECT_FALSE(fs::exists(root / "new" / "5")) << "a real profile folder is deleted";
}

TEST_F(ProfilesTest, ListCountsAreCheckedAndABrokenListIsKept)
{
    const std::string cases[] = {
        Bytes().u32(1).u32(0x7FFFFFFF).text(),
        Bytes().u32(1).u32(0xFFFFFFFF).text(),
        Bytes().u32(1).u32(2).str("Ann").str("0").text(),
        Bytes().u32(0xFFFFFFFF).u32(0).text(),
        std::string("tavok::io::Str"),
    };
    for (const std::string& bytes : cases)
    {
        fs::remove(users_file().string() + ".bad");
        write_file(users_file(), bytes);
        UserManager users(paths());
        EXPECT_LE(users.list().users.size(), 1u);
        EXPECT_TRUE(fs::exists(users_file().string() + ".bad"));
        EXPECT_FALSE(fs::exists(users_file()));
    }
}

TEST_F(ProfilesTest, LastUserIsStoredAndMissingReadsEmpty)
{
    UserManager users(paths());
    EXPECT_EQ(users.last_user(), "");
    users.set_last_user("Bob");
    EXPECT_EQ(read_file(root / "new" / "last_logged_user.dat"), Bytes().str("Bob").text());
    UserManager again(paths());
    EXPECT_EQ(again.last_user(), "Bob");
}

TEST_F(ProfilesTest, FilesOnlyInTheOldFolderAreCopiedOnce)
{
    write_file(root / "old" / "users.id", Bytes().u32(1).u32(1).str("Ann").str("0").text());
    UserManager users(paths());
    EXPECT_EQ(users.user_names().count("Ann"), 1u);
    ASSERT_TRUE(fs::exists(users_file()));
    users.create_user("Bob");
    UserManager again(paths());
    EXPECT_EQ(again.user_names().size(), 2u) << "a later request leaves the new copy alone";
}

} // namespace
