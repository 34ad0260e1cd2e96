// The "flower" hint on the generated data when the player's click gathers the flower as it
// ripens, before the hint shows: the hint can only be answered by gathering, so it stays while
// another flower hangs, and closes by itself when none does instead of holding the farm for good.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/plants/ProductOnVegetation.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>
#include <vector>

namespace tavok::sunvale
{
namespace
{

struct FlowerSeen
{
    bool gathered = false;
    bool shown = false;
    bool open_after = false;
};

// Stands for the farm's game screen: grows a flower on the first plant (and on the second when
// asked), gathers the first by a click on the farm as it ripens, lets the queued hint show, and
// looks whether it is still open a few frames later.
class FlowerProbe : public lumo::BasicScreen
{
public:
    FlowerProbe(GameSession& session, const bool& another_flower, FlowerSeen& seen)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), another_flower_(another_flower),
          seen_(seen)
    {
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (frames_ == 0)
            ripen_and_gather();
        else if (frames_ == look_frame)
        {
            const TutorialScreen* open = session_.game()->hints().open_screen();
            seen_.open_after = open && screen_system().contains_screen(open);
            screen_system().pop_all_screens();
        }
        ++frames_;
    }

private:
    static constexpr int look_frame = 10;

    void ripen_and_gather()
    {
        tavok::srand(3);
        Farm& farm = *game_shots::start_location_1_farm(session_);
        farm.prepare_day();
        std::vector<Ridge*> planted;
        for (const auto& ridge : farm.ridges())
            if (Vegetation* plant = ridge->vegetation())
            {
                plant->products().clear();
                planted.push_back(ridge.get());
            }
        ASSERT_GE(planted.size(), 2u);
        if (another_flower_)
            planted[1]->vegetation()->products().grow_product("");
        Ridge& ridge = *planted[0];
        ProductOnVegetation& flowers = ridge.vegetation()->products();
        flowers.grow_product("");
        // Whole: the day queues the hint about it.
        flowers.update(1.0f);
        int node = 0;
        while (node < static_cast<int>(flowers.slots().size()) && !flowers.slots()[node])
            ++node;
        ASSERT_LT(node, static_cast<int>(flowers.nodes().size()));
        const math::Vector2<int> at = ridge.vegetation()->image_offset() + flowers.nodes()[node]->offset;
        farm.on_click(ridge.position() + math::Point2<int>(at.x(), at.y()));
        seen_.gathered = !flowers.has_products();
        seen_.shown = session_.game()->hints().show_next(&session_, "farm_location_1");
    }

    GameSession& session_;
    const bool& another_flower_;
    FlowerSeen& seen_;
    int frames_ = 0;
};

class FlowerHint : public game_shots::GameShotFixture, public testing::WithParamInterface<bool>
{
protected:
    FlowerHint() : GameShotFixture(GetParam() ? "sunvale_flower_hint_another" : "sunvale_flower_hint_none") {}
};

TEST_P(FlowerHint, GatheredBeforeItShowsItWaitsForAnotherFlowerOrClosesWhenNoneHangs)
{
    const bool another_flower = GetParam();
    FlowerSeen seen;
    ASSERT_EQ(run_with_probe<FlowerProbe>(another_flower, seen), 0);
    EXPECT_TRUE(seen.gathered);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.open_after, another_flower) << "open only while a flower hangs to answer it with";
}

INSTANTIATE_TEST_SUITE_P(Flowers, FlowerHint, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "AnotherFlowerHangs" : "NoneHangs"; });

} // namespace
} // namespace tavok::sunvale
