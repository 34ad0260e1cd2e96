// The hint layer's answers to the game's events: the experience of fast gathering, the warnings'
// pace, the coin for a pest killed on a bare field, and bars that go with what they stand over.
#include "sunvale/hints/HintLayer.h"

#include "../pests/PestWorld.h"
#include "lumo/text/StringSpot.h"
#include "platform/system/Clock.h"
#include "sunvale/hints/HintLayerImpl.h"
#include "sunvale/hints/HintWorld.h"
#include "sunvale/items/Product.h"
#include "zest/util/StringUtil.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::pest_test
{
namespace
{

// The layer's view of the test's pest farm: its pests and plants, and products the test holds.
class TestHintWorld : public HintWorld
{
public:
    explicit TestHintWorld(PestWorld& world) : world_(world) {}

    Game* game() override { return &world_.game; }
    // Compares addresses without following the pointer, so a bug that is already gone can still be
    // asked about and gives an empty result.
    std::shared_ptr<Bug> find_bug(const Bug* bug) override
    {
        for (const std::shared_ptr<Bug>& held : world_.field.bugs)
            if (held.get() == bug)
                return held;
        return {};
    }
    std::shared_ptr<Vegetation> find_vegetation(const Vegetation* vegetation) override
    {
        for (const std::shared_ptr<Ridge>& ridge : world_.field.ridges())
            if (ridge->vegetation() == vegetation)
                return ridge->vegetation_ptr();
        return {};
    }
    // The plant is ignored, which lets the tests report products with a null plant.
    std::shared_ptr<Product> find_product(const Vegetation*, const Product* product) override
    {
        for (const std::shared_ptr<Product>& held : products)
            if (held.get() == product)
                return held;
        return {};
    }
    std::shared_ptr<const HelperGauge> find_helper(const Helper*) override { return {}; }
    float day_length() const override { return 120.0f; }
    float time_left() const override { return time; }
    // No owl reward is offered, and the two output values are left as they were.
    bool owl_reward(float&, int&) const override { return false; }
    void spawn_product_effect(const math::Point2<int>&, const std::string& name) override
    {
        effects.push_back(name);
    }
    void spawn_exp_effect(const math::Point2<int>&, const std::string&) override {}
    void spawn_gold_effect(const math::Point2<int>&, const std::string&) override {}
    void spawn_water_effect(const math::Point2<int>&) override {}
    void spawn_pour_effect(const math::Point2<int>&) override {}

    std::vector<std::shared_ptr<Product>> products;
    std::vector<std::string> effects;
    // Seconds left of the 120 in the day. The default is the middle of the day; a test that needs
    // the day's start sets it higher.
    float time = 60.0f;

private:
    PestWorld& world_;
};

class HintLayerTest : public testing::Test, protected PestWorld
{
protected:
    // Members are built in the order they are declared: the world view first, then the layer that
    // uses it, then the reference into that layer. Reordering the declarations would break this.
    HintLayerTest() : hint_world(*this), layer(nullptr, hint_world), impl(layer.impl())
    {
        resources.add_font("root/bonus_events_white/font");
        resources.add_font("root/float_points/font");
        // The amounts the tests expect come from here: 5 for gathering a petal and 3 for killing a
        // snail.
        put(common_manager, "root/products/petal", "exp", "5");
        pest_kind("snail", {{"life", "4"}, {"exp", "3"}});
        platform::set_clock(&clock);
    }
    // The clock is a member and is destroyed after this body, so the platform must stop pointing
    // at it first.
    ~HintLayerTest() override { platform::set_clock(nullptr); }

    // The world view keeps the product for the rest of the test, so the layer can find it by
    // address even after the caller's own pointer is gone.
    std::shared_ptr<Product> product(const math::Point2<int>& at)
    {
        auto made = std::make_shared<Product>();
        made->load("petal");
        made->set_drop_point(at);
        hint_world.products.push_back(made);
        return made;
    }
    // Needs at least one text in the list.
    std::wstring last_text() const { return impl.floating_texts().back().spot->text(); }

    platform::FakeClock clock{100000};
    TestHintWorld hint_world;
    HintLayer layer;
    HintLayer::Impl& impl;
};

TEST_F(HintLayerTest, AFastGatherMultipliesTheExperienceByHowSoonItCame)
{
    struct Case
    {
        float after;
        int multiplier;
    };
    // A petal is worth 5, so the four delays pay 20, 15, 10 and 5.
    for (const Case c : {Case{0.2f, 4}, Case{0.6f, 3}, Case{0.9f, 2}, Case{1.2f, 1}})
    {
        SCOPED_TRACE(c.after);
        // A new layer for each case keeps the streak and the texts of one case out of the next.
        HintLayer fresh(nullptr, hint_world);
        const std::shared_ptr<Product> petal = product({400, 300});
        fresh.listener()->on_product_appeared(nullptr, petal.get());
        fresh.listener()->on_update(c.after);
        // The game is shared by the cases and its experience adds up, so only the difference is
        // checked.
        const int before = game.experience();
        fresh.listener()->on_product_gathered(nullptr, petal.get());
        EXPECT_EQ(game.experience() - before, 5 * c.multiplier);
        // The points are the last text added, after any bonus word.
        EXPECT_EQ(fresh.impl().floating_texts().back().spot->text(),
                  L"+" + std::to_wstring(5 * c.multiplier));
    }
    EXPECT_EQ(hint_world.effects.size(), 4u) << "every gathered product flies to its storage";
}

TEST_F(HintLayerTest, FastGathersInARowCountAndADayEndStartsAtTwo)
{
    // No update runs between the appearance and the gathering, so each gather falls in the fastest
    // band. The bonus word is the text before the last, since the points follow it; with fewer
    // than two texts there was no bonus and the result is empty.
    const auto gather_fast = [this]
    {
        const std::shared_ptr<Product> petal = product({400, 300});
        impl.on_product_appeared(nullptr, petal.get());
        impl.on_product_gathered(nullptr, petal.get());
        return impl.floating_texts().size() >= 2 ? std::prev(impl.floating_texts().end(), 2)->spot->text()
                                                 : std::wstring();
    };
    EXPECT_EQ(gather_fast(), L"root/bonus_events/@fast_gather_best");
    EXPECT_EQ(gather_fast(), L"root/bonus_events/@fast_gather_best 2");
    // The day's end clears the texts but leaves the streak at 2, so the next fast gather already
    // shows the number.
    impl.on_day_end();
    EXPECT_TRUE(impl.floating_texts().empty());
    EXPECT_EQ(gather_fast(), L"root/bonus_events/@fast_gather_best 2");
    // The gather that showed 2 moved the streak on to 3, and a second and a half without another
    // gather does not take it back here.
    impl.on_update(1.5f);
    EXPECT_EQ(impl.gather_streak(), 3) << "no window left to expire";
}

TEST_F(HintLayerTest, TextsAreKeptOffThePanelAndInsideTheRightEdge)
{
    const std::shared_ptr<Product> left = product({20, 300});
    impl.on_product_gathered(nullptr, left.get());
    // Centred on x = 20 the text would lie over the panel, so it is pushed right to start at 150.
    EXPECT_EQ(impl.floating_texts().back().spot->position().x(), 150);
    const std::shared_ptr<Product> right = product({798, 300});
    impl.on_product_gathered(nullptr, right.get());
    const lumo::StringSpot& spot = *impl.floating_texts().back().spot;
    // The right end of the text is held at the screen width of 800, whatever the width of the
    // text.
    EXPECT_EQ(spot.position().x() + spot.text_size().width(), 800);
    // They rise 50 pixels a second and go after one.
    const int y = spot.position().y();
    impl.on_update(0.5f);
    EXPECT_EQ(spot.position().y(), y - 24) << "a fraction of a pixel waits for the next step";
    // A full second has now passed for both texts, since no time went by between the two gathers.
    // The spot belongs to a removed text after this and must not be read again.
    impl.on_update(0.5f);
    EXPECT_TRUE(impl.floating_texts().empty());
}

TEST_F(HintLayerTest, TextsThatComeUpTogetherStackApart)
{
    // A fast gather's bonus word over its points, then water from one well twice in a row.
    const std::shared_ptr<Product> petal = product({400, 300});
    impl.on_product_appeared(nullptr, petal.get());
    impl.on_product_gathered(nullptr, petal.get());
    math::Point2<int> well{402, 296};
    // Both uses name the same point, and it lies almost on the petal, so without stacking all four
    // texts would cover each other.
    impl.on_well_used(2, &well);
    impl.on_well_used(2, &well);
    const std::list<HintLayer::Impl::FloatingText>& texts = impl.floating_texts();
    ASSERT_EQ(texts.size(), 4u);
    for (auto a = texts.begin(); a != texts.end(); ++a)
        for (auto b = std::next(a); b != texts.end(); ++b)
        {
            // Each pair is compared once by its vertical extent. One text must end at or above the
            // top of the other, so touching edges are allowed.
            const int a_top = a->spot->position().y();
            const int b_top = b->spot->position().y();
            EXPECT_TRUE(a_top + a->spot->text_size().height() <= b_top ||
                        b_top + b->spot->text_size().height() <= a_top)
                << "\"" << Zest::WStringToString(a->spot->text()) << "\" covers \""
                << Zest::WStringToString(b->spot->text()) << "\"";
        }
    // The bonus word was added first and the points second; a smaller y is higher on the screen.
    EXPECT_LT(texts.front().spot->position().y(), std::next(texts.begin())->spot->position().y())
        << "the bonus word stays over its points";
    // A text elsewhere keeps its own place.
    math::Point2<int> far{600, 100};
    impl.on_well_used(1, &far);
    // With nothing near it the text is centred on its point, so its top is half its height above y
    // = 100.
    EXPECT_EQ(texts.back().spot->position().y(), 100 - texts.back().spot->text_size().height() / 2);
}

TEST_F(HintLayerTest, NoWaterWarningsComeAtMostEveryThreeSeconds)
{
    Vegetation& rose = planted_ridge({300, 300});
    clock.advance_ms(3000);
    impl.on_no_water_for_vegetation(&rose);
    ASSERT_EQ(impl.floating_texts().size(), 1u);
    EXPECT_EQ(last_text(), L"root/events/@no_water");
    clock.advance_ms(1000);
    impl.on_no_water_for_vegetation(&rose);
    // No update runs in this test, so shown texts do not expire and the size of the list counts
    // the warnings.
    EXPECT_EQ(impl.floating_texts().size(), 1u);
    // This is 3.5 seconds after the first warning but only 2.5 after the refused one, so the pause
    // must run from the last warning that was shown.
    clock.advance_ms(2500);
    impl.on_no_water_for_vegetation(&rose);
    EXPECT_EQ(impl.floating_texts().size(), 2u);
}

TEST_F(HintLayerTest, AKillOnABareFieldGivesACoinAndTheBarGoesWithThePest)
{
    std::shared_ptr<Bug> snail = bug_at("snail", 300, 200);
    ASSERT_TRUE(snail);
    impl.on_bug_hit(snail.get(), 1.0f);
    ASSERT_EQ(impl.bug_bars().size(), 1u);
    // Money is noted after the hit and before the kill, so the coin can only come from the kill.
    // The text that follows shows the snail's 3 experience.
    const int money = game.money();
    impl.on_bug_killed(snail.get());
    EXPECT_EQ(game.money(), money + 1);
    EXPECT_EQ(last_text(), L"+3");
    Zest::MemoryImage frame;
    frame.Create(800, 600);
    Zest::Graphics graphics(&frame);
    // Drawing is what removes the bar of a killed pest, so a real image is needed to draw on.
    layer.on_draw(&graphics);
    EXPECT_TRUE(impl.bug_bars().empty()) << "a dead pest's bar goes at the next draw";

    // One planted ridge is enough for the field to count as not bare, so the total stays at the
    // single coin from the first kill.
    planted_ridge({300, 300});
    std::shared_ptr<Bug> other = bug_at("snail", 320, 200);
    impl.on_bug_hit(other.get(), 1.0f);
    impl.on_bug_killed(other.get());
    EXPECT_EQ(game.money(), money + 1) << "a field with plants gives no coin";

    // A pest taken off the field leaves no entry behind, whatever its address becomes.
    std::shared_ptr<Bug> third = bug_at("snail", 340, 200);
    impl.on_bug_hit(third.get(), 1.0f);
    // The field and then the three local pointers let go, so no snail is left and the world finds
    // nothing at the old addresses. No draw follows, so the update alone has to drop the entries.
    field.bugs.clear();
    third.reset();
    other.reset();
    snail.reset();
    impl.on_update(0.1f);
    EXPECT_TRUE(impl.bug_bars().empty());
}

TEST_F(HintLayerTest, AnEconomicalPourPaysDoubleAndTheDaysFirstSecondPaysNothing)
{
    Vegetation& rose = planted_ridge({300, 300});
    impl.show_vegetation_hunger(&rose);
    ASSERT_EQ(impl.hunger_bars().size(), 1u);
    // The accessor gives only const access; the cast lets the test set the hunger shown on the bar
    // directly instead of waiting for it to run down.
    auto& hunger = const_cast<HintLayer::Impl::Hunger&>(impl.hunger_bars().begin()->second);
    hunger.value = 50.0f;
    const int before = game.experience();
    // With 119.5 of 120 seconds left, only half a second of the day has passed.
    hint_world.time = 119.5f;
    impl.on_vegetation_poured(&rose, true);
    EXPECT_EQ(game.experience(), before) << "nothing in the day's first second";

    // A bar must be standing before the next line reads the first entry, and the pour above may
    // have ended the earlier one.
    impl.on_vegetation_hungry(&rose);
    const_cast<HintLayer::Impl::Hunger&>(impl.hunger_bars().begin()->second).value = 2.0f;
    hint_world.time = 60.0f;
    impl.on_vegetation_poured(&rose, true);
    // The first pour paid nothing, so the experience noted before it still serves. Pouring at a
    // value as low as 2 pays twice the plant's usual amount.
    EXPECT_EQ(game.experience(), before + 2 * rose.exp_for_pour()) << "economical, and no fast-pour bonus";
}

} // namespace
} // namespace tavok::sunvale::pest_test
