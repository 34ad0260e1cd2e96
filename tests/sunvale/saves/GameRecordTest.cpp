/*
 * Checks the binary record of a game: writing gives exactly the expected bytes, reading brings the
 * fields back, and the stored records of versions 0 to 8 still load. The fixture's write() leaves
 * a record file under the test's root and returns its bytes, while read() fills a fresh game from
 * a file, so a test can write, read the same file and compare. The golden files are tied to what
 * play() does to a game: if that changes, the comparisons with them fail.
 */
#include "SaveFixture.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/quests/QuestsInfo.h"
#include "tavok/io/Failure.h"
#include "tavok/io/IFStream.h"
#include "tavok/io/OFStream.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using namespace savetest;

class GameRecord : public SaveFixture
{
protected:
    // Reads the record file into a game made for it.
    std::unique_ptr<Game> read(const std::string& path)
    {
        // No name is given here; it comes out of the record, as the first test checks with
        // "adventure".
        auto game = std::make_unique<Game>(*skills);
        io::IFStream in(path);
        Game::read(in, *game);
        return game;
    }

    std::string write(const Game& game, const std::string& name)
    {
        const std::string path = (root / name).string();
        io::OFStream out(path);
        Game::write(out, game);
        // The stream is closed before the file is read back, since bytes still in a buffer would
        // be missing from the result.
        out.close();
        return read_file(path);
    }

    static std::string golden(int version)
    {
        return std::string(SUNVALE_TEST_DATA_DIR) + "/game/game_v" + std::to_string(version) + ".bin";
    }
};

TEST_F(GameRecord, WritesTheCurrentRecordAndReadsItBackFieldByField)
{
    Game game("adventure", *skills);
    play(game);
    const std::string bytes = write(game, "first.game");
    // Pins the format byte by byte: a field added, moved or resized fails here even when writing
    // and reading still agree with each other.
    EXPECT_EQ(bytes, read_file(golden(8)));

    const std::unique_ptr<Game> loaded = read((root / "first.game").string());
    EXPECT_EQ(loaded->name(), "adventure");
    EXPECT_EQ(loaded->gold(), game.gold());
    EXPECT_EQ(loaded->gold_earned(), game.gold_earned());
    EXPECT_EQ(loaded->crystals(), 7);
    EXPECT_EQ(loaded->crystals_earned(), 7);
    EXPECT_EQ(loaded->day(), 2);
    EXPECT_EQ(loaded->experience(), game.experience());
    EXPECT_EQ(loaded->level(), game.level());
    EXPECT_EQ(loaded->skill_points(), game.skill_points());
    EXPECT_EQ(loaded->difficult(), hardcore);
    EXPECT_EQ(loaded->exp_levels().thresholds(), game.exp_levels().thresholds()) << "rebuilt for hardcore";
    EXPECT_EQ(loaded->opened_locations(), game.opened_locations());
    EXPECT_EQ(loaded->global_map_exits(), game.global_map_exits());
    EXPECT_EQ(loaded->quest_items_left(), game.quest_items_left());
    EXPECT_EQ(loaded->quest_items_total(), game.quest_items_total());
    EXPECT_EQ(loaded->marks(), game.marks());
    EXPECT_EQ(loaded->gained_medals(), game.gained_medals());
    EXPECT_EQ(loaded->quest_filter(), "main");
    EXPECT_TRUE(loaded->intro_shown());
    EXPECT_EQ(loaded->location(), "location_5");
    EXPECT_TRUE(loaded->location_state().on_farm);
    EXPECT_EQ(loaded->hints().queues(), game.hints().queues());
    EXPECT_EQ(loaded->hints().positions(), game.hints().positions());
    ASSERT_NE(loaded->weapon(), nullptr);
    EXPECT_STREQ(loaded->weapon()->name(), "simple_sword");
    EXPECT_EQ(loaded->inventory().count(loaded->weapon().get()), 1) << "the weapon held is the one kept";
    ASSERT_NE(loaded->holder(), nullptr);
    // The holder has to point at the loaded game itself, not at the one that was saved.
    EXPECT_EQ(loaded->holder()->game(), loaded.get());
    EXPECT_TRUE(loaded->item_creator().has("simple_sword")) << "the catalogue is rebuilt";
    EXPECT_TRUE(loaded->item_creator().has("old_key")) << "a wanted quest item gets a prototype";

    // A second write also covers stored fields that have no comparison of their own above.
    EXPECT_EQ(write(*loaded, "again.game"), bytes) << "saving a loaded game gives the same bytes";
}

