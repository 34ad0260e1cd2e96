// The "flower" and "water" hints on the generated data when the player's click does what the hint
// asks before it shows (gathers the flower as it ripens, waters the plant as it grows thirsty):
// either hint can only be answered by that action, so it stays while another plant could answer
// it, and closes by itself when none could instead of holding the farm for good.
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
#include <tuple>
#include <vector>

namespace tavok::sunvale
{
namespace
{

struct EarlyCase
{
    bool water = false;   // else the flower
    bool another = false; // a second plant could answer the hint
};

struct EarlySeen
{
    bool answered = false;
    bool shown = false;
    bool open_after = false;
};

// A flower on the first plant (and one on the second when asked), gathered by a click on the farm
// as it ripens.
void gather_early(Farm& farm, const std::vector<Ridge*>& planted, bool another, EarlySeen& seen)
{
    if (another)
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
    seen.answered = !flowers.has_products();
}

// Grows a plant until it is thirsty, in steps that never run it dry, bearing nothing meanwhile (a
// ripe product would bring its own hint first).
void grow_thirsty(Vegetation& plant)
{
    plant.set_product_timer(1.0e6f);
    for (int step = 0; step < 1000 && !plant.is_hungry(); ++step)
        plant.grow(0.25f);
}

// The first plant (and the second when asked) thirsty, the first watered by a click on the farm.
void water_early(Farm& farm, const std::vector<Ridge*>& planted, bool another, EarlySeen& seen)
{
    if (another)
        grow_thirsty(*planted[1]->vegetation());
    Ridge& ridge = *planted[0];
    Vegetation& plant = *ridge.vegetation();
    grow_thirsty(plant);
    ASSERT_TRUE(plant.is_hungry());
    farm.on_click(ridge.position());
    // The next frame takes the pour.
    plant.grow(0.01f);
    seen.answered = !plant.is_hungry();
}

// Stands for the farm's game screen: answers the hint early, lets the queued hint show, and looks
// whether it is still open a few frames later.
class EarlyProbe : public lumo::BasicScreen
{
public:
    EarlyProbe(GameSession& session, const EarlyCase& c, EarlySeen& seen)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), case_(c), seen_(seen)
    {
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (frames_ == 0)
            answer_early();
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

    void answer_early()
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
        (case_.water ? water_early : gather_early)(farm, planted, case_.another, seen_);
        seen_.shown = session_.game()->hints().show_next(&session_, "farm_location_1");
    }

    GameSession& session_;
    const EarlyCase& case_;
    EarlySeen& seen_;
    int frames_ = 0;
};

using EarlyParam = std::tuple<bool, bool>; // water, another

std::string case_name(const EarlyParam& p)
{
    return std::string(std::get<0>(p) ? "Water" : "Flower") + (std::get<1>(p) ? "AnotherCould" : "NoneCould");
}

class EarlyAnswerHint : public game_shots::GameShotFixture, public testing::WithParamInterface<EarlyParam>
{
protected:
    EarlyAnswerHint() : GameShotFixture("sunvale_early_hint_" + case_name(GetParam())) {}
};

TEST_P(EarlyAnswerHint, AnsweredBeforeItShowsItWaitsForAnotherPlantOrClosesWhenNoneCouldAnswer)
{
    const EarlyCase c{std::get<0>(GetParam()), std::get<1>(GetParam())};
    EarlySeen seen;
    ASSERT_EQ(run_with_probe<EarlyProbe>(c, seen), 0);
    EXPECT_TRUE(seen.answered);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.open_after, c.another) << "open only while a plant could answer it";
}

INSTANTIATE_TEST_SUITE_P(Hints, EarlyAnswerHint, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<EarlyParam>& info)
                         { return case_name(info.param); });

} // namespace
} // namespace tavok::sunvale
