/*
 * Checks the medals themselves: their kinds, levels, counters, stored records and description
 * texts. The lists are filled by create_missing_medals, which adds the kinds a profile lacks.
 * Records are compared with bytes put together by hand, then read back into new medals. Damaged
 * input is tried as well: a level out of range, a stream cut short and a list holding objects of
 * another class.
 */
#include "sunvale/medals/Medal.h"

#include "../../lumo/support/GlobalSkinFixture.h"
#include "../game/RecordBytes.h"
#include "lumo/skin/Skin.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/medals/MedalKinds.h"
#include "tavok/io/Failure.h"
#include "tavok/io/StreamFunctions.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace tavok::sunvale
{
namespace
{

TEST(Medals, AProfileGetsElevenKindsInOrderAndKeepsTheOnesItHas)
{
    struct Kind
    {
        const char* key;
        // type_info cannot be copied, so the row holds a reference; the objects typeid refers to
        // last as long as the program.
        const std::type_info& type;
        int max_level;
    };
    // The order of the rows matters: medal_keys() and a newly filled list must both match it index
    // by index.
    const Kind kinds[] = {
        {"fast_reaction", typeid(FastReactionMedal), 3},
        {"dont_hit_vegetation", typeid(DontHitVegetationMedal), 3},
        {"target_clicks", typeid(TargetClicksMedal), 1},
        {"game_complete", typeid(GameCompleteMedal), 3},
        {"dont_die_vegetation", typeid(DontDieVegetationMedal), 3},
        {"bug_kill", typeid(BugKillMedal), 3},
        {"game_win", typeid(GameWinMedal), 1},
        {"bouqet_medal", typeid(BouqetMedal), 3},
        {"trade_medal", typeid(TradeMedal), 3},
        {"gather_product", typeid(GatherProductMedal), 3},
        {"dragon_medal", typeid(DragonMedal), 3},
    };
    Medals medals;
    create_missing_medals(medals);
    ASSERT_EQ(medals.size(), std::size(kinds));
    ASSERT_EQ(medal_keys().size(), std::size(kinds));
    for (size_t i = 0; i < medals.size(); ++i)
    {
        const Medal& medal = *medals[i];
        EXPECT_EQ(medal.name(), kinds[i].key);
        EXPECT_EQ(medal_keys()[i], kinds[i].key);
        EXPECT_EQ(typeid(medal), kinds[i].type) << kinds[i].key;
        EXPECT_EQ(medal.max_level(), kinds[i].max_level) << kinds[i].key;
        EXPECT_EQ(medal.level(), 0u);
        EXPECT_TRUE(medal.raised()) << "a new medal counts as raised";
    }

    Medals kept = {std::make_shared<BugKillMedal>()};
    kept[0]->raise_level();
    // The ten missing kinds go behind the medal already there, which keeps its place and its
    // level. So fast_reaction, first in a new list, is second here.
    create_missing_medals(kept);
    ASSERT_EQ(kept.size(), 11u);
    EXPECT_EQ(kept[0]->level(), 1u);
    EXPECT_EQ(kept[1]->name(), "fast_reaction");
    EXPECT_EQ(find_medal(kept, "nothing"), nullptr);
    remove_medal(kept, "bug_kill");
    EXPECT_EQ(find_medal(kept, "bug_kill"), nullptr);
    EXPECT_EQ(kept.size(), 10u);
}

// A key queued twice must not carry a medal past its last level.
TEST(Medals, LevelsStopAtTheLast)
{
    GameWinMedal win;
    // A new medal already counts as raised, so the flag is cleared first to show that raise_level
    // sets it.
    win.clear_raised();
    EXPECT_TRUE(win.raise_level());
    EXPECT_TRUE(win.raised());
    win.clear_raised();
    EXPECT_FALSE(win.can_rise());
    // A refused raise must change neither the level nor the flag; this medal has a single level.
    EXPECT_FALSE(win.raise_level());
    EXPECT_EQ(win.level(), 1u);
    EXPECT_FALSE(win.raised());
}

TEST(Medals, CountersOfTheKinds)
{
    TradeMedal trade;
    trade.add(25);
    trade.add(6);
    EXPECT_EQ(trade.count(), 31);
    trade.clear();
    EXPECT_EQ(trade.count(), 0);

    TargetClicksMedal clicks;
    clicks.add();
    clicks.add();
    EXPECT_EQ(clicks.count(), 2);
    // Failing drops the two hits counted so far and blocks further ones until clear().
    clicks.fail();
    clicks.add();
    EXPECT_EQ(clicks.count(), 0) << "a failed day ignores hits";
    EXPECT_TRUE(clicks.is_failed());
    clicks.clear();
    clicks.add();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(clicks.is_failed());
}

// The three record shapes, byte for byte, and back.
TEST(Medals, RecordsOfEachShape)
{
    BugKillMedal bugs;
    // Two raises and a cleared flag give level 2 and flag 0, values that differ from a new medal's
    // and so show up in the bytes.
    bugs.raise_level();
    bugs.raise_level();
    bugs.clear_raised();
    bugs.add(7);
    GameWinMedal win;
    TargetClicksMedal clicks;
    clicks.add();
    clicks.fail();
    clicks.add();
    struct Case
    {
        // Holds a reference, so the medals above must outlive the table.
        const Medal& medal;
        std::string bytes;
    };
    // After two zero integers come the key, the level and the raised flag. What follows depends on
    // the kind: bug_kill adds its count of 7, game_win adds nothing, and target_clicks adds a
    // count and the failed flag, here 0 and 1.
    const Case cases[] = {
        {bugs, gametest::Bytes().i32(0).i32(0).str("bug_kill").i32(2).u8(0).i32(7).bytes()},
        {win, gametest::Bytes().i32(0).i32(0).str("game_win").i32(0).u8(1).bytes()},
        {clicks, gametest::Bytes().i32(0).i32(0).str("target_clicks").i32(0).u8(1).i32(0).u8(1).bytes()},
    };
    for (const Case& c : cases)
    {
        gametest::Writer writer;
        c.medal.write(writer.out);
        EXPECT_EQ(writer.bytes(), c.bytes) << c.medal.name();
    }

    // Starts as a new medal at level 0 with the flag up, so the values checked below can only come
    // from the record.
    BugKillMedal read_bugs;
    gametest::Reader bugs_reader(cases[0].bytes);
    read_bugs.read(bugs_reader.in);
    EXPECT_TRUE(bugs_reader.at_end());
    EXPECT_EQ(read_bugs.level(), 2u);
    EXPECT_FALSE(read_bugs.raised());
    EXPECT_EQ(read_bugs.count(), 7);
    TargetClicksMedal read_clicks;
    gametest::Reader clicks_reader(cases[2].bytes);
    read_clicks.read(clicks_reader.in);
    EXPECT_TRUE(clicks_reader.at_end());
    EXPECT_TRUE(read_clicks.is_failed());
}

TEST(Medals, AStoredLevelBeyondTheLastReadsAsTheLast)
{
    GameWinMedal win;
    // The stored level is -1; taken as an unsigned number it lies far above the last level, so it
    // is brought down to 1.
    gametest::Reader reader(gametest::Bytes().i32(0).i32(0).str("game_win").i32(-1).u8(0).bytes());
    win.read(reader.in);
    EXPECT_EQ(win.level(), 1u);
}

TEST(Medals, TheListRoundTripsWithItsKindsAndSharedMedals)
{
    Medals medals;
    create_missing_medals(medals);
    find_medal(medals, "trade_medal")->raise_level();
    // The cast relies on the key: the list made above holds a TradeMedal under "trade_medal".
    static_cast<TradeMedal&>(*find_medal(medals, "trade_medal")).add(12);
    medals.push_back(medals[0]); // the same medal twice is one record
    gametest::Writer writer;
    write_medals(writer.out, medals);
    const std::string bytes = writer.bytes();
    // The list opens with a zero and its number of entries. That is 12, as the repeated medal
    // counts as an entry though it is stored once.
    EXPECT_EQ(bytes.substr(0, 8), gametest::Bytes().i32(0).i32(12).bytes());

    Medals loaded;
    gametest::Reader reader(bytes);
    read_medals(reader.in, loaded);
    EXPECT_TRUE(reader.at_end());
    ASSERT_EQ(loaded.size(), 12u);
    // Both entries must point to one object again, not to two equal ones.
    EXPECT_EQ(loaded[0], loaded[11]);
    for (size_t i = 0; i < 11; ++i)
    {
        const auto& read = *loaded[i];
        const auto& written = *medals[i];
        EXPECT_EQ(typeid(read), typeid(written));
    }
    // On a reference, dynamic_cast throws if the medal came back as another class.
    const auto& trade = dynamic_cast<const TradeMedal&>(*find_medal(loaded, "trade_medal"));
    EXPECT_EQ(trade.level(), 1u);
    EXPECT_EQ(trade.count(), 12);

    // Cuts at 0, 13, 26 and so on, and stays below the full size, so the list is incomplete in
    // each round and must fail instead of returning partly filled.
    for (size_t cut = 0; cut < bytes.size(); cut += 13)
    {
        Medals cut_short;
        gametest::Reader truncated(bytes.substr(0, cut));
        EXPECT_THROW(read_medals(truncated.in, cut_short), io::Failure) << cut;
    }
}

TEST(Medals, AListHoldingAnotherTypeFails)
{
    std::vector<std::shared_ptr<GameHolder>> strangers = {std::make_shared<GameHolder>()};
    gametest::Writer writer;
    // The stream opens with the same zero as a real medal list and uses the same vector format, so
    // it is the class of the object that makes the read fail.
    io::write_int(writer.out, int32_t{0});
    io::write_shared_ptr_vector(writer.out, strangers);
    Medals medals;
    gametest::Reader reader(writer.bytes());
    EXPECT_THROW(read_medals(reader.in, medals), io::Failure);
}

class MedalTexts : public lumo::test::GlobalSkinFixture
{
};

TEST_F(MedalTexts, TheDescriptionIsTheSkinTextOfTheKeyAndLevel)
{
    // The path is the key and the level joined by an underscore. Only level 2 has a text, so level
    // 0 falls back to the path.
    lumo::skin()->set_text("root/medals/@bug_kill_2", L"Pests: silver");
    BugKillMedal bugs;
    EXPECT_EQ(bugs.description(), L"root/medals/@bug_kill_0") << "a missing text shows its path";
    bugs.raise_level();
    bugs.raise_level();
    EXPECT_EQ(bugs.description(), L"Pests: silver");
}

} // namespace
} // namespace tavok::sunvale
