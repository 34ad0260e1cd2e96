/*
 * Pins down how skill levels, direct increments and counted events change a named factor, which
 * starts at 1 and moves by an amount held under a cap. Raising a skill goes through the rows that
 * skill_infos fills, so the tests fill them again before they look at levels and fractions. Event
 * counting is a separate path: it collects pending increments, which take_pending hands out and
 * which reach the factor when someone applies them. The small XML document supplies the levels,
 * caps and steps for both paths.
 */
#include "sunvale/game/Skills.h"

#include "GameFixture.h"
#include "RecordBytes.h"
#include "sunvale/game/SkillEvents.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// A farmer skill of two levels, a warrior skill of one, caps for "attack" and the specific stems,
// and the gathering steps of 10 and 20 products.
const char* const capped_skills_xml = R"(<character>
  <skills>
    <farmer>
      <level><new_product k="0.1"/></level>
      <level><new_product k="0.2"/><label/></level>
    </farmer>
    <warrior>
      <level><attack k="0.5"/><sell_goods k="0.25"/></level>
    </warrior>
  </skills>
  <skill_limits attack="0.3" new_product_specific="0.25"/>
  <events>
    <gather_product>
      <step value="10"><a k="0.1"/><b k="0.05"/></step>
      <step value="20"><a k="0.2"/></step>
    </gather_product>
  </events>
</character>)";

TEST(Skills, LevelsRaiseFactorsUpToTheirCaps)
{
    Skills skills(*gametest::document(capped_skills_xml));
    EXPECT_FLOAT_EQ(skills.value("new_product"), 1.0f);
    // The two farmer levels give 0.1 + 0.2 = 0.3.
    EXPECT_FLOAT_EQ(skills.limit("new_product"), 0.3f) << "no cap given: the sum of the levels";
    EXPECT_TRUE(skills.can_raise_any());

    std::map<std::string, SkillInfo> rows;
    skills.skill_infos(rows);
    ASSERT_EQ(rows.size(), 2u);
    skills.raise(rows.at("farmer"));
    EXPECT_FLOAT_EQ(skills.value("new_product"), 0.9f) << "smaller is better for new_product";
    skills.skill_infos(rows);
    EXPECT_EQ(rows.at("farmer").level, 1);
    // Level one has reached 0.1 of the 0.3, and the next level's 0.2 would complete it, so
    // fraction_next is the whole and not the step alone.
    EXPECT_NEAR(rows.at("farmer").fraction_reached, 0.1f / 0.3f, 1e-6);
    EXPECT_NEAR(rows.at("farmer").fraction_next, 1.0f, 1e-6);
    skills.raise(rows.at("farmer"));
    EXPECT_FLOAT_EQ(skills.value("new_product"), 0.7f);
    EXPECT_TRUE(skills.is_at_limit("new_product"));

    skills.skill_infos(rows);
    // Both farmer levels are taken, so the table has no next one to describe.
    EXPECT_TRUE(rows.at("farmer").next_effects.empty());
    skills.raise(rows.at("warrior"));
    EXPECT_FLOAT_EQ(skills.value("attack"), 1.3f) << "0.5 capped at 0.3";
    // skill_limits names no sell_goods, so its cap is the sum of its levels, 0.25, and the full
    // amount counts.
    EXPECT_FLOAT_EQ(skills.value("sell_goods"), 1.25f);
    EXPECT_FALSE(skills.can_raise_any());
    EXPECT_EQ(skills.level("warrior"), 1);
}

TEST(Skills, ApplyTurnsAndCapsAmounts)
{
    Skills skills(*gametest::document(capped_skills_xml));
    skills.apply("attack", 0.5f);
    EXPECT_FLOAT_EQ(skills.value("attack"), 1.3f);
    EXPECT_FLOAT_EQ(skills.progress("attack"), 1.0f);

    const std::string rose = "new_product_specific_rose";
    // The cap is given for the stem new_product_specific and holds for the rose's factor too.
    EXPECT_FLOAT_EQ(skills.limit(rose), 0.25f);
    skills.apply(rose, 0.1f);
    EXPECT_FLOAT_EQ(skills.value(rose), 0.9f);
    // An amount of 0.1 under a cap of 0.25 is 0.4 of the way.
    EXPECT_NEAR(skills.progress(rose), 0.4f, 1e-6);
    skills.apply(rose, 0.1f);
    skills.apply(rose, 0.1f);
    // The sum stops at 0.25 instead of reaching 0.3, and 1 - 0.25 leaves 0.75.
    EXPECT_FLOAT_EQ(skills.value(rose), 0.75f) << "the third increment is capped";

    skills.apply("buy_goods", 0.0f);
    EXPECT_FLOAT_EQ(skills.value("buy_goods"), 1.0f) << "an amount of 0 changes nothing";
    skills.apply("attack_specific_ant", 0.2f);
    EXPECT_FLOAT_EQ(skills.value("attack_specific_ant"), 1.0f) << "a stem without cap holds the factor";
    EXPECT_FLOAT_EQ(skills.progress("attack_specific_ant"), 0.0f);
    EXPECT_FLOAT_EQ(skills.value("never_raised"), 1.0f);
}

