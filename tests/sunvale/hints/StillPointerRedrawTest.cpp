// What a click or a step changes is drawn while the pointer stands still: the frame the loop
// drew (only what was marked dirty drawn anew) is compared with the widget tree drawn whole, on
// the level-up panel after a click on a skill and on a gained medal after its drop and swing,
// both over a still screen. The clicks reach the screens as the window's input does, but the
// drawn cursor never moves, so nothing else marks the screens for drawing.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenEffect.h"
#include "lumo/screens/ScreenSystem.h"
#include "platform/window/MessageIds.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/hints/LevelUpControl.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/profiles/User.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>
#include <map>

namespace tavok::sunvale::hints_test
{
namespace
{

using Shot = game_shots::Shot;

// A still screen under the panels: one plain colour, drawn only when marked.
class StillPointerProbe : public lumo::BasicScreen
{
public:
    StillPointerProbe(GameSession& session, std::map<std::string, Shot>& shots,
                      std::map<std::string, int>& stale)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), shots_(shots), stale_(stale)
    {
        control().set_dimensions({800, 600});
    }

    void on_draw(Zest::Graphics* graphics) override
    {
        graphics->SetColor(Zest::Color(40, 90, 60, 255));
        graphics->FillRect(0, 0, 800, 600);
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (fading(level_up_.get()) || fading(medal_.get()))
            return;
        switch (++steps_)
        {
        case 1:
            tavok::srand(7);
            game_shots::start_location_1_farm(session_);
            session_.game()->add_experience(1000);
            level_up_ = std::make_unique<LevelUpScreen>(session_, false);
            screen_system().push_modal_screen(level_up_.get());
            break;
        case 10:
            pointer_ = other_skill();
            send(platform::msg::WM_MOUSEMOVE, 0);
            break;
        case 14:
            // The click where the pointer already stands: the selection moves to the skill under it.
            send(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON);
            send(platform::msg::WM_LBUTTONUP, 0);
            changed_at_ = drawn_frames();
            break;
        case 18:
            if (!frame_drawn_since_change() && ++waits_ < 500)
            {
                // A busy machine runs several steps before it draws: the step waits for a frame.
                --steps_;
                break;
            }
            record("level_up_click");
            screen_system().pop_screen();
            break;
        case 22:
            medal_ = std::make_unique<GainMedalScreen>(session_, gained_medal());
            screen_system().push_modal_screen(medal_.get());
            break;
        default:
            // Some steps after the drop and the swing are over a frame is drawn, and the steps
            // after it change nothing.
            if (medal_ && steps_ > 22 && !medal_->in_motion() && ++landed_steps_ >= 4)
            {
                if (landed_steps_ == 4)
                    changed_at_ = drawn_frames();
                else if (frame_drawn_since_change() || landed_steps_ > 500)
                {
                    record("medal");
                    screen_system().pop_all_screens();
                }
            }
            else if (steps_ > 2000)
                screen_system().pop_all_screens();
            break;
        }
    }

private:
    bool fading(lumo::BasicScreen* screen) const
    {
        const lumo::ScreenEffect* effect =
            screen && screen_system().contains_screen(screen) ? screen->show_effect() : nullptr;
        return effect && effect->is_running();
    }

    // The middle of an enabled skill that is not chosen yet.
    math::Point2<int> other_skill() const
    {
        for (const auto& [name, selecter] : level_up_->panel().selecters())
            if (selecter->is_enabled() && !selecter->is_selected())
            {
                const math::Point2<int> at = selecter->absolute_position();
                return {at.x() + selecter->dimensions().width() / 2,
                        at.y() + selecter->dimensions().height() / 2};
            }
        return {400, 300};
    }

    std::shared_ptr<Medal> gained_medal() const
    {
        std::shared_ptr<Medal> medal = find_medal(session_.user()->medals(), "bug_kill");
        if (medal)
            medal->raise_level();
        return medal;
    }

    void send(uint32_t message, uint32_t keys)
    {
        screen_system().input(message, keys,
                              static_cast<int32_t>(uint32_t(pointer_.y()) << 16 | uint32_t(pointer_.x())));
    }

    int32_t drawn_frames() const { return session_.app()->frame.drawCount.load(); }
    // A frame drawn after the step of the change: the one after that step's own frame.
    bool frame_drawn_since_change() const { return drawn_frames() > changed_at_ + 1; }

    void record(const std::string& name)
    {
        stale_[name] = game_shots::stale_pixels(*session_.app());
        shots_[name] = game_shots::shoot_frame(*session_.app());
    }

    GameSession& session_;
    std::map<std::string, Shot>& shots_;
    std::map<std::string, int>& stale_;
    int steps_ = 0;
    int landed_steps_ = 0;
    int32_t changed_at_ = 0;
    int waits_ = 0;
    math::Point2<int> pointer_{400, 300};
    std::unique_ptr<LevelUpScreen> level_up_;
    std::unique_ptr<GainMedalScreen> medal_;
};

using StillPointerRedraw = game_shots::GameShotFixture;

TEST_F(StillPointerRedraw, AClickOrAStepIsDrawnWithoutThePointerMoving)
{
    std::map<std::string, Shot> shots;
    std::map<std::string, int> stale;
    ASSERT_EQ(run_with_probe<StillPointerProbe>(shots, stale), 0);
    // Every pixel of the drawn frame is what the screens show now: the old skill lost its mark,
    // the medal's dim lies once over the screen under it and its text stands without copies.
    EXPECT_EQ(stale, (std::map<std::string, int>{{"level_up_click", 0}, {"medal", 0}}));
    game_shots::save_and_compare(shots, {"level_up_click"}, "hints_", "hints");
}

} // namespace
} // namespace tavok::sunvale::hints_test
