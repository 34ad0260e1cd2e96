#include "sunvale/saves/SavedGames.h"

#include "SaveFixture.h"
#include "sunvale/items/InventoryItem.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using namespace savetest;

// An item whose class has no saved name: a game holding it cannot be written.
class Unsaveable : public InventoryItem
{
public:
    int buy_price() const override { return 0; }
    int sell_price() const override { return 0; }
    const char* name() const override { return "mystery"; }
    const char* kind() const override { return "mystery"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override { return nullptr; }
    std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<Unsaveable>(); }
};

class Store : public SaveFixture
{
protected:
    Store() : store(profile.string(), [this](const std::string& text) { told.push_back(text); }) {}

    // A played game saved as the autosave; its bytes.
    std::string saved_autosave()
    {
        store.new_game("adventure");
        play(*store.game());
        EXPECT_TRUE(store.save_autosave());
        return read_file(autosave());
    }
    fs::path autosave() const { return store.autosave_path("adventure"); }

    const fs::path profile = root / "0";
    std::vector<std::string> told;
    SavedGames store;
};

TEST_F(Store, AMissingAutosaveGivesNoGameAndNoComplaint)
{
    EXPECT_FALSE(store.autosave_exists("adventure"));
    EXPECT_FALSE(store.load_autosave("adventure"));
    EXPECT_FALSE(store.has_game());
    EXPECT_EQ(store.name(), "");
    EXPECT_TRUE(told.empty());
}

TEST_F(Store, TheAutosaveLiesInTheModesFolderAndLoadsBack)
{
    const std::string bytes = saved_autosave();
    EXPECT_EQ(autosave(), profile / "saved_games" / "adventure" / "autosave.game");
    EXPECT_TRUE(store.autosave_exists("adventure"));
    EXPECT_EQ(bytes.substr(0, 17), "tavok::io::Stream");

    ASSERT_TRUE(store.load_autosave("adventure"));
    EXPECT_EQ(store.name(), "adventure");
    EXPECT_EQ(store.game()->day(), 2);
    EXPECT_EQ(store.game()->crystals(), 7);
    ASSERT_TRUE(store.save_autosave());
    EXPECT_EQ(read_file(autosave()), bytes);
    const auto leftovers =
        std::distance(fs::directory_iterator(autosave().parent_path()), fs::directory_iterator());
    EXPECT_EQ(leftovers, 1) << "no temporary file stays behind";

    store.close();
    EXPECT_FALSE(store.has_game());
    EXPECT_FALSE(store.save_autosave()) << "nothing to save";
}

// Each damage: the load reports no game, the player is told which file and why, the file is
// kept aside whole, and the player's other saves and profile stay as they were.
TEST_F(Store, ABadSaveIsToldAndSetAsideNeverDeleted)
{
    const std::string good = saved_autosave();
    store.slots();
    ASSERT_TRUE(store.save_slot(0));
    write_file(profile / "user.dat", "the profile");
    const std::string slot = read_file(store.slot_path("adventure", 0));

    const auto replace = [&good](const std::string& from, const std::string& to)
    {
        std::string bytes = good;
        const auto at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
    };
    const auto flipped = [&good](std::size_t at)
    {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        return bytes;
    };
    // The opened locations' count: the set after the skill points holds "location_1" first.
    const std::string opened = std::string("\x02\0\0\0\x0A\0\0\0location_1", 18);
    // The day, the experience, the level and the skill points stand before it.
    const auto with_day = [&](const std::string& day)
    { return std::string(good).replace(good.find(opened) - 16, 4, day); };
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 21)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"last byte gone", good.substr(0, good.size() - 1)},
        {"flipped in the header", flipped(3)},
        {"flipped in the holder's type name", flipped(good.find("GameHolder"))},
        {"a count of 2^31", replace(opened, std::string("\0\0\0\x80\x0A\0\0\0location_1", 18))},
        {"an unknown type name", replace("class tavok::sunvale::Weapon", "class tavok::sunvale::Wizard")},
        {"a day that cannot go on", with_day("\xff\xff\xff\x7f")},
        {"a day before the first", with_day("\xff\xff\xff\xff")},
        {"a record version of 99", std::string(good).replace(21, 4, std::string("\x63\0\0\0", 4))},
        {"bytes after its end", good + "more"},
        {"a name with ..", replace("location_5", "../../../x")},
        {"a long buffer record of 64 bytes",
         replace(std::string("long\x04\0\0\0", 8), std::string("long\x40\0\0\0", 8))},
    };
    Game* running = store.game();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        write_file(autosave(), c.bytes);
        told.clear();
        EXPECT_FALSE(store.load_autosave("adventure"));
        EXPECT_EQ(store.game(), running) << "the game in progress stays";
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(autosave().string()), std::string::npos) << told[0];
        EXPECT_FALSE(fs::exists(autosave()));
        EXPECT_EQ(read_file(autosave().string() + ".bad"), c.bytes);
        fs::remove(autosave().string() + ".bad");
        EXPECT_EQ(read_file(store.slot_path("adventure", 0)), slot);
        EXPECT_EQ(read_file(profile / "user.dat"), "the profile");
    }
}

