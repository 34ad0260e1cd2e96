// The "water" hint on the generated data when the player's click waters the plant as it grows
// thirsty, before the hint shows: the hint can only be answered by a pour, so it stays while
// another plant is thirsty, and closes by itself when none is instead of holding the farm for good.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>
#include <vector>

namespace tavok::sunvale
{
namespace
{

struct ThirstSeen
{
    bool watered = false;
    bool shown = false;
    bool open_after = false;
};

// Grows a plant until it is thirsty, in steps that never run it dry, bearing nothing meanwhile (a
// ripe product would bring its own hint first).
void grow_thirsty(Vegetation& plant)
{
    plant.set_product_timer(1.0e6f);
    for (int step = 0; step < 1000 && !plant.is_hungry(); ++step)
        plant.grow(0.25f);
}

// Stands for the farm's game screen: makes the first plant (and the second when asked) thirsty,
// waters the first by a click on the farm, lets the queued hint show, and looks whether it is
// still open a few frames later.
class ThirstProbe : public lumo::BasicScreen
{
public:
    ThirstProbe(GameSession& session, const bool& another_thirsty, ThirstSeen& seen)
        : BasicScreen(session.app()->screen_system(), ""), session_(session),
          another_thirsty_(another_thirsty), seen_(seen)
    {
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (frames_ == 0)
            thirst_and_water();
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

    void thirst_and_water()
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
        if (another_thirsty_)
            grow_thirsty(*planted[1]->vegetation());
        Ridge& ridge = *planted[0];
        Vegetation& plant = *ridge.vegetation();
        grow_thirsty(plant);
        ASSERT_TRUE(plant.is_hungry());
        farm.on_click(ridge.position());
        // The next frame takes the pour.
        plant.grow(0.01f);
        seen_.watered = !plant.is_hungry();
        seen_.shown = session_.game()->hints().show_next(&session_, "farm_location_1");
    }

    GameSession& session_;
    const bool& another_thirsty_;
    ThirstSeen& seen_;
    int frames_ = 0;
};

class WaterHint : public game_shots::GameShotFixture, public testing::WithParamInterface<bool>
{
protected:
    WaterHint() : GameShotFixture(GetParam() ? "sunvale_water_hint_another" : "sunvale_water_hint_none") {}
};

TEST_P(WaterHint, WateredBeforeItShowsItWaitsForAnotherThirstyPlantOrClosesWhenNoneIs)
{
    const bool another_thirsty = GetParam();
    ThirstSeen seen;
    ASSERT_EQ(run_with_probe<ThirstProbe>(another_thirsty, seen), 0);
    EXPECT_TRUE(seen.watered);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.open_after, another_thirsty) << "open only while a plant is thirsty to answer it with";
}

INSTANTIATE_TEST_SUITE_P(Plants, WaterHint, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "AnotherIsThirsty" : "NoneIs"; });

} // namespace
} // namespace tavok::sunvale
