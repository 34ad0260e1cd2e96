/*
 * Checks the prices an item is bought and sold at: the base price times a skill factor times a
 * difficulty factor, brought to a whole number. The main test writes the difficulty factors into
 * the property set, installs a table of them and runs a list of cases through both price
 * functions. The other two tests cover pricing with no table installed and the removed flag of a
 * copied item.
 */
#include "sunvale/items/ItemPrices.h"

#include "../game/GameFixture.h"
#include "TestItem.h"
#include "sunvale/game/Difficult.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Skills.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

class Prices : public gametest::Properties
{
};

TEST_F(Prices, SkillAndDifficultyScaleTheBasePriceRoundedHalfUp)
{
    put("root/difficult/dif_1_hardcore", "buy_price", "2");
    put("root/difficult/dif_1_hardcore", "sell_price", "0.5");
    DifficultParams params;
    const DifficultParams::Installed installed(params);

    struct Case
    {
        int base;
        float buy_skill;
        float sell_skill;
        int difficulty;
        int buy;
        int sell;
    };
    // Third row: 1 x 1.5 + 0.5 = 2.0 gives 2, but 1 x 1.49 + 0.5 = 1.99 is cut to 1. Fifth row: 10
    // x 2 = 20 to buy, 10 x 0.5 = 5 to sell.
    const Case cases[] = {
        {10, 1.25f, 1.0f, casual, 13, 10}, // 12.5 + 0.5 = 13.0
        {10, 1.2f, 1.0f, casual, 12, 10},  // 12.0 + 0.5 = 12.5, truncated
        {1, 1.5f, 1.49f, casual, 2, 1},    //
        {0, 1.5f, 1.5f, hardcore, 0, 0},   // nothing stays nothing
        {10, 1.0f, 1.0f, hardcore, 20, 5}, //
        {10, 1.0f, 1.0f, 2, 10, 10},       // outside the table: 1.0
    };
    const auto capped =
        gametest::document("<character><skill_limits buy_goods=\"1\" sell_goods=\"1\"/></character>");
    for (const Case& c : cases)
    {
        // New skills for each case, so amounts applied for one row do not add to the next.
        Skills skills(*capped);
        // buy_goods counts downwards when applied: give it the negative amount for a higher factor.
        skills.apply("buy_goods", -(c.buy_skill - 1.0f));
        // sell_goods keeps the sign: a factor of 1.49 is applied as +0.49.
        skills.apply("sell_goods", c.sell_skill - 1.0f);
        params.set_current(c.difficulty);
        const itemtest::TestItem item("tool", "saw", "", c.base);
        EXPECT_EQ(calc_buy_price(item, skills), c.buy) << c.base << " x " << c.buy_skill;
        EXPECT_EQ(calc_sell_price(item, skills), c.sell) << c.base << " x " << c.sell_skill;
    }
}

TEST_F(Prices, WithoutAnInstalledTableOnlyTheSkillCounts)
{
    const Skills skills;
    EXPECT_EQ(calc_buy_price(itemtest::TestItem("tool", "saw", "", 7), skills), 7);
}

TEST(Items, ACopyKeepsTheRemovedFlag)
{
    itemtest::TestItem fresh("tool", "saw");
    EXPECT_FALSE(fresh.is_removed());
    fresh.mark_removed();
    const itemtest::TestItem copy(fresh);
    EXPECT_TRUE(copy.is_removed());
}

} // namespace
} // namespace tavok::sunvale
