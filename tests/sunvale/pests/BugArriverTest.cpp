/*
 * Checks how waves of pests are read from a plan, chosen day by day and brought onto the field.
 * Tests write the plan as properties; load() turns it into waves, next_wave() picks one and fills
 * the queue, and update() takes pests from the front group and then waits out its delay. A wave
 * key narrows which waves may play, and thieves wait on timers of their own beside the queue. The
 * last tests read and write the arriver's saved record in its versions, and see damaged ones
 * refused.
 */
#include "sunvale/pests/BugArriver.h"

#include "../game/RecordBytes.h"
#include "PestWorld.h"
#include "lumo/spots/ZeroPadded.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/items/Product.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavok::sunvale::pest_test
{
namespace
{

TEST(WaveEntryTest, EntriesAreStrippedAllowedAndNamed)
{
    struct Case
    {
        const char* entry;
        const char* stripped;
        bool casual;
        const char* creation;
    };
    // Stripping leaves the bare name without the difficulty prefix and without whatever follows
    // the first marker. The creation name is the whole entry unless it holds a *, and then it is
    // what follows: "snail@2#1.5$3+2*4" gives "4".
    const Case cases[] = {
        {"snail", "snail", true, "snail"},
        {"hardcore-snail@2", "snail", false, "hardcore-snail@2"},
        {"casual-snail", "snail", true, "casual-snail"},
        {"snail@2#1.5$3+2*4", "snail", true, "4"},
        {"boss*snail", "boss", true, "snail"},
        {"snail!", "snail", true, "snail!"},
    };
    for (const Case& c : cases)
    {
        std::string text = c.entry;
        strip_bug_entry(text);
        EXPECT_EQ(text, c.stripped) << c.entry;
        // Of these entries only the one with the hardcore prefix is refused in a casual game; a
        // hardcore game takes them all, the casual one included.
        EXPECT_EQ(entry_allowed(c.entry, casual), c.casual) << c.entry;
        EXPECT_TRUE(entry_allowed(c.entry, hardcore)) << c.entry;
        EXPECT_EQ(creation_name(c.entry), c.creation) << c.entry;
    }
    // Good entries, then faulty ones with the fault the log names.
    const std::pair<const char*, const char*> checks[] = {
        {"hardcore-snail@2*1.5#2$3+1.5!", ""},
        {"boss*snail", ""},
        {"snail", ""},
        {"hard-snail", "\"hard\" is no difficulty"},
        {"snail@x", "its level is no number above 0"},
        {"snail@0", "its level is no number above 0"},
        {"snail#2", "it has parameters but no level, so they are not used"},
        {"@2", "it names no pest"},
        {"casual-!", "it names no pest"},
    };
    for (const auto& [entry, fault] : checks)
        EXPECT_EQ(bug_entry_fault(entry), fault) << entry;

    std::string marked = "snail@2!x";
    // The marker goes together with what follows it, so "snail@2!x" becomes "snail@2" and the
    // second call finds nothing to take.
    EXPECT_TRUE(take_keeps_moving_marker(marked));
    EXPECT_EQ(marked, "snail@2");
    EXPECT_FALSE(take_keeps_moving_marker(marked));
}

class BugArriverTest : public testing::Test, protected PestWorld
{
protected:
    const std::string plan = "root/locations/location_test/bug_arriver";

    BugArriverTest()
    {
        pest_kind("snail", {{"life", "3"}});
        pest_kind("beetle", {{"life", "5"}});
        // Four arrival points in a row, at x 100, 200, 300 and 400 with y 500. The test of free
        // points blocks the first three by these numbers.
        for (int i = 1; i <= 4; ++i)
            put(common_manager, plan + "/arrive_positions", "pos_" + std::to_string(i),
                std::to_string(100 * i) + "; 500");
    }

    // A plan of waves, each given by its key and its groups ("bugs" and "delay").
    void
    waves(int loop,
          const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& list,
          const std::string& path = "")
    {
        const std::string p = path.empty() ? plan : path;
        put(common_manager, p, "waves_count", std::to_string(list.size()));
        put(common_manager, p, "wave_loop", std::to_string(loop));
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            // Waves and groups are numbered from 1 in the property paths, padded to five digits as
            // in wave.00001, while current_wave() counts from 0.
            const std::string wave = p + "/waves/wave." + lumo::format_zero_padded_5(static_cast<int>(i + 1));
            put(common_manager, wave, "key", list[i].first);
            put(common_manager, wave, "groups_count", std::to_string(list[i].second.size()));
            for (std::size_t j = 0; j < list[i].second.size(); ++j)
            {
                const std::string group =
                    wave + "/group." + lumo::format_zero_padded_5(static_cast<int>(j + 1));
                put(common_manager, group, "bugs", list[i].second[j].first);
                put(common_manager, group, "delay", list[i].second[j].second);
            }
        }
    }
    // A beetle comes for every petal.
    void thief_plan()
    {
        put(common_manager, plan + "/stole_products", "count", "1");
        put(common_manager, plan + "/stole_products/bug.00001", "bug_name", "beetle");
        put(common_manager, plan + "/stole_products/bug.00001", "product_name", "petal");
    }
    // Starts waves one after another and notes the index of each. There is no update() between
    // them, so a wave need not be played out before the next one starts.
    std::vector<int> days(BugArriver& arriver, int count)
    {
        std::vector<int> played;
        for (int i = 0; i < count; ++i)
        {
            arriver.next_wave();
            played.push_back(arriver.current_wave());
        }
        return played;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (const auto& bug : field.bugs)
            list.push_back(bug->name());
        return list;
    }
};

TEST_F(BugArriverTest, WavesPlayInOrderAndLoop)
{
    waves(1, {{"", {{"snail", "1"}}}, {"", {{"snail", "1"}}}, {"", {{"snail", "1"}}}});
    BugArriver arriver(&field);
    arriver.load();
    // After the last wave the plan goes on at its loop point 1, so wave 0 plays only once.
    EXPECT_EQ(days(arriver, 6), (std::vector<int>{0, 1, 2, 1, 2, 1}));
}

TEST_F(BugArriverTest, AKeyedWaveIsPassedOverAndTheSearchWrapsBeforeTheLoop)
{
    waves(1, {{"", {}}, {"", {}}, {"story", {}}});
    BugArriver arriver(&field);
    arriver.load();
    // After wave 1 the search passes over the keyed wave 2 and comes round to wave 0. It does not
    // use the loop point 1, so the days alternate between 0 and 1.
    EXPECT_EQ(days(arriver, 6), (std::vector<int>{0, 1, 0, 1, 0, 1}));

    arriver.set_wave_key("story");
    arriver.next_wave();
    EXPECT_EQ(arriver.current_wave(), 2);
    EXPECT_EQ(arriver.playing_key(), "story");
}

TEST_F(BugArriverTest, AKeyNoWaveCarriesIsDropped)
{
    waves(0, {{"", {}}, {"", {}}, {"", {}}});
    BugArriver arriver(&field);
    arriver.load();
    arriver.next_wave();
    arriver.set_wave_key("nowhere");
    arriver.next_wave();
    EXPECT_EQ(arriver.wave_key(), "");
    // Dropping the key costs a place: wave 0 has played and wave 1 has no key, yet the day lands
    // on wave 2.
    EXPECT_EQ(arriver.current_wave(), 2);
}

TEST_F(BugArriverTest, APlanWithoutAPlayableWaveStartsNoneAndEnds)
{
    struct Case
    {
        int loop;
        std::vector<std::string> keys;
    };
    // Every wave keyed with no filter; the unkeyed wave before a loop that wraps past it; loop
    // points of 0 and outside the plan.
    const Case cases[] = {
        {1, {"a", "b"}}, {2, {"", "a", "b"}}, {0, {"", "a"}}, {7, {"a", ""}}, {-3, {"", "a"}}};
    for (const Case& c : cases)
    {
        std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> list;
        for (const std::string& key : c.keys)
            list.push_back({key, {{"snail", "1"}}});
        waves(c.loop, list);
        BugArriver arriver(&field);
        arriver.load();
        // Five days are more than any of these plans has waves, so each search has to pass the
        // plan's end. It must come to a stop, and the index must stay inside the plan.
        for (int day = 0; day < 5; ++day)
        {
            arriver.next_wave();
            ASSERT_GE(arriver.current_wave(), 0);
            ASSERT_LT(arriver.current_wave(), static_cast<int>(c.keys.size()));
        }
    }
    waves(1, {{"a", {{"snail", "1"}}}, {"b", {{"snail", "1"}}}});
    BugArriver arriver(&field);
    arriver.load();
    arriver.next_wave();
    // Both waves carry a key and none was asked for, so no groups are queued although
    // current_wave() still gives a valid index.
    EXPECT_TRUE(arriver.queue().empty());
}

TEST_F(BugArriverTest, AGroupSpawnsOnePestAStepThenWaitsItsWeatheredDelay)
{
    put(common_manager, "root/common/whether/normal", "bug_arrive", "1.5");
    waves(0, {{"", {{"snail; beetle; snail", "2"}, {"beetle", "1"}}}});
    BugArriver arriver(&field);
    arriver.load();
    arriver.next_wave();
    for (int i = 1; i <= 3; ++i)
    {
        arriver.update(0.1f);
        EXPECT_EQ(field.bugs.size(), static_cast<std::size_t>(i));
    }
    // The group's delay of 2 times the weather's 1.5 makes 3 seconds once its names are used up:
    // 2.9 falls short, and 2.9 + 0.11 = 3.01 is enough.
    arriver.update(2.9f);
    EXPECT_EQ(arriver.groups_done(), 0);
    arriver.update(0.11f);
    EXPECT_EQ(arriver.groups_done(), 1);
    arriver.update(0.1f);
    std::vector<std::string> arrived = names();
    ASSERT_EQ(arrived.size(), 4u);
    EXPECT_EQ(arrived.back(), "beetle");
    // The order within a group is left open, so its three pests are compared sorted. The beetle of
    // the second group has to be last and is taken off before the sort.
    arrived.pop_back();
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<std::string>{"beetle", "snail", "snail"}));
    EXPECT_EQ(field.bugs.size(), 4u);
}