// The quest log goes with the game: a quest taken is in the log after a load.
TEST_F(GameRecord, TheQuestLogComesBackWithTheGame)
{
    Game game("adventure", *skills);
    play(game);
    game.quests_info().add_quest("location_1/first_harvest", "mayor", "root/quests/title", "first_harvest",
                                 "location_1", "main");
    game.quests_info().add_task_count("location_1/first_harvest", "p_romashka_1", 10);
    const std::string bytes = write(game, "quests.game");

    const std::unique_ptr<Game> loaded = read((root / "quests.game").string());
    // The size is asserted first, because at() below throws when the key is missing.
    ASSERT_EQ(loaded->quests_info().entries().size(), 1u);
    const QuestsInfo::Entry& entry = loaded->quests_info().entries().at("location_1/first_harvest");
    EXPECT_EQ(entry.person, "mayor");
    ASSERT_EQ(entry.tasks.size(), 1u);
    EXPECT_EQ(entry.tasks[0].count, 10);
    // A log that was just loaded counts as changed, though nothing was added to it after the load.
    EXPECT_TRUE(loaded->quests_info().is_changed());
    EXPECT_EQ(write(*loaded, "quests_again.game"), bytes);
}

// What each older record gives: the fields it lacks take their defaults.
TEST_F(GameRecord, ReadsTheGoldenRecordOfEveryVersion)
{
    Game played("adventure", *skills);
    play(played);
    // Each threshold below is the first version whose record holds the field. A version 4 record,
    // for example, gives the earned gold, the item total, hardcore and the medals, but an empty
    // location, no crystals and an empty quest filter. A new version needs its own golden file, a
    // higher bound here and a new number in the first test.
    for (int version = 0; version <= 8; ++version)
    {
        SCOPED_TRACE("version " + std::to_string(version));
        const std::unique_ptr<Game> game = read(golden(version));
        EXPECT_EQ(game->gold(), played.gold());
        // Version 0 has no earned gold, so the gold in hand stands in for it rather than zero.
        EXPECT_EQ(game->gold_earned(), version >= 1 ? played.gold_earned() : played.gold());
        EXPECT_EQ(game->day(), 2);
        EXPECT_EQ(game->experience(), played.experience());
        EXPECT_EQ(game->quest_items_left().at("old_key"), 2);
        // Before version 2 the total reads 0 although two keys are still left to find, so the
        // total can be smaller than what is left.
        EXPECT_EQ(game->quest_item_total("old_key"), version >= 2 ? 2 : 0);
        EXPECT_EQ(game->difficult(), version >= 3 ? hardcore : casual);
        // The mark has to agree with the difficulty, also where casual is only the default, and
        // the mark of the other difficulty must be absent.
        EXPECT_TRUE(game->has_mark(version >= 3 ? "hardcore" : "casual"));
        EXPECT_FALSE(game->has_mark(version >= 3 ? "casual" : "hardcore"));
        EXPECT_TRUE(game->has_mark("end_day1"));
        EXPECT_EQ(game->has_gained_medals(), version >= 4);
        // Older records keep the location after the towns, where it is dropped.
        EXPECT_EQ(game->location(), version >= 5 ? "location_5" : "");
        EXPECT_EQ(game->location_state().on_farm, version >= 5);
        EXPECT_EQ(game->crystals(), version >= 7 ? 7 : 0);
        EXPECT_EQ(game->quest_filter(), version >= 8 ? "main" : "");
        EXPECT_TRUE(game->intro_shown());
        ASSERT_NE(game->weapon(), nullptr);
        EXPECT_STREQ(game->weapon()->name(), "simple_sword");
    }
}

TEST_F(GameRecord, TheDifficultyMarkComesWithTheDifficultyEvenWhenNotStored)
{
    Game game("adventure", *skills);
    game.set_difficult(hardcore);
    // The mark is removed after the difficulty is set, so the record holds hardcore without its
    // mark, and the mark found after reading can only come from the difficulty.
    game.remove_mark("hardcore");
    write(game, "unmarked.game");
    EXPECT_TRUE(read((root / "unmarked.game").string())->has_mark("hardcore"));
}

} // namespace
} // namespace tavok::sunvale
