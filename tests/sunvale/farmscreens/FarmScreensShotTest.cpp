// The farm day's controls and its pause and day-end screens, drawn by the game on its generated
// data: each frame is saved as a screenshot under the build's "screenshots" folder and compared
// with its reference picture in the test data, within a tolerance.
#include "../GameShots.h"
#include "FarmScreensWorld.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "platform/window/MessageIds.h"
#include "sunvale/farmscreens/ContinueDayScreen.h"
#include "sunvale/farmscreens/PauseScreen.h"
#include "sunvale/farmscreens/StartNewDayControl.h"
#include "sunvale/farmscreens/StorageFullSignControl.h"
#include "sunvale/farmscreens/WellControl.h"
#include "sunvale/farmscreens/WhetherTimeControl.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/GameMain.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/widget/WidgetManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace tavok::sunvale::farmscreens_test
{
namespace
{

namespace fs = std::filesystem;
using Shot = game_shots::Shot;

// The farm's ground under the controls, with the well standing on it.
class FieldStandIn : public lumo::Control
{
public:
    explicit FieldStandIn(WellControl& well) : well_(well) {}
    void on_draw(Zest::Graphics* graphics) override
    {
        graphics->SetColor(Zest::Color(112, 168, 72, 255));
        graphics->FillRect(0, 0, 800, 600);
        well_.field_object().draw(graphics);
    }

private:
    WellControl& well_;
};

// Stands for the game screen: builds the farm day's controls, then opens the pause and the
// day-end screens over them, taking a shot of each, and leaves through the day end.
class ShotProbe : public lumo::BasicScreen
{
public:
    ShotProbe(GameSession& session, std::map<std::string, Shot>& shots)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), shots_(shots)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        App& app = *session_.app();
        switch (++steps_)
        {
        case 1:
            build();
            break;
        case 10:
            shoot("farm_day");
            app.set_pause_requested(true);
            pause_ = std::make_unique<PauseScreen>(app);
            screen_system().push_modal_screen(pause_.get());
            break;
        case 40:
            shoot("pause");
            app.screen_system().input(platform::msg::WM_KEYDOWN, 32, 1);
            break;
        case 42:
            day_end_ = std::make_unique<ContinueDayScreen>(session_);
            screen_system().push_modal_screen(day_end_.get());
            break;
        case 72:
            shoot("continue_day");
            app.screen_system().input(platform::msg::WM_KEYDOWN, platform::msg::VK_RETURN, 1);
            break;
        case 200:
            // The day end did not close the game: end the run all the same.
            screen_system().pop_screen();
            break;
        default:
            break;
        }
    }

private:
    void build()
    {
        // What the loading screen and the farm would have loaded.
        lumo::skin()->load_resources("Common");
        lumo::skin()->load_resources("location_1");
        well_ = std::make_unique<WellControl>(&farm_, "pail_1", 10, 10, 5, 24);
        field_ = std::make_unique<FieldStandIn>(*well_);
        field_->set_dimensions({800, 600});
        control().add_child(field_.get());
        const std::string well_place = "root/game_screen/well_ctrl/pail_1";
        well_->set_position(lumo::skin()->position(well_place));
        well_->set_dimensions(lumo::skin()->dimensions(well_place));
        control().add_child(well_.get());
        well_->update(6.0f);

        dial_ = std::make_unique<WhetherTimeControl>(&control(), "root/game_screen/whether_time_ctrl");
        dial_->set_day_length(120);
        dial_->set_seconds_left(30);
        dial_->set_weather(1);
        for (const char* sign : {"no_water_sign", "storage_full_sign"})
        {
            signs_.push_back(std::make_unique<StorageFullSignControl>("location_1", sign));
            control().add_child(signs_.back().get());
        }
        panel_ = std::make_unique<StartNewDayControl>([] {});
        control().add_child(panel_.get());
    }

    void shoot(const std::string& name) { shots_[name] = game_shots::shoot_window(*session_.app()); }

    GameSession& session_;
    std::map<std::string, Shot>& shots_;
    int steps_ = 0;
    FakeWellFarm farm_;
    std::unique_ptr<WellControl> well_;
    std::unique_ptr<FieldStandIn> field_;
    std::unique_ptr<WhetherTimeControl> dial_;
    std::vector<std::unique_ptr<StorageFullSignControl>> signs_;
    std::unique_ptr<StartNewDayControl> panel_;
    std::unique_ptr<PauseScreen> pause_;
    std::unique_ptr<ContinueDayScreen> day_end_;
};

using FarmScreenShots = game_shots::GameShotFixture;

TEST_F(FarmScreenShots, EachScreenLooksLikeItsReference)
{
    shoot_and_compare<ShotProbe>({"farm_day", "pause", "continue_day"}, "farmscreens");
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test
