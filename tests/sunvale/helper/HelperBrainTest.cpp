/*
 * Follows the helper's choice of work and what comes of it: weighing candidates by kind and
 * distance, walking to the target, then watering, gathering or striking. A single short calculate
 * lets the brain pick a target, and run then gives it time to act. Settings fix the weights and
 * the hunger time so that the outcome does not hang on chance. Starvation overrides the choice of
 * work and sends the helper home, and a whistle turns it away from its current kind for a while.
 */
#include "HelperWorld.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/helper/HelperTargetGoHome.h"
#include "sunvale/helper/HelperTargetWalk.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using helper_test::HelperWorld;
using Candidate = HelperBrain::Candidate;

TEST(HelperBrainOrder, HeavierKindsFirstThenTheNearerAndTiesKeepKindOrder)
{
    // The weights are indexed by kind: 0 and 1 weigh the same, 2 weighs less.
    const HelperBrain::Weights weights{0.5f, 0.5f, 0.2f};
    const struct
    {
        Candidate a;
        Candidate b;
        bool before;
    } cases[] = {
        {{0, 10.0f, {}}, {2, 1.0f, {}}, true}, // weight wins over distance
        {{2, 1.0f, {}}, {0, 10.0f, {}}, false},
        {{1, 5.0f, {}}, {0, 10.0f, {}}, true}, // equal weights: the nearer
        {{0, 5.0f, {}}, {1, 5.0f, {}}, false}, // equal in both: neither
        {{1, 5.0f, {}}, {0, 5.0f, {}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperBrain::candidate_before(weights, c.a, c.b), c.before) << c.a.kind << " " << c.b.kind;

    // Neither of two tied candidates comes before the other, so a stable sort leaves them in the
    // order they were added. An ordinary sort would not promise that.
    std::vector<Candidate> tied{{0, 5.0f, {}}, {1, 5.0f, {}}, {2, 5.0f, {}}};
    std::stable_sort(tied.begin(), tied.end(),
                     [](const Candidate& a, const Candidate& b) {
                         return HelperBrain::candidate_before({0.3f, 0.3f, 0.3f}, a, b);
                     });
    EXPECT_EQ(tied[0].kind, 0);
    EXPECT_EQ(tied[1].kind, 1);
    EXPECT_EQ(tied[2].kind, 2);
}

class HelperBrainTest : public testing::Test, protected HelperWorld
{
protected:
    HelperBrainTest() { game.set_difficult(hardcore); }
};

TEST_F(HelperBrainTest, WeightsGrowWithTheHelperSkills)
{
    Helper& h = attached();
    HelperBrain::Weights weights = h.brain().weights();
    for (const float weight : weights)
        EXPECT_FLOAT_EQ(weight, 0.1f) << "level 0";
    raise_skill("helper_pour", 9);
    raise_skill("helper_attack", 2);
    weights = h.brain().weights();
    EXPECT_FLOAT_EQ(weights[0], 0.1f);
    // A level adds 0.1 to the starting 0.1: nine levels of pouring give 1.0, two of attack give
    // 0.3.
    EXPECT_NEAR(weights[1], 1.0f, 1e-6f);
    EXPECT_NEAR(weights[2], 0.3f, 1e-6f);
}

TEST_F(HelperBrainTest, AKindOfWeightZeroIsNeverTakenAndTheHelperWanders)
{
    // Without any skill levels the start value is the whole weight, so 0 rules out the pest
    // although it stands there to be struck.
    setting("start_skill_prob", "0");
    auto pest = pest_at(*farm, 150, 100);
    Helper& h = attached();
    run(h, 3.0f);
    EXPECT_EQ(h.brain().current_kind(), helper_target_none);
    // Wandering is a target too, but it counts as no kind of work.
    EXPECT_NE(dynamic_cast<HelperTargetWalk*>(h.brain().target()), nullptr);
    EXPECT_TRUE(pest->hits.empty());
}

TEST_F(HelperBrainTest, TheHelperWalksToAThirstyPlantAndWatersItForFree)
{
    // The high start value makes the helper take the job at the first calculate, which the next
    // checks rely on.
    setting("start_skill_prob", "2");
    Vegetation& rose = thirsty_rose();
    Helper& h = attached();
    // One short step is enough to choose the plant and find a path; the long run after it covers
    // the walk and the watering.
    h.calculate(0.032f);
    EXPECT_EQ(h.brain().current_kind(), helper_target_pour);
    ASSERT_NE(h.brain().target(), nullptr);
    EXPECT_FALSE(h.brain().target()->path().empty());
    run(h, 15.0f);
    EXPECT_FALSE(rose.is_hungry());
    rose.grow(0.01f); // the plant tells of its watering at its next step
    EXPECT_EQ(events.pours, std::vector<bool>{false}) << "watered by the helper, not the player";
}

TEST_F(HelperBrainTest, TheHelperGathersARipeProductAndThePlayerGainsItsExperience)
{
    setting("start_skill_prob", "2");
    const std::string node = "root/vegetations/rose/nodes/node_1";
    put(common_manager, "root/vegetations/rose/nodes", "nodes_count", "1");
    put(common_manager, node, "offset", "0; -30");
    // One node with one product of probability 1 leaves no doubt about what ripens.
    put(common_manager, node, "available_products", "1");
    put(common_manager, node + "/product_1", "product", "petal");
    put(common_manager, node + "/product_1", "probability", "1");
    put(common_manager, "root/products/petal", "exp", "5");
    resources.add_image("root/products/petal", 10, 8);
    // A box with room for the products.
    farm->product_storage().add_place("box_1", {640, 188}, 38, 6, 0);
    farm->product_storage().set_unit_count(1);
    auto rose = std::make_shared<Vegetation>();
    rose->change_to("rose");
    ASSERT_TRUE(farm->plant_on_free_ridge(rose));
    rose->restart();
    // The timer is set to 0 so that the product need not be waited for, and growing stops as soon
    // as one is there, 100 steps at the latest.
    rose->set_product_timer(0.0f);
    for (int i = 0; i < 100 && !rose->has_plain_product(); ++i)
        rose->grow(0.1f);
    ASSERT_TRUE(rose->has_plain_product());

    Helper& h = attached();
    // Taken just before the helper starts, so the difference below is what gathering brought.
    const int before = game.experience();
    h.calculate(0.032f);
    EXPECT_EQ(h.brain().current_kind(), helper_target_product);
    run(h, 15.0f);
    EXPECT_FALSE(rose->has_products());
    EXPECT_EQ(game.experience() - before, 5) << "the product's experience, once";
}

TEST_F(HelperBrainTest, TheHelperStrikesAPestInRangeAndItsKillCounts)
{
    setting("start_skill_prob", "2");
    auto pest = pest_at(*farm, 150, 100);
    // A life of 3 outlasts one blow of 2 but not a second, so the kill has to come with the second
    // hit.
    pest->life = 3.0f;
    Helper& h = attached();
    h.calculate(0.032f);
    EXPECT_EQ(h.brain().current_kind(), helper_target_bug);
    run(h, 0.1f);
    ASSERT_EQ(pest->hits.size(), 1u);
    EXPECT_FLOAT_EQ(pest->hits[0], 2.0f) << "doubled while boosted";
    EXPECT_EQ(h.direction(), 1) << "turned to the pest";
    // At about 0.4 s the first blow must still be the only one; by about 0.7 s the next has
    // fallen.
    run(h, 0.3f);
    EXPECT_EQ(pest->hits.size(), 1u) << "one blow per attack period";
    run(h, 0.3f);
    EXPECT_EQ(pest->hits.size(), 2u);
    EXPECT_EQ(events.kills, 1);
    EXPECT_EQ(game.experience(), 7);
}

TEST_F(HelperBrainTest, AWhistleStopsTheHelperAndTurnsItToOtherWorkForTenSeconds)
{
    setting("start_skill_prob", "2");
    auto pest = pest_at(*farm, 150, 100);
    thirsty_rose();
    Helper& h = attached();
    h.calculate(0.032f);
    ASSERT_EQ(h.brain().current_kind(), helper_target_bug) << "the nearer of equal weights";

    h.whistle();
    EXPECT_EQ(h.brain().target(), nullptr);
    // The two runs stop at 0.7 s and 0.8 s, on either side of the 750 ms wait.
    run(h, 0.7f);
    EXPECT_EQ(h.brain().target(), nullptr) << "it waits 750 ms";
    run(h, 0.1f);
    EXPECT_EQ(h.brain().current_kind(), helper_target_pour) << "the pest is refused";
    EXPECT_EQ(h.brain().last_kind(), helper_target_bug);

    // The clock is moved without stepping the helper, so it does no work in between. Dropping the
    // target then makes it choose afresh; otherwise it could simply go on with the plant.
    clock.advance_ms(10000);
    h.drop_target();
    h.calculate(0.032f);
    EXPECT_EQ(h.brain().current_kind(), helper_target_bug) << "after 10 s pests count again";
}

TEST_F(HelperBrainTest, AWhistleWhileStarvedLeavesTheBrainAlone)
{
    setting("start_skill_prob", "2");
    // With equal bounds the hunger time is fixed at 1 s, so a run of 1.2 s is sure to starve the
    // helper.
    setting("hunger_min", "1");
    setting("hunger_max", "1");
    pest_at(*farm, 150, 100);
    Helper& h = attached();
    run(h, 1.2f);
    ASSERT_TRUE(h.is_starved());
    h.calculate(0.032f);
    HelperTarget* home = h.brain().target();
    ASSERT_NE(dynamic_cast<HelperTargetGoHome*>(home), nullptr);
    clock.advance_ms(2000);
    h.whistle();
    // The same object must still be the target: a whistle that dropped it and chose home again
    // would not pass.
    EXPECT_EQ(h.brain().target(), home);
}

TEST_F(HelperBrainTest, AStarvedHelperTakesNoJobAndWalksHomeToTheRightEdge)
{
    setting("start_skill_prob", "2");
    setting("hunger_min", "1");
    setting("hunger_max", "1");
    auto pest = pest_at(*farm, 150, 100);
    Helper& h = attached();
    run(h, 1.2f);
    ASSERT_TRUE(h.is_starved());
    // The helper may have struck while it was not yet starved, so later blows are measured against
    // this count.
    const std::size_t hits = pest->hits.size();
    // At most 2000 steps of 0.032 s, 64 s in all, are given for the walk, and the target is
    // checked after each of them.
    for (int i = 0; i < 2000 && !h.is_at_home(); ++i)
    {
        run(h, 0.032f);
        ASSERT_EQ(h.brain().current_kind(), helper_target_none);
        ASSERT_NE(dynamic_cast<HelperTargetGoHome*>(h.brain().target()), nullptr);
    }
    EXPECT_TRUE(h.is_at_home());
    EXPECT_EQ(pest->hits.size(), hits) << "no blow while starved";
    const WayMap& map = farm->way_map();
    // Home is the last column of the way map, whatever its size.
    EXPECT_EQ(map.node_at(static_cast<int>(h.position().x()), static_cast<int>(h.position().y())).column,
              map.columns() - 1);
    const math::Vector2<float> home = h.position();
    run(h, 1.0f);
    EXPECT_EQ(h.position(), home) << "at home it rests";
}

TEST_F(HelperBrainTest, ABoxedInHelperSearchesItsWayHomeOncePerSecond)
{
    setting("hunger_min", "1");
    setting("hunger_max", "1");
    Helper& h = attached(200.0f, 150.0f);
    run(h, 1.2f);
    ASSERT_TRUE(h.is_starved());
    // The helper may have moved during the 1.2 s it took to starve, so it is put back on the cell
    // that is walled in below.
    place(200.0f, 150.0f); // off the home row, which a helper boxed in on it would count as home
    WayMap& map = farm->way_map();
    const WayMap::NodeIndex cell = map.node_at(200, 150);
    // The eight cells around the helper are reserved while its own stays free, so no way leads
    // out.
    for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr)
            if (dc != 0 || dr != 0)
                map.reserve_around(map.node_position(cell.column + dc, cell.row + dr), 0);
    // The earlier target may hold a path found before the cells were reserved. Dropping it forces
    // a new search, which must fail and leave the path empty.
    h.drop_target();
    h.calculate(0.032f);
    HelperTarget* home = h.brain().target();
    ASSERT_NE(dynamic_cast<HelperTargetGoHome*>(home), nullptr);
    EXPECT_TRUE(home->path().empty());
    // 0.9 s stays inside the one-second pause between searches, so the target object must be
    // unchanged.
    run(h, 0.9f);
    EXPECT_EQ(h.brain().target(), home) << "the failed search is not repeated every frame";
    EXPECT_FALSE(h.is_at_home());
}

} // namespace
} // namespace tavok::sunvale
