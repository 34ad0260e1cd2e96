// The quest screens, the town's quest holders and the statistics panel, drawn by the game on its
// generated data and the quests of location 1: each frame is saved as a screenshot under the
// build's "screenshots" folder and compared with its reference picture, within a tolerance.
#include "../GameShots.h"
#include "lumo/controls/Control.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenEffect.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "platform/window/MessageIds.h"
#include "sunvale/game/Game.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/questscreens/QuestDialogScreen.h"
#include "sunvale/questscreens/QuestHolderControl.h"
#include "sunvale/questscreens/QuestInfoScreen.h"
#include "sunvale/questscreens/QuestScreen.h"
#include "sunvale/questscreens/QuestScreens.h"
#include "sunvale/questscreens/SelectQuestDialogScreen.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/GameMain.h"
#include "sunvale/towns/SimpleTown.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/Graphics.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tavok::sunvale::questscreens_test
{
namespace
{

namespace fs = std::filesystem;
using QuestShot = game_shots::Shot;

// The town's ground under the holders and the panel.
class TownGround : public lumo::Control
{
public:
    void on_draw(Zest::Graphics* graphics) override
    {
        graphics->SetColor(Zest::Color(150, 190, 110, 255));
        graphics->FillRect(0, 0, 800, 600);
        graphics->SetColor(Zest::Color(196, 160, 110, 255));
        graphics->FillRect(0, 380, 800, 60);
    }
};

// Stands for the town screen: starts a game in location 1, shows the panel and the holders, then
// opens each quest screen over them, taking a shot of each.
class QuestShotProbe : public lumo::BasicScreen
{
public:
    QuestShotProbe(GameSession& session, std::map<std::string, QuestShot>& shots,
                   std::vector<std::string>& notes)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), shots_(shots), notes_(notes)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        App& app = *session_.app();
        // A screen fades in only on drawn frames, which a busy machine skips: hold the count on
        // a shot's step until the screen shown last stands whole.
        if (shot_steps.count(steps_ + 1) && still_fading())
            return;
        switch (++steps_)
        {
        case 1:
            build();
            break;
        case 3:
            check_talker_names();
            press(374, 302); // a transparent corner of the mayor's picture
            break;
        case 5:
            press(402, 350); // his coat
            break;
        case 10:
            shoot("town_parts");
            dialog_ = open_quest_dialog(app, *welcome(), *town_);
            break;
        case 40:
            notes_.push_back(std::string("talker shown: ") + (dialog_->page().picture() ? "yes" : "no"));
            shoot("quest_dialog");
            dialog_->page().on_next();
            dialog_->page().on_next();
            break;
        case 70:
            shoot("quest_dialog_question");
            screen_system().pop_screen();
            break;
        case 72:
            list_ = open_quest_screen(app, *game_);
            break;
        case 102:
            shoot("quest_screen");
            screen_system().pop_screen();
            break;
        case 104:
            choice_ = open_quest_choice(app, {welcome(), step("harvest")});
            break;
        case 134:
            shoot("select_quest");
            screen_system().pop_screen();
            break;
        case 136:
            info_ = open_quest_info(app, *town_);
            break;
        case 196:
            shoot("quest_info");
            screen_system().pop_screen();
            break;
        case 198:
            screen_system().pop_screen();
            break;
        default:
            break;
        }
    }

private:
    lumo::quests::SubQuest* step(const std::string& name) const
    {
        return town_->quests().find("first_harvest")->find_sub_quest(name);
    }
    lumo::quests::SubQuest* welcome() const { return step("welcome"); }

    void build()
    {
        lumo::skin()->load_resources("Common");
        session_.start(session_.users().create_user("Ann"));
        session_.saved_games()->new_game("adventure");
        game_ = session_.game();
        game_->set_location("location_1");
        game_->open_location("location_1");
        game_->add_money(1234);
        town_ = game_->town("location_1");
        town_->quest_manager().update_quests();
        town_->quests().find("first_harvest")->set_detail(L"Grow ten chamomiles for the mayor.");
        game_->quests_info().set_changed(true);

        ground_ = std::make_unique<TownGround>();
        ground_->set_dimensions({800, 600});
        control().add_child(ground_.get());
        App& app = *session_.app();
        holder_ = std::make_unique<QuestHolderControl>(&app.cursor_manager(), "location_1", "mayor",
                                                       [this](const std::string& name)
                                                       { notes_.push_back("clicked " + name); });
        control().add_child(holder_.get());
        // Half faded and half off the screen's right edge: the blit is cut at the edge.
        fading_ = std::make_unique<QuestHolderControl>(&app.cursor_manager(), "location_1", "mayor", nullptr);
        fading_->set_position({770, 420});
        fading_->fade_out();
        fading_->update(0.5f);
        control().add_child(fading_.get());
        large_ = std::make_unique<LargeQuestHolderControl>(&app.cursor_manager(), "mayor", nullptr);
        control().add_child(large_.get());
        panel_ = std::make_unique<ItemStatControl>(&control(), game_);
        panel_->set_position({8, 8});
        check_money_titles();
    }

    void press(int x, int y)
    {
        const auto point = static_cast<int32_t>(uint32_t(y) << 16 | uint32_t(x));
        session_.app()->screen_system().input(platform::msg::WM_MOUSEMOVE, 0, point);
        session_.app()->screen_system().input(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON,
                                              point);
        session_.app()->screen_system().input(platform::msg::WM_LBUTTONUP, 0, point);
    }

    // The money title of each location's panel stands on one line: "Crystals" is longer than
    // "Gold".
    void check_money_titles()
    {
        for (const char* location : {"location_1", "location_5"})
        {
            game_->set_location(location);
            lumo::Control parent;
            ItemStatControl panel(&parent, game_);
            lumo::TextSpot& title = panel.money_title();
            notes_.push_back(std::string(location) + " money title lines: " +
                             std::to_string(title.line_count()) + (title.text().empty() ? " (empty)" : ""));
        }
        game_->set_location("location_1");
    }

    // A talker named by a path instead of a file name of the talkers' folder shows no picture,
    // though the file it names exists.
    void check_talker_names()
    {
        lumo::quests::QuestSet set;
        auto quest = std::make_shared<lumo::quests::Quest>(&set, "q");
        auto sub_quest = std::make_shared<lumo::quests::SubQuest>(quest.get(), "s");
        auto dialog = std::make_shared<lumo::quests::QuestDialog>();
        dialog->add_phrase({"../talkers/mayor", L""});
        sub_quest->set_dialog(dialog);
        QuestDialogScreen probe(*session_.app(), sub_quest.get(), nullptr, "location_1");
        notes_.push_back(std::string("path talker shown: ") + (probe.page().picture() ? "yes" : "no"));
    }

    static inline const std::set<int> shot_steps = {40, 102, 134, 196};

    bool still_fading() const
    {
        for (lumo::BasicScreen* screen :
             {static_cast<lumo::BasicScreen*>(dialog_.get()), static_cast<lumo::BasicScreen*>(list_.get()),
              static_cast<lumo::BasicScreen*>(choice_.get()), static_cast<lumo::BasicScreen*>(info_.get())})
        {
            const lumo::ScreenEffect* effect = screen ? screen->show_effect() : nullptr;
            if (effect && effect->is_running())
                return true;
        }
        return false;
    }

    void shoot(const std::string& name) { shots_[name] = game_shots::shoot_window(*session_.app()); }

    GameSession& session_;
    std::map<std::string, QuestShot>& shots_;
    std::vector<std::string>& notes_;
    int steps_ = 0;
    Game* game_ = nullptr;
    std::shared_ptr<SimpleTown> town_;
    std::unique_ptr<TownGround> ground_;
    std::unique_ptr<QuestHolderControl> holder_;
    std::unique_ptr<QuestHolderControl> fading_;
    std::unique_ptr<LargeQuestHolderControl> large_;
    std::unique_ptr<ItemStatControl> panel_;
    std::unique_ptr<QuestDialogScreen> dialog_;
    std::unique_ptr<QuestScreen> list_;
    std::unique_ptr<SelectQuestDialogScreen> choice_;
    std::unique_ptr<QuestInfoScreen> info_;
};

using QuestScreenShots = game_shots::GameShotFixture;

TEST_F(QuestScreenShots, EachScreenLooksLikeItsReference)
{
    std::vector<std::string> notes;
    shoot_and_compare<QuestShotProbe>(
        {"town_parts", "quest_dialog", "quest_dialog_question", "quest_screen", "select_quest", "quest_info"},
        "questscreens", notes);
    // The holder takes the click on its coat only, not on its picture's transparent corner.
    EXPECT_EQ(notes,
              (std::vector<std::string>{"location_1 money title lines: 1", "location_5 money title lines: 1",
                                        "path talker shown: no", "clicked mayor", "talker shown: yes"}));
}

} // namespace
} // namespace tavok::sunvale::questscreens_test