TEST_F(BugArriverTest, AnEmptyGroupWaitsItsDelayUnweathered)
{
    put(common_manager, "root/common/whether/normal", "bug_arrive", "3");
    waves(0, {{"", {{"", "2"}, {"snail", "1"}}}});
    BugArriver arriver(&field);
    arriver.load();
    arriver.next_wave();
    // The weather factor of 3 would make this wait 6 seconds. Without names the plain 2 seconds
    // count: 1.9 is too short, and 2.1 is enough.
    arriver.update(1.9f);
    EXPECT_EQ(arriver.groups_done(), 0);
    arriver.update(0.2f);
    EXPECT_EQ(arriver.groups_done(), 1);
}

TEST_F(BugArriverTest, PestsArriveOnlyAtFreePointsAndWaitWithoutOne)
{
    waves(0, {{"", {{"snail; snail; snail", "1"}}}});
    BugArriver arriver(&field);
    arriver.load();
    arriver.next_wave();
    WayMap& map = field.way_map();
    for (int i = 1; i <= 3; ++i)
        map.reserve_around({100 * i, 500}, 1);
    // Three steps bring only one pest: the first takes the free point at 400, and the other two
    // steps find none.
    for (int i = 0; i < 3; ++i)
        arriver.update(0.1f);
    ASSERT_EQ(field.bugs.size(), 1u);
    EXPECT_FLOAT_EQ(field.bugs.front()->position().x(), 400.0f);
    // All four taken: the group waits with its names.
    arriver.update(0.1f);
    EXPECT_EQ(field.bugs.size(), 1u);
    EXPECT_EQ(arriver.queue().front().bugs.size(), 2u);
    // A pest called outside the waves needs a free point as well and is refused without one.
    EXPECT_FALSE(arriver.call_bug("snail"));
}

