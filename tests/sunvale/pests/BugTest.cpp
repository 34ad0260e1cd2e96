/*
 * Runs pests through their life in a small test world: creation from a kind's settings, hits and
 * drops, reincarnation, movement after a hit, target marks and hints, then saving and loading. The
 * fixture puts the kinds into the property tree first, and the tests read the outcome from the
 * pest, from what the field logged and from the hits heard on the event bus. The record tests
 * build their bytes by hand for a chosen version, which shows which values come from the record
 * and which from the property tree.
 */
#include "../game/RecordBytes.h"
#include "PestWorld.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/game/GameEventsListener.h"
#include "sunvale/pests/BugNames.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::pest_test
{
namespace
{

TEST(BugNamesTest, AKindNameLosesItsPrefixAndSuffixes)
{
    // What precedes the first hyphen goes, and so does what follows the second, so "a-b-c" gives
    // "b". An underscore belongs to the name. "../snail" gives an empty name, so a path cannot
    // pass as a kind.
    const std::pair<const char*, const char*> cases[] = {
        {"snail", "snail"}, {"hardcore-snail@2#3", "snail"}, {"green_fly!", "green_fly"},
        {"a-b-c", "b"},     {"snail$3+2", "snail"},          {"", ""},
        {"../snail", ""},
    };
    for (const auto& [name, clean] : cases)
        EXPECT_EQ(clean_bug_name(name), clean) << name;
}

// The bug hits the bus hears, as text.
class HitLog : public GameEventsListener
{
public:
    void on_bug_hit(Bug* bug, float damage) override
    {
        // The damage is cut to whole points, which keeps the expected lines short and exact, as in
        // "snail 1".
        lines.push_back(bug->name() + " " + std::to_string(static_cast<int>(damage)));
    }
    std::vector<std::string> lines;
};

class BugTest : public testing::Test, protected PestWorld
{
protected:
    BugTest()
    {
        pest_kind("snail", {{"life", "4"}, {"exp", "3"}, {"items", "seed_a; seed_b;"}, {"speed", "50"}});
        pest_kind("beetle", {{"life", "7"}, {"exp", "9"}});
        game.events().add_listener(&hits);
    }
    // The listener was registered by its address, and hits is destroyed before the base classes
    // are, so it has to leave the bus here while it still exists.
    ~BugTest() override { game.events().remove_listener(&hits); }

    // parse takes the suffixes out of text, so the pest is made from the remaining name, and the
    // parameters are applied afterwards and only if parse accepted them. The result is null when
    // the creation fails.
    std::shared_ptr<Bug> spawned(const std::string& entry)
    {
        std::string text = entry;
        BugParams params;
        const bool parsed = params.parse(text);
        std::shared_ptr<Bug> bug = bug_at(text, 300, 200);
        if (bug && parsed)
            bug->apply_params(params);
        return bug;
    }

    HitLog hits;
};

TEST_F(BugTest, AKindReadsItsSettingsAndStartsWithFullLife)
{
    // The raw entry goes in without a parse, so it is the creation itself that brings the name
    // down to "snail".
    const std::shared_ptr<Bug> bug = bug_at("hardcore-snail@2", 300, 200);
    ASSERT_TRUE(bug);
    EXPECT_EQ(bug->name(), "snail");
    EXPECT_FLOAT_EQ(bug->life(), 4.0f);
    EXPECT_FLOAT_EQ(bug->max_life(), 4.0f);
    EXPECT_EQ(bug->items(), (std::vector<std::string>{"seed_a", "seed_b"}));
    EXPECT_EQ(bug->click_radius(), 25);

    // A life that gives nothing still leaves one point.
    put(common_manager, "root/bugs/snail", "life", "0");
    // The setting changes after the pest was made, so max_life() has to follow the property tree
    // and not a value fixed at creation.
    EXPECT_FLOAT_EQ(bug->max_life(), 1.0f);
}

TEST_F(BugTest, AKillingHitDropsItemsOnceAndOnePrizePerCount)
{
    struct Case
    {
        const char* entry;
        std::vector<std::string> drops;
    };
    // With parameters, $3 gives three prizes marked "all"; without them there is a single prize
    // marked "one". The two items drop once each in both cases, whatever the prize count.
    const Case cases[] = {
        {"snail@1$3",
         {"item seed_a at 300,200", "item seed_b at 300,200", "prize 1.000000 all", "prize 1.000000 all",
          "prize 1.000000 all"}},
        {"snail", {"item seed_a at 300,200", "item seed_b at 300,200", "prize 1.000000 one"}},
    };
    for (const Case& c : cases)
    {
        field.drops.clear();
        const std::shared_ptr<Bug> bug = spawned(c.entry);
        // A hit takes its damage times its multiplier: 1 * 2 leaves 2 of the 4 points and nothing
        // drops yet. The next hit, 3 * 1, is more than what is left and kills.
        bug->hit(1.0f, 2.0f);
        EXPECT_TRUE(field.drops.empty());
        bug->hit(3.0f, 1.0f);
        EXPECT_TRUE(bug->is_dead());
        EXPECT_EQ(field.drops, c.drops) << c.entry;
        // A dead pest takes no more hits and tells nobody.
        const std::size_t heard = hits.lines.size();
        bug->hit(3.0f, 1.0f);
        EXPECT_EQ(hits.lines.size(), heard);
        field.remove_bug(bug.get());
    }
}

TEST_F(BugTest, TheBusHearsTheDamageBeforeTheComboMultiplier)
{
    const std::shared_ptr<Bug> bug = spawned("snail");
    // The pest loses 1 * 3 points and goes from 4 to 1, yet listeners are told 1.
    bug->hit(1.0f, 3.0f);
    EXPECT_EQ(hits.lines, (std::vector<std::string>{"snail 1"}));
    EXPECT_FLOAT_EQ(bug->life(), 1.0f);
}

TEST_F(BugTest, APestWithAReincarnationTurnsIntoItAfterItsAnimation)
{
    pest_kind("snail", {{"reincorn", "beetle"}});
    put(common_manager, "root/bugs/snail/anims/reincorn", "loop", "false");
    put(common_manager, "root/bugs/snail/anims/reincorn", "play_time", "0.2");
    pictures("snail", "reincorn", 10, 10);
    const std::shared_ptr<Bug> bug = spawned("snail");
    bug->hit(10.0f, 1.0f);
    // Ten points are more than the snail's 4, but a kind with a reincarnation neither dies nor
    // drops anything; it waits for its animation to end.
    EXPECT_FALSE(bug->is_dead());
    EXPECT_TRUE(field.drops.empty());
    // Ten steps of 0.05 make 0.5 seconds, well past the animation's 0.2. The bound on the steps
    // keeps a pest that never changes from hanging the test.
    for (int i = 0; i < 10 && bug->name() == "snail"; ++i)
        bug->calculate(0.05f);
    ASSERT_EQ(bug->name(), "beetle");
    EXPECT_EQ(field.sounds, (std::vector<std::string>{"data/sounds/bug_changing"}));
    EXPECT_FLOAT_EQ(bug->life(), 7.0f);
    // The 12 is the snail's 3 plus the beetle's 9, scaled by 1 + 1/3 + 1/3 to about 20. The
    // expression is written out in floats because the cast cuts the fraction off, and a rounding
    // just below 20 would give 19.
    EXPECT_EQ(bug->exp(), static_cast<int>((1.0f + 1.0f / 3.0f + 1.0f / 3.0f) * 12.0f));
    EXPECT_FALSE(bug->is_dead());
}

TEST_F(BugTest, AKeepsMovingPestNeverStopsWhenHit)
{
    planted_ridge({600, 290});
    pictures("snail", "hit", 10, 10);
    for (const bool keeps_moving : {true, false})
    {
        const std::shared_ptr<Bug> bug = spawned("snail");
        bug->set_keeps_moving(keeps_moving);
        // This step gets the pest walking towards the ridge, so that the position after the hit
        // tells the two cases apart: a pest that keeps moving has a new x and is not stunned, the
        // other stays where it was.
        bug->calculate(0.1f);
        const float x = bug->position().x();
        bug->hit(1.0f, 1.0f);
        bug->calculate(0.1f);
        EXPECT_EQ(bug->position().x() != x, keeps_moving);
        EXPECT_EQ(bug->is_stunned(), !keeps_moving);
        field.remove_bug(bug.get());
    }
}

TEST_F(BugTest, ASpeedFactorDoublesTheWalkAndHalvesTheMoveAndEatTimes)
{
    pictures("snail", "move", 10, 10);
    pictures("snail", "stand", 10, 10);
    const std::shared_ptr<Bug> bug = spawned("snail@1#2");
    EXPECT_EQ(bug->speed(), 100);
    EXPECT_EQ(bug->current_speed(), 100);
    ASSERT_TRUE(bug->current_spot());
    // Standing: its stand time is not scaled by the pest's speed, its move time is.
    EXPECT_FLOAT_EQ(bug->current_spot()->play_time(), 1.0f);
    // A step of zero is enough to choose a path and switch from the stand to the move animation.
    // The move time is then divided by the speed factor of 2, which gives 0.5.
    bug->walker().update(0.0f);
    ASSERT_FALSE(bug->walker().path_empty());
    EXPECT_FLOAT_EQ(bug->current_spot()->play_time(), 0.5f);
}

TEST_F(BugTest, DrawOrderIsTheFeetBelowTheFrameCentre)
{
    pictures("snail", "stand", 60, 40);
    Bug bug("snail", {300.0f, 100.7f}, &field);
    bug.init();
    // The fraction of y does not count: 100.7 acts as 100, which gives 100 + 30 - 15 = 115.
    EXPECT_EQ(bug.draw_order(), 100 + 30 - 15);
}

TEST_F(BugTest, TargetMarksStayInsideTheClickSquare)
{
    const std::shared_ptr<Bug> bug = spawned("snail");
    // The offset may differ from call to call, so many calls are made to catch one outside the
    // range. The click radius of 25 allows 0 to 24.
    for (int i = 0; i < 200; ++i)
    {
        bug->show_new_target();
        ASSERT_GE(bug->target_offset().x(), 0);
        ASSERT_LE(bug->target_offset().x(), 24);
        ASSERT_LE(bug->target_offset().y(), 24);
    }
    EXPECT_TRUE(bug->is_target_shown());
    // A radius as small as 10 leaves no room to shift the mark, and the offset has to be exactly
    // zero.
    pest_kind("snail", {{"click_radius", "10"}});
    bug->show_new_target();
    EXPECT_EQ(bug->target_offset(), (math::Point2<int>{0, 0}));
    bug->hide_target();
    EXPECT_FALSE(bug->is_target_shown());
}

TEST_F(BugTest, ItsHintComesOnceAfterThreeSeconds)
{
    const std::shared_ptr<Bug> bug = spawned("snail@2");
    // These steps add up to 2.9 seconds and the next one to 3.1, so rounding in the float sum
    // cannot touch the limit of 3. The long step after that must not bring a second hint.
    for (int i = 0; i < 29; ++i)
        bug->calculate(0.1f);
    EXPECT_TRUE(field.hints.empty());
    bug->calculate(0.2f);
    bug->calculate(5.0f);
    ASSERT_EQ(field.hints.size(), 1u);
    EXPECT_EQ(field.hints.front().substr(0, 25), "farm_location_test bug_2 ");
}

// Passing false builds the world without the target mark, which is why this case needs a fixture
// of its own.
class BugWithoutMarkTest : public testing::Test, protected PestWorld
{
protected:
    BugWithoutMarkTest() : PestWorld(false) {}
};

TEST_F(BugWithoutMarkTest, AMissingTargetMarkFailsTheCreation)
{
    EXPECT_FALSE(bug_at("snail", 300, 200));
    EXPECT_EQ(field.failures, (std::vector<std::string>{"Can't init bug: snail"}));
    EXPECT_TRUE(field.bugs.empty());
}

// The newest record of a thief at (300, 200), as bytes written out by hand.
gametest::Bytes bug_record(int version)
{
    gametest::Bytes bytes;
    bytes.i32(version).str("snail").f32(2.5f);
    // The walker's record is nested here and carries its own version, 4, whatever version the
    // pest's record has.
    bytes.i32(4)
        .f32(300.0f)
        .f32(200.0f)
        .i32(-1)
        .u8(0)
        .f32(300.0f)
        .f32(200.0f)
        .u8(0)
        .u8(0)
        .u8(1)
        .u8(1)
        .u8(0)
        .u8(0);
    if (version > 0)
        bytes.str("petal");
    if (version > 1)
        bytes.u8(0);
    // A nested parameter record: its version 0, level 2, then factors of 1 and one prize. The
    // level is what tells a reader's result from the default 0.
    if (version > 2)
        bytes.i32(0).i32(2).f32(1.0f).f32(1.0f).i32(1).f32(1.0f);
    if (version > 3)
        bytes.u8(1);
    // The kind's settings, among them speed 60, a maximum life of 8 and the one item "key". They
    // differ on purpose from the 50, 4 and two seeds in the property tree, so a test can see which
    // source was used.
    if (version > 4)
        bytes.f32(1.0f)
            .i32(60)
            .i32(60)
            .i32(2)
            .f32(8.0f)
            .i32(11)
            .i32(20)
            .i32(30)
            .str("")
            .i32(1)
            .str("key")
            .f32(1.5f);
    if (version > 7)
        bytes.i32(3).i32(4);
    // Version 8 alone has two bytes here. From version 9 on a single byte stands in their place
    // and tells whether the target is shown; a pest read from version 8 shows none although its
    // first byte is 1.
    if (version == 8)
        bytes.u8(1).u8(0);
    if (version > 8)
        bytes.u8(1);
    return bytes;
}

TEST_F(BugTest, RecordsOfEveryVersionRead)
{
    // The versions lie around the changes of layout: 0 is the shortest form, 3 has the product and
    // the parameters, 4 and 5 stand on either side of the stored settings, and 8 and 9 on either
    // side of the changed target bytes.
    for (const int version : {0, 3, 4, 5, 8, 9})
    {
        Bug bug(&field);
        gametest::Reader reader(bug_record(version).bytes());
        Bug::read(reader.in, bug);
        ASSERT_TRUE(reader.in.ok()) << version;
        EXPECT_TRUE(reader.at_end()) << version;
        EXPECT_EQ(bug.name(), "snail");
        EXPECT_FLOAT_EQ(bug.life(), 2.5f);
        EXPECT_EQ(bug.stolen_product(), version > 0 ? "petal" : "");
        EXPECT_EQ(bug.params().level(), version > 2 ? 2 : 0);
        // Before version 5 the kind's settings come from the property tree.
        EXPECT_EQ(bug.speed(), version > 4 ? 60 : 50) << version;
        EXPECT_FLOAT_EQ(bug.max_life(), version > 4 ? 8.0f : 4.0f) << version;
        const std::vector<std::string> items =
            version > 4 ? std::vector<std::string>{"key"} : std::vector<std::string>{"seed_a", "seed_b"};
        EXPECT_EQ(bug.items(), items);
        const math::Point2<int> offset = version > 7 ? math::Point2<int>{3, 4} : math::Point2<int>{0, 0};
        EXPECT_EQ(bug.target_offset(), offset);
        EXPECT_EQ(bug.is_target_shown(), version > 8);
        EXPECT_NE(bug.current_spot(), nullptr) << version;
    }
}

TEST_F(BugTest, TheNewestRecordWritesItsBytesBack)
{
    Bug bug(&field);
    // Writing gives the newest version, so only a record of version 9 can come back unchanged.
    // Settings taken from the property tree instead of the record would show here, as a speed of
    // 50 in place of 60.
    const std::string bytes = bug_record(9).bytes();
    gametest::Reader reader(bytes);
    Bug::read(reader.in, bug);
    ASSERT_TRUE(reader.in.ok());
    gametest::Writer writer;
    Bug::write(writer.out, bug);
    EXPECT_EQ(writer.bytes(), bytes);
}

TEST_F(BugTest, ARecordNamingAPathOrANumberThatIsNoneFails)
{
    // Both records are complete for version 0, with a walker part of version 0 as well, so the
    // path in the name and the life that is not a number are the reasons to fail.
    gametest::Bytes path_name;
    path_name.i32(0).str("../snail").f32(1.0f).i32(0).f32(0).f32(0).i32(-1);
    gametest::Bytes nan_life;
    nan_life.i32(0).str("snail").f32(std::nanf("")).i32(0).f32(0).f32(0).i32(-1);
    // The third record claims version 10, one above the newest, and the last one breaks off after
    // 40 bytes.
    for (const std::string& bytes :
         {path_name.bytes(), nan_life.bytes(), bug_record(10).bytes(), bug_record(9).bytes().substr(0, 40)})
    {
        Bug bug(&field);
        gametest::Reader reader(bytes);
        reader.in.exceptions(0);
        Bug::read(reader.in, bug);
        EXPECT_FALSE(reader.in.ok());
    }
}

// A pest kind the data do not know, as the pest's own or as the one it turns into, refuses the
// record by its name: the save may be one of other data, and no pest of an unknown kind goes on.
TEST_F(BugTest, ARecordNamingAKindTheDataLackIsRefusedByTheName)
{
    std::string other_kind = bug_record(9).bytes();
    // The wrong name has as many letters as the right one, so the rest of the record keeps its
    // place.
    other_kind.replace(other_kind.find("snail"), 5, "snoil");
    gametest::Bytes reincarnation;
    reincarnation.i32(5).str("snail").f32(2.5f);
    std::string turns_into = bug_record(9).bytes();
    const std::string empty_reincarnation = gametest::Bytes().i32(30).str("").bytes();
    // The reincarnation is found by the 30 stored in front of it. Its replacement goes through
    // Bytes again, because the new name changes the length of the record.
    const std::size_t at = turns_into.find(empty_reincarnation);
    ASSERT_NE(at, std::string::npos);
    turns_into.replace(at, empty_reincarnation.size(), gametest::Bytes().i32(30).str("bemtle").bytes());
    for (const auto& [bytes, name] : {std::pair{other_kind, "snoil"}, std::pair{turns_into, "bemtle"}})
    {
        Bug bug(&field);
        gametest::Reader reader(bytes);
        const std::string fault = gametest::unknown_saved_name([&] { Bug::read(reader.in, bug); });
        EXPECT_NE(fault.find("the pest kind \"" + std::string(name) + "\""), std::string::npos) << fault;
        // The failed lookup must not leave an entry for the kind in the property tree, or a later
        // lookup would find it.
        EXPECT_EQ(common_manager.find_properties("root/bugs/" + std::string(name)), nullptr);
    }
}

} // namespace
} // namespace tavok::sunvale::pest_test
