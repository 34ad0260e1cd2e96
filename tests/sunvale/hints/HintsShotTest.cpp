// The hints over the farm day, drawn by the game on its generated data: the hint layer's texts and
// heart rows over location 1's field, a tutorial hint, the level-up screen and a special-skill
// panel; each frame is saved as a screenshot and compared with its reference picture.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenEffect.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/LevelUpControl.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/hints/SkillUpControl.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>
#include <map>

namespace tavok::sunvale::hints_test
{
namespace
{

using Shot = game_shots::Shot;

// Stands for the game screen: builds location 1's farm controls, sets off the hint layer's
// texts and hearts, then shows a tutorial hint, the level-up and a special-skill panel in turn.
class HintsShotProbe : public lumo::BasicScreen
{
public:
    HintsShotProbe(GameSession& session, std::map<std::string, Shot>& shots)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), shots_(shots)
    {
        control().set_dimensions({800, 600});
    }
    ~HintsShotProbe() override
    {
        skill_up_.reset();
        if (farm_)
            farm_->destroy_controls();
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (waiting_for_fade())
            return;
        switch (++steps_)
        {
        case 1:
            build();
            field_events();
            break;
        case 10:
            shoot("hint_layer");
            game_->hints().queue("farm_location_1", "water");
            game_->hints().set_position("farm_location_1", "water", water_point());
            game_->hints().show_next(&session_, "farm_location_1");
            break;
        case 11:
            tutorial_ = dynamic_cast<TutorialScreen*>(screen_system().top_screen());
            break;
        case 20:
            shoot("tutorial");
            if (tutorial_)
                tutorial_->request_close();
            break;
        case 30:
            game_->add_experience(1000);
            level_up_ = std::make_unique<LevelUpScreen>(session_, false);
            screen_system().push_modal_screen(level_up_.get());
            break;
        case 40:
            shoot("level_up");
            level_up_->panel().confirm();
            break;
        case 50:
            skill_up_ = std::make_unique<SkillUpControl>(game_->skills(), "attack_specific_snail", 0.25f);
            control().add_child(skill_up_.get());
            break;
        case 60:
            skill_up_->advance(10.0f);
            break;
        case 62:
            shoot("skill_up");
            screen_system().pop_screen();
            break;
        default:
            break;
        }
    }

private:
    // Shots wait until every screen over the probe has faded in.
    bool waiting_for_fade()
    {
        for (lumo::BasicScreen* screen :
             {static_cast<lumo::BasicScreen*>(tutorial_), static_cast<lumo::BasicScreen*>(level_up_.get())})
        {
            const lumo::ScreenEffect* effect =
                screen && screen_system().contains_screen(screen) ? screen->show_effect() : nullptr;
            if (effect && effect->is_running())
                return true;
        }
        return false;
    }

    void build()
    {
        tavok::srand(7);
        farm_ = game_shots::start_location_1_farm(session_);
        game_ = session_.game();
        farm_->prepare_day();
        farm_->create_controls(&control());
    }

    Ridge* first_planted_ridge() const
    {
        for (const auto& ridge : farm_->ridges())
            if (ridge->vegetation())
                return ridge.get();
        return nullptr;
    }
    Vegetation* first_plant() const
    {
        const Ridge* ridge = first_planted_ridge();
        return ridge ? ridge->vegetation() : nullptr;
    }
    math::Point2<int> water_point() const
    {
        const Ridge* ridge = first_planted_ridge();
        return ridge ? ridge->position() : math::Point2<int>(400, 300);
    }

    // A plant bitten and hungry, and a daisy gathered off the plant: hearts, a hunger row and
    // the experience text.
    void field_events()
    {
        GameEvents& events = game_->events();
        if (Vegetation* plant = first_plant())
        {
            events.vegetation_attacked(plant, 1.0f);
            events.vegetation_hungry(plant);
        }
        daisy_ = std::make_shared<Product>();
        daisy_->load("p_romashka_1");
        daisy_->set_drop_point({420, 330});
        events.product_gathered(nullptr, daisy_.get());
    }

    void shoot(const std::string& name) { shots_[name] = game_shots::shoot_window(*session_.app()); }

    GameSession& session_;
    std::map<std::string, Shot>& shots_;
    int steps_ = 0;
    Game* game_ = nullptr;
    Farm* farm_ = nullptr;
    std::shared_ptr<Product> daisy_;
    TutorialScreen* tutorial_ = nullptr; // the hint queue's
    std::unique_ptr<LevelUpScreen> level_up_;
    std::unique_ptr<SkillUpControl> skill_up_;
};

using HintsShots = game_shots::GameShotFixture;

TEST_F(HintsShots, EachHintLooksLikeItsReference)
{
    shoot_and_compare<HintsShotProbe>({"hint_layer", "tutorial", "level_up", "skill_up"}, "hints");
}

} // namespace
} // namespace tavok::sunvale::hints_test