TEST_F(BugArriverTest, HarderEntriesWaitForTheirDifficultyButAreConsumed)
{
    waves(0, {{"", {{"hardcore-beetle", "1"}}}});
    for (const Difficult difficulty : {casual, hardcore})
    {
        game.set_difficult(difficulty);
        // Each difficulty needs a new arriver, because the entry is used up even when it brings no
        // pest.
        BugArriver arriver(&field);
        arriver.load();
        arriver.next_wave();
        arriver.update(0.1f);
        EXPECT_EQ(field.bugs.size(), difficulty == hardcore ? 1u : 0u);
        // In the casual pass the forbidden entry has left the queue without a pest, so it does not
        // hold up its group.
        EXPECT_TRUE(arriver.queue().front().bugs.empty());
        // The field is shared by both passes, so a pest left on it would count in the next one.
        field.bugs.clear();
    }
}

TEST_F(BugArriverTest, EntriesWithoutALevelKeepTheKindsDefaults)
{
    BugArriver arriver(&field);
    arriver.load();
    // The # and $ parameters count only with a level. This entry has none, so the snail keeps its
    // default speed of 50.
    const std::shared_ptr<Bug> plain = arriver.spawn_bug("snail#3$4", {100, 500});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name(), "snail");
    EXPECT_EQ(plain->speed(), 50);
    const std::shared_ptr<Bug> named = arriver.spawn_bug("boss*beetle", {200, 500});
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name(), "beetle");
    // With a level the parameters apply: against the plain snail's life of 3 and speed of 50 this
    // one has 6 and 100, and the closing ! keeps it moving.
    const std::shared_ptr<Bug> strong = arriver.spawn_bug("snail@2*2#2!", {300, 500});
    ASSERT_TRUE(strong);
    EXPECT_FLOAT_EQ(strong->max_life(), 6.0f);
    EXPECT_EQ(strong->speed(), 100);
    EXPECT_TRUE(strong->keeps_moving());
}

