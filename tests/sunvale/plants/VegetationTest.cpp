/*
 * Follows a plant through refill, hunger, pouring, upgrade, degrading, damage and death. Time
 * passes through grow: the first update refills the plant with a random amount, hunger() counts
 * down from it, the plant is hungry below half and dies or degrades at zero. Because the amount is
 * random, the tests take their steps from max_hunger() after a grow(0.0f). A change of kind has
 * two stages: the plant keeps a pending upgrade or degrade, and the caller takes it and calls
 * change_to.
 */
#include "PlantWorld.h"
#include "sunvale/game/DifficultParams.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using plant_test::PlantWorld;

class VegetationTest : public testing::Test, protected PlantWorld
{
protected:
    VegetationTest() : ridge(farm.add_ridge({100, 200})), rose(farm.plant(ridge, "rose")) {}

    // Refilled, then just below half of the refill.
    static void make_hungry(Vegetation& plant)
    {
        // This zero step performs a refill that is due, either the first one or the one after a
        // pour. Before it max_hunger() may be 0, and the half step below would pass no time.
        plant.grow(0.0f);
        plant.grow(plant.max_hunger() / 2.0f);
        plant.grow(0.01f);
        // A failed ASSERT leaves this helper but not the calling test, which then carries on.
        ASSERT_TRUE(plant.is_hungry());
    }

    Ridge& ridge;
    std::shared_ptr<Vegetation> rose;
};

TEST_F(VegetationTest, FirstUpdateRefillsWithinTheBoundsAndHungerStartsBelowHalf)
{
    // The refill is random, so 200 fresh plants are tried against the bounds 25 and 70.
    for (int i = 0; i < 200; ++i)
    {
        Vegetation plant;
        plant.change_to("rose");
        plant.set_ridge(&ridge);
        plant.grow(0.0f);
        ASSERT_GE(plant.hunger(), 25.0f);
        ASSERT_LE(plant.hunger(), 70.0f);
    }
    // Drops what the 200 plants logged, so that the counts below belong to the rose alone.
    log.lines.clear();
    rose->grow(0.0f);
    ASSERT_EQ(log.count("poured"), 1) << "a new plant's refill is reported, not by the player";
    const float full = rose->max_hunger();
    rose->grow(full / 2.0f);
    EXPECT_FALSE(rose->is_hungry()) << "exactly half is not yet hungry";
    rose->grow(0.001f);
    EXPECT_TRUE(rose->is_hungry());
    EXPECT_EQ(log.count("hungry"), 1);
    EXPECT_EQ(farm.hints.back(), "farm_location_test water 130,220");
    EXPECT_EQ(game.tutorial_vegetation(), rose.get());
}

TEST_F(VegetationTest, APourOfAHungryPlantRefillsAtTheNextUpdateAndCountsTowardsTheUpgrade)
{
    kind("rose", {{"upgrade", "3"}, {"upgrade_to_vegetation", "tulip"}});
    // Naming the same kind again starts the plant over with the new upgrade count.
    rose->change_to("rose");
    EXPECT_EQ(rose->pours_left(), 3);
    rose->pour(true);
    EXPECT_EQ(rose->pours_left(), 3) << "a plant that is not hungry takes no water";
    for (int pour = 1; pour <= 3; ++pour)
    {
        make_hungry(*rose);
        // Odd pours come from the player, so the third does too; that is what the refill reports
        // at the end.
        rose->pour(pour % 2 == 1);
        // A pour empties both values instead of filling them. The next grow sees that and does the
        // refill.
        EXPECT_EQ(rose->hunger(), 0.0f);
        EXPECT_EQ(rose->max_hunger(), 0.0f) << "no tint until the refill";
    }
    std::string upgrade;
    EXPECT_TRUE(rose->take_pending_upgrade(upgrade));
    EXPECT_EQ(upgrade, "tulip");
    EXPECT_FALSE(rose->take_pending_upgrade(upgrade)) << "taken once";
    EXPECT_TRUE(rose->first_product_after_upgrade());
    rose->grow(0.0f);
    EXPECT_EQ(log.lines.back(), "poured by player");
    // One sound for each of the three accepted pours; the refused pour and the new plant's first
    // refill add none.
    EXPECT_EQ(farm.sounds, std::vector<std::string>(3, "data/sounds/vegetation_pour"));
}

