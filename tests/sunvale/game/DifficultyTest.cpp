/*
 * Checks the tuning a game reads from its data: coefficients per difficulty, common parameters,
 * name lists and experience thresholds. The property cases put keys into the fixture's empty
 * manager, build a holder over them and read it again after further edits, since a holder follows
 * changes until it is released. The name and level cases work on plain values or a small XML
 * document instead. An installed coefficient table also answers the global lookups, but just until
 * its scope ends.
 */
#include "GameFixture.h"
#include "sunvale/game/CommonParam.h"
#include "sunvale/game/Difficult.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/ExpLevels.h"
#include "sunvale/game/NameList.h"

#include <gtest/gtest.h>
#include <limits>

namespace tavok::sunvale
{
namespace
{

using Strings = std::vector<std::string>;

class Difficulty : public gametest::Properties
{
};

TEST_F(Difficulty, CoefficientsComeFromTheSetOfEachDifficulty)
{
    put("root/difficult/dif_0_casual", "buy_price", "0.8");
    put("root/difficult/dif_0_casual", "exp_k", "0.5");
    put("root/difficult/dif_1_hardcore", "buy_price", "1.5");
    put("root/difficult/dif_1_hardcore", "bug_life", "2");
    DifficultParams params;

    EXPECT_EQ(params.current(), 0);
    EXPECT_FLOAT_EQ(params.buy_price_k(), 0.8f);
    EXPECT_FLOAT_EQ(params.exp_k(), 0.5f);
    EXPECT_FLOAT_EQ(params.sell_price_k(), 1.0f) << "a missing key keeps 1.0";
    // Switching changes the whole set: exp_k falls from casual's 0.5 to 1.0, because a gap in the
    // hardcore set is not filled from the casual one.
    params.set_current(hardcore);
    EXPECT_FLOAT_EQ(params.buy_price_k(), 1.5f);
    EXPECT_FLOAT_EQ(params.bug_life_k(), 2.0f);
    EXPECT_FLOAT_EQ(params.exp_k(), 1.0f);

    put("root/difficult/dif_1_hardcore", "buy_price", "3"); // an edit reaches the table
    EXPECT_FLOAT_EQ(params.buy_price_k(), 3.0f);

    // The last valid choice had 3.0 and 2.0, so reading 1.0 shows that an index outside the two
    // sets does not keep the previous coefficients.
    for (const int outside : {2, 7, -1})
    {
        params.set_current(outside);
        EXPECT_FLOAT_EQ(params.buy_price_k(), 1.0f) << outside;
        EXPECT_FLOAT_EQ(params.bug_life_k(), 1.0f) << outside;
        EXPECT_FLOAT_EQ(params.pour_count_k(), 1.0f) << outside;
    }
}

TEST_F(Difficulty, TheInstalledTableLivesForItsScope)
{
    EXPECT_EQ(DifficultParams::instance(), nullptr);
    // With no table installed the global lookup falls back to 1.0, so callers need no check of
    // their own.
    EXPECT_FLOAT_EQ(current_exp_k(), 1.0f);
    put("root/difficult/dif_0_casual", "exp_k", "1.5");
    {
        DifficultParams params;
        // Declared after params and therefore destroyed first: the global pointer is cleared while
        // the table still exists.
        const DifficultParams::Installed installed(params);
        EXPECT_EQ(DifficultParams::instance(), &params);
        EXPECT_FLOAT_EQ(current_exp_k(), 1.5f);
    }
    EXPECT_EQ(DifficultParams::instance(), nullptr);
}

TEST(DifficultNames, NamesAndScoreKeys)
{
    EXPECT_STREQ(difficult_name(casual), "casual");
    EXPECT_STREQ(difficult_name(hardcore), "hardcore");
    EXPECT_STREQ(difficult_name(7), "unknown");
    EXPECT_EQ(make_score_key("adventure", casual), "adventure_casual");
    EXPECT_EQ(make_score_key("adventure", hardcore), "adventure_hardcore");
}

TEST_F(Difficulty, CommonParametersHaveDefaultsAndFollowEdits)
{
    {
        const CommonParam defaults;
        EXPECT_EQ(defaults.gold_at_start(), 0);
        EXPECT_EQ(defaults.water_at_start(), 5);
        EXPECT_FLOAT_EQ(defaults.bouquet_price_k(), 1.3f);
        EXPECT_TRUE(defaults.vegetations_at_start().empty());
    }
    put("root/common", "gold_at_start", "150");
    put("root/common", "vegetations_at_start", " romashka ;  tulip; rose ");
    CommonParam params;
    EXPECT_EQ(params.gold_at_start(), 150);
    EXPECT_EQ(params.vegetations_at_start(), (Strings{"romashka", "tulip", "rose"}));

    // The key exists by now, so put() changes its value and announces it; params shows 20 without
    // being rebuilt.
    put("root/common", "gold_at_start", "20");
    EXPECT_EQ(params.gold_at_start(), 20);
    params.release_holder();
    put("root/common", "gold_at_start", "99");
    EXPECT_EQ(params.gold_at_start(), 20) << "released: the last reading stays";
}

TEST(NameLists, SplitAtSemicolons)
{
    // Blanks, tabs and line breaks around a name are trimmed. An empty name counts before or
    // between semicolons, but an empty last piece is dropped: "a;;b" gives three names, "a;  "
    // just one.
    const std::vector<std::pair<std::string, Strings>> cases = {
        {"", {}},
        {"romashka", {"romashka"}},
        {"a; b;c;", {"a", "b", "c"}},
        {"a;;b", {"a", "", "b"}},
        {" a \t;\n b ", {"a", "b"}},
        {";a", {"", "a"}},
        {"a;  ", {"a"}},
    };
    for (const auto& [text, names] : cases)
        EXPECT_EQ(split_name_list(text), names) << '"' << text << '"';
}

TEST(ExperienceLevels, ThresholdsFromTheDocumentTimesTheCoefficient)
{
    const auto skills = gametest::document("<root><exp_levels><level l=\"100\"/><note/><level "
                                           "l=\"150\"/><level l=\"200\"/></exp_levels></root>");
    // The node is looked up from the document's top.
    EXPECT_TRUE(ExpLevels::from_document(*skills, 1.0f).thresholds().empty());

    const auto top = gametest::document(
        "<exp_levels><level l=\"100\"/><note/><level l=\"150\"/><level l=\"200\"/></exp_levels>");
    // Each l is a step from the level before, so the thresholds are running sums times the
    // coefficient: 100, 250, 450 become 150, 375, 675 at 1.5. The note element is skipped.
    EXPECT_EQ(ExpLevels::from_document(*top, 1.5f).thresholds(), (std::vector<int>{150, 375, 675}));
    EXPECT_EQ(ExpLevels::from_document(*top, 1.0f).thresholds(), (std::vector<int>{100, 250, 450}));
    EXPECT_TRUE(ExpLevels::from_document(*gametest::document("<other/>"), 1.0f).thresholds().empty());
}

TEST(ExperienceLevels, LevelsAndThresholdsContinuePastTheTable)
{
    const ExpLevels levels({100, 250, 450});
    // A threshold already belongs to the level it opens: 99 is level 0, 100 is level 1. Past the
    // table the last step, 450 - 250 = 200, repeats: 650 opens level 4 and 1050 = 450 + 3 * 200
    // level 6.
    const std::vector<std::pair<int, int>> experience_to_level = {{0, 0},   {99, 0},  {100, 1}, {449, 2},
                                                                  {450, 3}, {649, 3}, {650, 4}, {1050, 6}};
    for (const auto& [experience, level] : experience_to_level)
        EXPECT_EQ(levels.level_for(experience), level) << experience;
    // Level n starts at entry n - 1, and levels up to 0 start at 0. Level 5 lies two steps past
    // the table: 450 + 2 * 200 = 850.
    const std::vector<std::pair<int, int>> level_to_threshold = {
        {-1, 0}, {0, 0}, {1, 100}, {3, 450}, {5, 850}};
    for (const auto& [level, threshold] : level_to_threshold)
        EXPECT_EQ(levels.threshold_for(level), threshold) << level;

    EXPECT_EQ(ExpLevels().level_for(1000), 0);
    EXPECT_EQ(ExpLevels().threshold_for(3), 0);
    const ExpLevels single({100});
    EXPECT_EQ(single.level_for(250), 2) << "one entry steps from 0";
    EXPECT_EQ(single.threshold_for(2), 0);
}

TEST(ExperienceLevels, ATableWhoseLastStepDoesNotRiseStopsThere)
{
    // The last step would divide by zero (or by a negative step).
    for (const std::vector<int>& table :
         {std::vector<int>{100, 200, 200}, std::vector<int>{0}, std::vector<int>{100, 300, 250}})
    {
        const ExpLevels levels(table);
        // The last steps are 200 - 200 = 0, 0 - 0 = 0 and 250 - 300 = -50, so 10000 ends at levels
        // 3, 1 and 3, the table sizes.
        EXPECT_EQ(levels.level_for(10000), static_cast<int>(table.size())) << table.back();
    }
    // The last step is 1, so level 1000 would start 998 past the largest int; the sum has to be
    // clamped before it overflows.
    const ExpLevels steep({std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()});
    EXPECT_EQ(steep.threshold_for(1000), std::numeric_limits<int>::max()) << "held at the int range";
    EXPECT_EQ(steep.level_for(std::numeric_limits<int>::max()), 2);
}

} // namespace
} // namespace tavok::sunvale