TEST_F(BugArriverTest, AMoleComesUpBesideAPlantOrNotAtAll)
{
    pest_kind("krot", {{"life", "2"}});
    BugArriver arriver(&field);
    arriver.load();
    // Without a plant the spawn gives null and leaves the field empty. The same call succeeds once
    // a ridge is planted, and the mole then has no path and seeks no new target.
    EXPECT_FALSE(arriver.spawn_bug("krot", {100, 500}));
    EXPECT_TRUE(field.bugs.empty());
    planted_ridge({400, 290});
    const std::shared_ptr<Bug> mole = arriver.spawn_bug("krot", {100, 500});
    ASSERT_TRUE(mole);
    EXPECT_TRUE(mole->walker().is_passive());
    EXPECT_TRUE(mole->walker().path_empty());
    EXPECT_FALSE(mole->walker().retargets());
}

TEST_F(BugArriverTest, AThiefComesForItsProductBetweenItsTimes)
{
    thief_plan();
    BugArriver arriver(&field);
    arriver.load();
    Vegetation& rose = planted_ridge({400, 290});
    // The bus tells the arriver of the new product.
    rose.products().grow_product("petal");
    ASSERT_EQ(arriver.thieves().size(), 1u);
    // The waiting time lies between 5 and 10 seconds and is not known beforehand, so the test
    // reads it and steps to 0.01 before it and then to 0.01 past it.
    const float timer = arriver.thieves().front().timer;
    EXPECT_GE(timer, 5.0f);
    EXPECT_LE(timer, 10.0f);
    arriver.update_stealers(timer - 0.01f);
    EXPECT_TRUE(field.bugs.empty());
    arriver.update_stealers(0.02f);
    ASSERT_EQ(field.bugs.size(), 1u);
    EXPECT_EQ(field.bugs.front()->stolen_product(), "petal");
    EXPECT_TRUE(arriver.thieves().empty());
}

TEST_F(BugArriverTest, AThiefIsForgottenWithItsProductAndComesForAnotherFarmsToo)
{
    thief_plan();
    BugArriver arriver(&field);
    arriver.load();
    Vegetation& rose = planted_ridge({400, 290});
    Product petal;
    petal.load("petal");
    // The rose itself has grown no petal; only the report says so. The thief does not find its
    // product on the first short step and is dropped long before its shortest wait of 5 seconds.
    arriver.on_product_appeared(&rose, &petal);
    arriver.update_stealers(0.1f);
    EXPECT_TRUE(arriver.thieves().empty());

    // Every farm's arriver hears of a product on any farm: its thief comes onto its own field.
    Ridge& other = farm.add_ridge({400, 290});
    Vegetation& elsewhere = *farm.plant(other, "rose");
    elsewhere.products().grow_product("petal");
    arriver.on_product_appeared(&elsewhere, &petal);
    // The growth above is already reported over the bus and this test reports it again, so only
    // the presence of a thief is asked for, not a number.
    ASSERT_FALSE(arriver.thieves().empty());
    // Ten seconds is the longest wait a thief can have, so one step is enough whatever its timer
    // says.
    arriver.update_stealers(10.0f);
    ASSERT_FALSE(field.bugs.empty());
    EXPECT_EQ(field.bugs.front()->stolen_product(), "petal");
}