TEST_F(VegetationTest, PoursToUpgradeFollowTheDifficultyFactor)
{
    struct Case
    {
        const char* upgrade;
        const char* factor;
        int pours;
    };
    // The results fit adding 0.5 to the product and cutting towards zero: 3 x 1.5 = 4.5 gives 5, 4
    // x 0.8 = 3.2 gives 3, -1 gives -0.5 and so 0, and -1.5 gives -1.
    for (const Case& c : {Case{"3", "1", 3}, Case{"3", "1.5", 5}, Case{"4", "0.8", 3}, Case{"-1", "1", 0},
                          Case{"-1", "1.5", -1}})
    {
        put(common_manager, "root/difficult/dif_0_casual", "pour_count", c.factor);
        DifficultParams params;
        params.set_current(0);
        const DifficultParams::Installed installed(params);
        // Here -1 stands for a kind without the property, so it is removed rather than written,
        // and the plant falls back to its default.
        if (std::string(c.upgrade) == "-1")
            common_manager.find_properties("root/vegetations/rose")->remove_property("upgrade");
        else
            kind("rose", {{"upgrade", c.upgrade}});
        Vegetation plant;
        plant.change_to("rose");
        EXPECT_EQ(plant.pours_to_upgrade(), c.pours) << c.upgrade << " x " << c.factor;
    }
}

TEST_F(VegetationTest, RunningDryKillsOrDegradesTheWholeWay)
{
    rose->grow(0.0f);
    // Running down to exactly zero is enough to die; hunger need not go below it.
    rose->grow(rose->max_hunger());
    EXPECT_TRUE(rose->is_dead());
    EXPECT_EQ(log.lines.back(), "died");

    kind("tulip", {{"degrade_to_vegetation", "rose"}});
    Ridge& second = farm.add_ridge({300, 200});
    const std::shared_ptr<Vegetation> tulip = farm.plant(second, "tulip");
    tulip->grow(0.0f);
    tulip->grow(tulip->max_hunger() + 1.0f);
    EXPECT_FALSE(tulip->is_dead());
    EXPECT_TRUE(tulip->is_degrading());
    std::string degrade;
    ASSERT_TRUE(tulip->take_pending_degrade(degrade));
    EXPECT_EQ(degrade, "rose");
    // The plant does not change by itself. Until this call it is still a tulip, marked as
    // degrading.
    tulip->change_to(degrade);
    log.lines.clear();
    tulip->grow(0.0f);
    EXPECT_EQ(log.count("poured"), 1);
    EXPECT_FALSE(tulip->is_degrading()) << "cleared by the refill after the change of kind";
    EXPECT_EQ(tulip->name_string(), "rose");
}

TEST_F(VegetationTest, TheFirstPlantThatWouldDieIsSavedWhileTheHintWasNotShown)
{
    farm.hints_on = true;
    rose->grow(0.0f);
    // Half a unit is left, yet the rescue already steps in. It sets hunger to 0 as a pour does, so
    // the next update refills the plant instead of killing it.
    rose->grow(rose->max_hunger() - 0.5f);
    EXPECT_FALSE(rose->is_dead());
    EXPECT_EQ(rose->hunger(), 0.0f);
    EXPECT_EQ(
        std::count(farm.hints.begin(), farm.hints.end(), "farm_location_1 first_vegetation_dead 130,220"), 1);
    // Marks the hint as shown by hand; the same steps then run without a rescue.
    farm.shown.insert("first_vegetation_dead");
    rose->grow(0.0f);
    rose->grow(rose->max_hunger() - 0.5f);
    EXPECT_NEAR(rose->hunger(), 0.5f, 0.01f) << "no rescue once the hint was shown";
    rose->grow(1.0f);
    EXPECT_TRUE(rose->is_dead());
}

TEST_F(VegetationTest, DamageDownToZeroDestroysAndNeverGoesBelow)
{
    kind("rose", {{"life", "10"}});
    rose->change_to("rose");
    rose->damage(4.0f);
    EXPECT_EQ(rose->life(), 6.0f);
    EXPECT_FALSE(rose->is_dead());
    rose->damage(6.0f);
    EXPECT_TRUE(rose->is_dead());
    // Comparing the whole log shows that a plant killed by damage reports destroyed and not also
    // died.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"attacked 4", "attacked 6", "destroyed"}));

    kind("tulip", {{"degrade_to_vegetation", "rose"}});
    rose->change_to("tulip");
    // The damage exceeds the life left, which stops at 0. With a degrade kind set, the plant waits
    // for the change instead of dying.
    rose->damage(25.0f);
    EXPECT_EQ(rose->life(), 0.0f);
    EXPECT_FALSE(rose->is_dead());
    std::string degrade;
    EXPECT_TRUE(rose->take_pending_degrade(degrade));
    EXPECT_GT(rose->hunger(), 0.0f) << "a bitten plant that degrades gets water";
}