TEST(Skills, AtLimitWithinATolerance)
{
    Skills skills(*gametest::document(capped_skills_xml));
    // The cap is 0.3: an amount 0.0004 short of it counts as reached, one 0.001 short does not, so
    // the tolerance must lie between the two.
    skills.apply("attack", 0.2996f);
    EXPECT_TRUE(skills.is_at_limit("attack"));
    Skills other(*gametest::document(capped_skills_xml));
    other.apply("attack", 0.299f);
    EXPECT_FALSE(other.is_at_limit("attack"));
    EXPECT_FALSE(other.is_at_limit("sell_goods")) << "never applied";
}

TEST(Skills, RowsOfSkillsWithoutCapsOrWithLevelsPastTheirTable)
{
    // No factor of this skill has a cap (its amounts are 0): the fractions stay numbers.
    Skills skills(*gametest::document(
        "<character><skills><idle><level><x k=\"0\"/></level></idle></skills></character>"));
    std::map<std::string, SkillInfo> rows;
    skills.skill_infos(rows);
    EXPECT_FLOAT_EQ(rows.at("idle").fraction_reached, 0.0f);
    EXPECT_FLOAT_EQ(rows.at("idle").fraction_next, 0.0f);

    // A save may claim more levels than the table holds, or fewer than none.
    Skills loaded(*gametest::document(capped_skills_xml));
    // After three zeros comes the count 2, then a name and a level for each skill. Farmer claims 7
    // of 2 levels, warrior claims -3.
    gametest::Reader record(
        gametest::Bytes().i32(0).i32(0).i32(0).i32(2).str("farmer").i32(7).str("warrior").i32(-3).bytes());
    loaded.read(record.in);
    EXPECT_EQ(loaded.level("farmer"), 2) << "held at the table's length";
    EXPECT_EQ(loaded.level("warrior"), 0);
    loaded.skill_infos(rows);
    EXPECT_TRUE(rows.at("farmer").next_effects.empty());
    // Nothing was raised or applied on this object, so the fraction follows from the loaded level,
    // once it is held at 2.
    EXPECT_NEAR(rows.at("farmer").fraction_reached, 1.0f, 1e-6);
    EXPECT_EQ(rows.at("warrior").next_effects.size(), 2u) << "the first level is next";
    // Farmer is used up, but warrior still has its single level to take.
    EXPECT_TRUE(loaded.can_raise_any());
}

TEST(SkillEvents, StepsFillPendingIncrementsPerKind)
{
    const auto document = gametest::document(capped_skills_xml);
    Skills skills(*document);
    SkillEvents events;
    events.load_events(*document);
    const std::string rose = "new_product_specific_rose";

    // Nine counts stay one short of the first step at 10, so nothing is pending yet.
    for (int i = 0; i < 9; ++i)
        events.count(skills, rose, "gather_product");
    std::map<std::string, float> pending;
    EXPECT_FALSE(events.take_pending(pending));
    events.count(skills, rose, "gather_product");
    ASSERT_TRUE(events.take_pending(pending));
    // The first step carries a with 0.1 and b with 0.05, which gives 0.15 for the one factor.
    EXPECT_NEAR(pending.at(rose), 0.15f, 1e-6) << "the labels are not used: amounts add up";
    // The second step takes 20 counts of its own. Were it reached after 10 more, the other 10
    // would start the template again and add another 0.15.
    for (int i = 0; i < 20; ++i)
        events.count(skills, rose, "gather_product");
    ASSERT_TRUE(events.take_pending(pending));
    // The 0.15 taken before is gone: a second take gives the new 0.2 alone, even into the same
    // map.
    EXPECT_NEAR(pending.at(rose), 0.2f, 1e-6);
    EXPECT_EQ(events.steps().count(rose), 0u) << "the list is used up";

    // Counting starts again from the template unless the factor is at its cap.
    events.count(skills, rose, "gather_product");
    // A step's count runs down: the first step starts at 10 and this call takes one. The 0.15 and
    // 0.2 handed out were never applied to skills, so the rose is still below its cap of 0.25 and
    // may start again.
    EXPECT_EQ(events.steps().at(rose).front().count, 9.0f);
    // This amount puts the tulip right at its cap, so counting for it must not start a list.
    skills.apply("new_product_specific_tulip", 0.25f);
    events.count(skills, "new_product_specific_tulip", "gather_product");
    EXPECT_EQ(events.steps().count("new_product_specific_tulip"), 0u);
    events.count(skills, "attack_specific_ant", "kill_bugs_specific");
    EXPECT_EQ(events.steps().count("attack_specific_ant"), 0u) << "no template: ignored";
}

} // namespace
} // namespace tavok::sunvale