TEST_F(BugArriverTest, AKeyChangeAbandonsThePlayingWave)
{
    waves(0, {{"", {{"snail; snail", "1"}}}, {"story", {{"beetle", "1"}}}});
    BugArriver arriver(&field);
    arriver.load();
    arriver.next_wave();
    arriver.set_wave_key("story");
    // The key was changed while two snails were still queued. After this step the queue is empty
    // and neither has come; the story wave starts only with the next next_wave().
    arriver.update(0.1f);
    EXPECT_TRUE(arriver.queue().empty());
    EXPECT_TRUE(field.bugs.empty());
    arriver.next_wave();
    EXPECT_EQ(arriver.current_wave(), 1);
    EXPECT_EQ(arriver.bug_names_of_key(), (std::set<std::string>{"beetle"}));
}

TEST_F(BugArriverTest, PreviousWaveStepsBackOnlyPastTheFirst)
{
    waves(0, {{"", {}}, {"", {}}, {"", {}}});
    BugArriver arriver(&field);
    arriver.load();
    days(arriver, 3);
    arriver.previous_wave();
    EXPECT_EQ(arriver.current_wave(), 1);
    BugArriver fresh(&field);
    fresh.load();
    fresh.next_wave();
    fresh.previous_wave();
    // On the first wave there is nothing to step back to, and the call ends on wave 1 instead of
    // staying at 0.
    EXPECT_EQ(fresh.current_wave(), 1);
}

TEST_F(BugArriverTest, AVariantReplacesTheWaves)
{
    waves(0, {{"", {{"snail", "1"}}}});
    // A variant's plan lies beside the plain one, at the same path with an underscore and the
    // variant's name. Its two waves take the place of the one that was loaded, and the snail is
    // gone from the names.
    waves(0, {{"", {{"beetle", "1"}}}, {"", {{"beetle", "2"}}}}, plan + "_hard");
    BugArriver arriver(&field);
    arriver.load();
    arriver.set_variant("hard");
    EXPECT_EQ(arriver.waves().size(), 2u);
    EXPECT_EQ(arriver.bug_names_of_key(), (std::set<std::string>{"beetle"}));
}

TEST_F(BugArriverTest, AMissingPlanIsOneEmptyWave)
{
    BugArriver arriver(&field);
    arriver.load();
    // With no plan written, load() makes up one wave with one group and a delay of 1 second
    // instead of leaving the list empty.
    ASSERT_EQ(arriver.waves().size(), 1u);
    ASSERT_EQ(arriver.waves().front()->groups.size(), 1u);
    EXPECT_FLOAT_EQ(arriver.waves().front()->groups.front()->delay, 1.0f);
}

TEST_F(BugArriverTest, TheBusStepsEveryArriver)
{
    waves(0, {{"", {{"snail", "1"}}}});
    BugArriver arriver(&field);
    arriver.load();
    arriver.next_wave();
    // The arriver is not stepped by hand here: the game's event bus reaches it, and that one step
    // brings the first pest.
    game.events().update(0.1f);
    EXPECT_EQ(field.bugs.size(), 1u);
}

// Builds a saved record by hand, with the fields in the order they are read. The number 77 is
// there only when playing is below 2, and the key after it only above 0. Versions above 1 add a
// key and two numbers, and versions above 2 one more string. A field moved or left out shifts all
// that follow.
gametest::Bytes arriver_record(int version, int playing)
{
    gametest::Bytes bytes;
    bytes.i32(version).i32(playing).i32(1).i32(0).i32(2).str("snail").str("beetle").f32(2.5f);
    if (playing < 2)
        bytes.i32(77);
    if (playing > 0)
        bytes.str("story");
    bytes.i32(2);
    if (version > 1)
        bytes.str("story").i32(1).i32(1);
    if (version > 2)
        bytes.str("");
    return bytes;
}