TEST_F(VegetationTest, ClickAndCursorWaterWithinTwentyFourOfTheCentre)
{
    make_hungry(*rose);
    const math::Point2<int> centre = ridge.position();
    EXPECT_EQ(rose->cursor_kind(centre + math::Point2<int>{24, 0}, &ridge, farm.inventory()), 0)
        << "no water";
    // Without water the click is still taken and reported, but the plant stays hungry.
    EXPECT_TRUE(rose->on_click(centre, &ridge, &game));
    EXPECT_EQ(log.lines.back(), "no water");
    EXPECT_TRUE(rose->is_hungry());

    farm.add_water(2);
    EXPECT_EQ(rose->cursor_kind(centre + math::Point2<int>{24, 0}, &ridge, farm.inventory()), 5);
    // 15 and 20 give a distance of 25 (225 + 400 = 625), though neither part exceeds 24, so the
    // reach is a circle and not a square.
    EXPECT_EQ(rose->cursor_kind(centre + math::Point2<int>{15, 20}, &ridge, farm.inventory()), 0)
        << "25 away";
    EXPECT_FALSE(rose->on_click(centre + math::Point2<int>{0, 25}, &ridge, &game));
    EXPECT_TRUE(rose->is_hungry());
    EXPECT_TRUE(rose->on_click(centre + math::Point2<int>{0, 24}, &ridge, &game));
    // The pour ends the hunger at once, before the next update brings the refill.
    EXPECT_FALSE(rose->is_hungry());
    EXPECT_EQ(farm.held("water"), 1) << "one water spent and purged";
}

TEST_F(VegetationTest, ACopyBindsItsOwnPropertiesAndOutlivesItsSource)
{
    auto source = std::make_unique<Vegetation>();
    source->change_to("rose");
    const Vegetation copy(*source);
    source.reset();
    // The changes come after the source is gone, so they reach the copy only through bindings of
    // its own.
    put(common_manager, "root/vegetations/rose", "life", "33");
    put(common_manager, "root/vegetations/rose/nodes", "nodes_count", "3");
    EXPECT_EQ(copy.max_life(), 33.0f);
    EXPECT_EQ(copy.products().slots().size(), 3u);
}

TEST_F(VegetationTest, AnEmptyKindBindsTheBareSetAndHasNoPicture)
{
    Vegetation plant;
    plant.change_to("");
    EXPECT_EQ(plant.image(), nullptr);
    EXPECT_NE(common_manager.find_properties("root/vegetations/"), nullptr);
}

TEST(VegetationTint, RisesFromAQuarterLeftToAlpha191AtEmpty)
{
    struct Case
    {
        float hunger;
        float max_hunger;
        int alpha;
    };
    // With a maximum of 40 the tint starts below 10. At 5 it is halfway, 191 / 2 = 95.5 cut to 95,
    // and at 0 it is the full 191. A maximum of 0 gives no tint, which covers a plant waiting for
    // its refill.
    for (const Case& c :
         {Case{10, 0, 0}, Case{40, 40, 0}, Case{10, 40, 0}, Case{5, 40, 95}, Case{0, 40, 191}})
        EXPECT_EQ(Vegetation::red_tint_alpha(c.hunger, c.max_hunger), c.alpha)
            << c.hunger << "/" << c.max_hunger;
}

TEST_F(VegetationTest, TheRedTintLiesOverThePlantWithTheContextsTranslation)
{
    rose->grow(0.0f);
    // Just short of dry, where the tint is close to its strongest and the plant still lives.
    rose->grow(rose->max_hunger() - 0.01f);
    Zest::MemoryImage canvas;
    canvas.Create(400, 400);
    canvas.ClearBits();
    Zest::Graphics graphics(&canvas);
    graphics.Translate(-50, -100);
    rose->draw(&graphics);
    // The plant's top-left: ridge centre (130, 220) + offset (-20, -50), moved by the translation.
    const uint32_t pixel = canvas.GetBits()[(70 + 1) * 400 + 60 + 1];
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    EXPECT_GT(red, 0xB0) << std::hex << pixel;
    EXPECT_LT(green, 0x40) << std::hex << pixel;
    EXPECT_EQ(canvas.GetBits()[(70 - 2) * 400 + 60 - 2], 0u) << "nothing outside the plant";
}

} // namespace
} // namespace tavok::sunvale