// Bytes of a real save flipped in turn: the load either gives a whole game or is told, never a
// crash or a half-read game. A stream fault sets the file aside; a fault that might be the game
// data's (a name the data lacks) leaves it as it was.
TEST_F(Store, EveryFlippedByteGivesAGameOrAToldSetAside)
{
    const std::string good = saved_autosave();
    int refused = 0;
    // Every third byte keeps the test short; the fuzz harness goes further.
    for (std::size_t at = 0; at < good.size(); at += 3)
    {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x81);
        write_file(autosave(), bytes);
        told.clear();
        if (store.load_autosave("adventure"))
        {
            EXPECT_TRUE(told.empty()) << at;
            EXPECT_TRUE(store.save_autosave()) << at << ": a game read is a game that saves";
            continue;
        }
        ++refused;
        ASSERT_EQ(told.size(), 1u) << at;
        const bool aside = fs::exists(autosave().string() + ".bad");
        EXPECT_EQ(read_file(aside ? autosave().string() + ".bad" : autosave().string()), bytes)
            << at << ": " << told[0];
        EXPECT_NE(told[0].find(aside ? "kept beside it as" : "kept as it is"), std::string::npos) << told[0];
        fs::remove(autosave().string() + ".bad");
    }
    EXPECT_GT(refused, 0);
}

TEST_F(Store, AFailedWriteKeepsTheLastGoodSaveAndTheRunningGame)
{
    const std::string good = saved_autosave();
    Game* running = store.game();
    store.game()->inventory().add_item(std::make_shared<Unsaveable>());
    EXPECT_FALSE(store.save_autosave());
    EXPECT_EQ(read_file(autosave()), good);
    EXPECT_EQ(store.game(), running);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(autosave().string()), std::string::npos) << told[0];
    EXPECT_FALSE(store.save_slot(1));
    EXPECT_FALSE(fs::exists(store.slot_path("adventure", 1))) << "no half-written slot either";
}

TEST_F(Store, DiscardingTheAutosaveKeepsItAside)
{
    const std::string good = saved_autosave();
    store.discard_autosave();
    EXPECT_FALSE(store.has_game());
    EXPECT_FALSE(store.autosave_exists("adventure"));
    EXPECT_EQ(read_file(autosave().string() + ".bad"), good);
}

TEST_F(Store, AModeThatIsNoPlainNameNeverReachesAPath)
{
    store.new_game("../adventure");
    EXPECT_FALSE(store.has_game());
    EXPECT_FALSE(store.load_autosave("/tmp"));
    EXPECT_FALSE(store.autosave_exists(".."));
}

} // namespace
} // namespace tavok::sunvale
