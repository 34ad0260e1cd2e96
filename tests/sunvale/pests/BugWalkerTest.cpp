/*
 * Drives the walker of a single pest over the field's grid: finding a path, walking it, biting or
 * robbing a plant, wandering when there is none, and standing still. Most tests begin with an
 * update of zero or a placement at the plant, then step the time on and compare position, plant
 * life, sounds and held nodes. The last tests read and write walker records against bytes put
 * together by hand.
 */
#include "sunvale/pests/BugWalker.h"

#include "../game/RecordBytes.h"
#include "PestWorld.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/plants/Vegetation.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tavok::sunvale::pest_test
{
namespace
{

class BugWalkerTest : public testing::Test, protected PestWorld
{
protected:
    // The round values make results easy to follow: a speed of 50 covers 5 units in 0.1 seconds,
    // and an attack of 100 takes 1 point of plant life in 0.01 seconds.
    BugWalkerTest() { pest_kind("snail", {{"speed", "50"}, {"attack", "100"}, {"obst_radius", "10"}}); }

    math::Vector2<float> node_point(const WayMap::NodeIndex& node)
    {
        const math::Point2<int> p = field.way_map().node_position(node.column, node.row);
        return {static_cast<float>(p.x()), static_cast<float>(p.y())};
    }
    // The length walked along the path from its first node to the position.
    float walked(const NodePath& before, const BugWalker& walker)
    {
        // Nodes already passed leave the front of the path, so the difference in size counts them.
        // With three gone, the stretches from node 0 to 1 and from 1 to 2 are added, then the
        // straight rest from node 2 to the position.
        const std::size_t passed = before.size() - walker.path().size();
        float length = 0.0f;
        math::Vector2<float> at = node_point(before.front());
        for (std::size_t i = 1; i < passed; ++i)
        {
            math::Vector2<float> step = node_point(before[i]);
            step -= at;
            length += step.length();
            at = node_point(before[i]);
        }
        math::Vector2<float> rest = walker.position();
        rest -= at;
        return length + rest.length();
    }
    // Steps until the test holds, at most the count; whether it did.
    template <class Test> bool step_until(Bug& bug, Test test, int steps = 400)
    {
        // The test is asked before each step, so a condition that already holds costs no step. The
        // default of 400 steps covers 40 seconds.
        for (int i = 0; i < steps && !test(); ++i)
            bug.walker().update(0.1f);
        return test();
    }
};

TEST_F(BugWalkerTest, WalksSpeedTimesStepAndCarriesTheRestPastNodes)
{
    planted_ridge({600, 290});
    for (const float dt : {0.1f, 1.0f})
    {
        const std::shared_ptr<Bug> bug = bug_at("snail", 200, 300);
        // A step of zero finds the path without moving the pest, so the whole path can be copied
        // before walking uses up its nodes.
        bug->walker().update(0.0f);
        ASSERT_FALSE(bug->walker().path_empty());
        const NodePath before = bug->walker().path();
        bug->walker().update(dt);
        // The two steps have to cover 5 and 50 units. A remainder dropped on reaching a node would
        // make the longer walk come out too short.
        EXPECT_NEAR(walked(before, bug->walker()), 50.0f * dt, 0.01f) << dt;
        field.remove_bug(bug.get());
    }
}

TEST_F(BugWalkerTest, TheClockFactorScalesTheWalk)
{
    planted_ridge({600, 290});
    // The field's factor multiplies the pest's own speed: 50 * 0.5 over one second gives 25.
    field.speed_factor = 0.5f;
    const std::shared_ptr<Bug> bug = bug_at("snail", 200, 300);
    bug->walker().update(0.0f);
    const NodePath before = bug->walker().path();
    bug->walker().update(1.0f);
    EXPECT_NEAR(walked(before, bug->walker()), 25.0f, 0.01f);
}

TEST_F(BugWalkerTest, BitesWithOneLoopingSoundStoppedWhenTheBiteEnds)
{
    Vegetation& rose = planted_ridge({400, 290});
    const std::shared_ptr<Bug> bug = bug_at("snail", 250, 300);
    ASSERT_TRUE(step_until(*bug, [&] { return bug->walker().is_attacking(); }));
    // It faces the plant from the node it stands on.
    const WayMap& map = field.way_map();
    const WayMap::NodeIndex from =
        map.node_at(static_cast<int>(bug->position().x()), static_cast<int>(bug->position().y()));
    const Ridge& ridge = *field.ridges().front();
    const WayMap::NodeIndex to = map.node_at(ridge.position().x(), ridge.position().y());
    EXPECT_EQ(bug->walker().direction(), direction_between({from.column, from.row}, {to.column, to.row}));
    const float life = rose.life();
    bug->walker().update(0.01f);
    EXPECT_FLOAT_EQ(rose.life(), life - 1.0f);
    // looped lists each sound that was started, playing those still sounding. The first must stay
    // at one entry through the whole bite, and the second must be empty once the plant is dead.
    EXPECT_EQ(field.looped, (std::vector<std::string>{"data/sounds/bug_attack"}));
    ASSERT_EQ(field.playing.size(), 1u);
    ASSERT_TRUE(step_until(*bug, [&] { return rose.is_dead(); }));
    EXPECT_FALSE(bug->walker().is_attacking());
    EXPECT_TRUE(field.playing.empty());
    EXPECT_EQ(field.looped.size(), 1u);
}

TEST_F(BugWalkerTest, AThiefEmptiesThePlantOnceAndNeverBitesAgain)
{
    Vegetation& rose = planted_ridge({400, 290});
    rose.products().grow_product("petal");
    ASSERT_TRUE(rose.products().has_product_named("petal"));
    const std::shared_ptr<Bug> bug = bug_at("snail", 250, 300);
    bug->set_stolen_product("petal");
    ASSERT_TRUE(step_until(*bug, [&] { return bug->walker().has_stolen(); }));
    EXPECT_FALSE(rose.products().has_products());
    const float life = rose.life();
    // Five more seconds next to the plant would be ample time for a bite, so an unchanged life
    // shows that the theft has ended the attack for good.
    for (int i = 0; i < 50; ++i)
        bug->walker().update(0.1f);
    EXPECT_FLOAT_EQ(rose.life(), life);
    EXPECT_TRUE(field.playing.empty());
    EXPECT_EQ(bug->walker().target(), nullptr);
}

TEST_F(BugWalkerTest, WanderingNeverEndsInTheEntryColumns)
{
    for (int i = 0; i < 40; ++i)
    {
        // No ridge is planted, so the pest wanders. Its goal can differ from one pest to the next,
        // hence the 40 tries; columns 0 to 7 are the entry strip, and 8 is the first allowed end.
        const std::shared_ptr<Bug> bug = bug_at("snail", 500, 300);
        bug->walker().update(0.0f);
        ASSERT_FALSE(bug->walker().path_empty());
        EXPECT_GE(bug->walker().path().back().column, 8);
        field.remove_bug(bug.get());
    }
}

TEST_F(BugWalkerTest, AGridOfEightColumnsLeavesAnIdlePestStanding)
{
    // A width of 175 with nodes 25 apart gives 175 / 25 + 1 = 8 columns, numbered 0 to 7. No
    // column from 8 on is left to wander to, so the pest has to stay, and it still holds its nodes
    // on the map.
    field.way_map().init(175, 600, 25, 15);
    ASSERT_EQ(field.way_map().columns(), 8);
    const std::shared_ptr<Bug> bug = bug_at("snail", 100, 300);
    bug->walker().update(0.1f);
    EXPECT_TRUE(bug->walker().path_empty());
    EXPECT_NE(bug->walker().reservation(), -1);
}

TEST_F(BugWalkerTest, APlacedPassivePestWaitsThenBitesAtOnce)
{
    Vegetation& rose = planted_ridge({400, 290});
    const std::shared_ptr<Bug> bug = bug_at("snail", 100, 100);
    ASSERT_TRUE(bug->walker().place_at_target());
    EXPECT_TRUE(bug->walker().path_empty());
    // Without this the idle pest could stroll away from the plant while it is passive.
    bug->walker().disable_wander();
    bug->walker().set_passive(true);
    const float life = rose.life();
    bug->walker().update(0.1f);
    EXPECT_FALSE(bug->walker().is_attacking());
    EXPECT_FLOAT_EQ(rose.life(), life);
    // Ending the passive state starts the attack at once, before any update; the next step of 0.01
    // then takes the first point of life.
    bug->walker().set_passive(false);
    EXPECT_TRUE(bug->walker().is_attacking());
    bug->walker().update(0.01f);
    EXPECT_FLOAT_EQ(rose.life(), life - 1.0f);
}

TEST_F(BugWalkerTest, NoPlantToPlaceAtLeavesThePestWhereItIs)
{
    const std::shared_ptr<Bug> bug = bug_at("snail", 100, 100);
    EXPECT_FALSE(bug->walker().place_at_target());
    EXPECT_FLOAT_EQ(bug->position().x(), 100.0f);
}

TEST_F(BugWalkerTest, LosingTheTargetEndsAWalkMeantToFinish)
{
    Ridge& ridge = field.add_ridge({400, 290});
    field.plant(ridge, "rose");
    const std::shared_ptr<Bug> bug = bug_at("snail", 100, 100);
    ASSERT_TRUE(bug->walker().place_at_target());
    bug->walker().enable_finish_at_path_end();
    // With retargeting off the pest does not look for another goal once its plant is gone, and the
    // lost target counts as the end of the walk.
    bug->walker().disable_retarget();
    ridge.remove_vegetation();
    bug->walker().update(0.1f);
    EXPECT_TRUE(bug->walker().is_finished());
}

TEST_F(BugWalkerTest, NodesAreHeldAroundThePestAndFreedWithIt)
{
    WayMap& map = field.way_map();
    std::shared_ptr<Bug> bug = bug_at("snail", 500, 300);
    const WayMap::NodeIndex at = map.node_at(500, 300);
    EXPECT_FALSE(map.is_free(at.column, at.row));
    field.remove_bug(bug.get());
    // The nodes are freed together with the pest, and this pointer would keep it alive after the
    // field has let go of it.
    bug.reset();
    EXPECT_TRUE(map.is_free(at.column, at.row));
}

// The record of each version, as bytes written out by hand.
std::string walker_record(int version)
{
    gametest::Bytes bytes;
    // Each version only adds bytes at the end. The flags are set against the walker's defaults, 1
    // for passive and 0 for wandering and retargeting, so a flag that was not read shows up.
    bytes.i32(version).f32(120.5f).f32(300.0f).i32(-1);
    if (version > 0)
        bytes.u8(1);
    if (version > 1)
        bytes.f32(10.0f).f32(20.0f).u8(1).u8(1);
    if (version > 2)
        bytes.u8(0).u8(0);
    if (version > 3)
        bytes.u8(1).u8(1);
    return bytes.bytes();
}

TEST_F(BugWalkerTest, RecordsOfEveryVersionReadAndTheNewestWritesItsBytes)
{
    for (int version = 0; version <= 4; ++version)
    {
        Bug bug(&field);
        gametest::Reader reader(walker_record(version));
        BugWalker::read(reader.in, bug.walker());
        ASSERT_TRUE(reader.in.ok()) << version;
        EXPECT_TRUE(reader.at_end()) << version;
        const BugWalker& w = bug.walker();
        EXPECT_FLOAT_EQ(w.position().x(), 120.5f);
        EXPECT_EQ(w.is_passive(), version > 0) << version;
        EXPECT_EQ(w.has_stolen(), version > 1) << version;
        EXPECT_FLOAT_EQ(w.home().y(), version > 1 ? 20.0f : 0.0f);
        // Fields a version lacks keep the walker's own values.
        EXPECT_EQ(w.wanders_when_idle(), version <= 2) << version;
        EXPECT_EQ(w.retargets(), version <= 2) << version;
        EXPECT_EQ(w.is_finished(), version > 3) << version;
        if (version == 4)
        {
            gametest::Writer writer;
            BugWalker::write(writer.out, w);
            EXPECT_EQ(writer.bytes(), walker_record(4));
        }
    }
}

TEST_F(BugWalkerTest, ADamagedRecordFailsTheStream)
{
    // The first record has a version above the newest, 4. The second is cut after 10 bytes, in the
    // middle of the y coordinate, and the third has an x that is not a number.
    const std::string records[] = {
        gametest::Bytes().i32(5).bytes(),
        walker_record(4).substr(0, 10),
        gametest::Bytes().i32(0).f32(std::nanf("")).f32(0).i32(-1).bytes(),
    };
    for (const std::string& record : records)
    {
        Bug bug(&field);
        gametest::Reader reader(record);
        reader.in.exceptions(0);
        BugWalker::read(reader.in, bug.walker());
        EXPECT_FALSE(reader.in.ok());
    }
}

} // namespace
} // namespace tavok::sunvale::pest_test