TEST_F(BugArriverTest, RecordsOfEveryVersionRead)
{
    waves(0, {{"", {}}, {"story", {}}});
    struct Case
    {
        int version, playing;
        const char* key;
        int current;
    };
    // The story key comes back only from version 3. Versions 0 and 1 hold no number for the
    // current wave, so it reads as 0.
    const Case cases[] = {{3, 2, "story", 1}, {2, 2, "", 1}, {1, 1, "", 0}, {0, 0, "", 0}};
    for (const Case& c : cases)
    {
        BugArriver arriver(&field);
        gametest::Reader reader(arriver_record(c.version, c.playing).bytes());
        BugArriver::read(reader.in, arriver);
        ASSERT_TRUE(reader.in.ok()) << c.version;
        // Older records must be used up to their last byte, including the 77 that no getter shows;
        // otherwise whatever follows the arriver in a save would be read from the wrong place.
        EXPECT_TRUE(reader.at_end()) << c.version;
        EXPECT_EQ(arriver.wave_key(), c.key) << c.version;
        EXPECT_EQ(arriver.current_wave(), c.current) << c.version;
        EXPECT_EQ(arriver.wave_index(), 2);
        ASSERT_EQ(arriver.queue().size(), 1u);
        EXPECT_EQ(arriver.queue().front().bugs, (std::vector<std::string>{"snail", "beetle"}));
        EXPECT_EQ(arriver.waves().size(), 2u);
        // Writing gives the version 3 form, so only that record can be compared byte for byte with
        // what was read.
        if (c.version == 3)
        {
            gametest::Writer writer;
            BugArriver::write(writer.out, arriver);
            EXPECT_EQ(writer.bytes(), arriver_record(3, 2).bytes());
        }
    }
}

// A wave's pest the data do not know refuses the record by its name: a saved wave never brings
// a pest of a kind the data lack.
TEST_F(BugArriverTest, AQueuedPestOfAKindTheDataLackIsRefusedByTheName)
{
    waves(0, {{"", {}}});
    for (const std::string entry : {"bemtle", "hardcore-bemtle@2#1.5", "bemtle!"})
    {
        std::string record = arriver_record(3, 2).bytes();
        // The name is looked up and replaced in its encoded form, so the new string is stored as
        // the reader expects and the fields after it still line up.
        const std::string beetle = gametest::Bytes().str("beetle").bytes();
        record.replace(record.find(beetle), beetle.size(), gametest::Bytes().str(entry).bytes());
        BugArriver arriver(&field);
        gametest::Reader reader(record);
        const std::string fault = gametest::unknown_saved_name([&] { BugArriver::read(reader.in, arriver); });
        // The fault names the bare kind, without the entry's prefix, level or marker, and the
        // arriver's queue stays empty.
        EXPECT_NE(fault.find("the pest kind \"bemtle\""), std::string::npos) << entry << ": " << fault;
        EXPECT_TRUE(arriver.queue().empty()) << entry;
    }
}

TEST_F(BugArriverTest, ADamagedRecordFails)
{
    // In turn: a version above 3, a count of 100000, negative counts, and a good record cut off
    // after 30 bytes.
    const std::string records[] = {
        gametest::Bytes().i32(4).i32(2).i32(0).bytes(),
        gametest::Bytes().i32(3).i32(2).i32(100000).bytes(),
        gametest::Bytes().i32(3).i32(2).i32(-2).i32(-5).bytes(),
        arriver_record(3, 2).bytes().substr(0, 30),
    };
    for (const std::string& record : records)
    {
        BugArriver arriver(&field);
        gametest::Reader reader(record);
        // With exceptions turned off, a fault shows in ok() and does not end the test by a throw.
        reader.in.exceptions(0);
        BugArriver::read(reader.in, arriver);
        EXPECT_FALSE(reader.in.ok());
    }
}

} // namespace
} // namespace tavok::sunvale::pest_test
