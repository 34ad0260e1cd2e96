// Brookhill's gardener opens the farm shop's well, barrels, boxes and beds in one answer. The shop
// explains one offer a visit, each while it is on sale: a box bought before its turn is not
// explained afterwards.
#include "../GameShots.h"
#include "../towns/StoryPlayer.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shop/ProductStorageShopItem.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

using Story = town_test::StoryPlayer;

// Stands for the town screen: opens the farm shop visit after visit, closes each hint with its
// button as the player does, and notes the hints each visit showed.
class OfferHintsProbe : public lumo::BasicScreen
{
public:
    OfferHintsProbe(GameSession& session, std::vector<std::string>& notes)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), notes_(notes)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (!game_ && !start())
            return;
        screens::Screen* top = screen_system().top_screen();
        if (top == this)
        {
            next_visit();
            return;
        }
        if (auto* tutorial = dynamic_cast<TutorialScreen*>(top))
        {
            if (tutorial != answered_ || tutorial->hint() != answered_hint_)
            {
                answered_ = tutorial;
                answered_hint_ = tutorial->hint();
                seen_ += " " + answered_hint_;
                tutorial->request_close();
            }
            quiet_ = 0;
            return;
        }
        // A visit is over once the shop has stood a while with no hint over it.
        if (top == shop_.get() && ++quiet_ == quiet_frames)
            leave();
    }

private:
    static constexpr int visits = 4;
    static constexpr int quiet_frames = 40;

    bool start()
    {
        game_ = Story::new_game(session_, "Ann");
        if (!game_)
        {
            notes_.push_back("no game");
            screen_system().pop_all_screens();
            return false;
        }
        game_->set_session(&session_);
        // What the first location's win leaves; then the gardener's offer is taken.
        game_->set_mark("location_1_won");
        if (!Story::answer(*game_, "location_2", "dry_fields", "ask"))
            notes_.push_back("the gardener asks nothing");
        game_->farm("location_2");
        return true;
    }

    void next_visit()
    {
        if (visit_ == visits)
        {
            screen_system().pop_all_screens();
            return;
        }
        ++visit_;
        seen_.clear();
        quiet_ = 0;
        shop_ = std::make_unique<ShopScreenFarm>(session_, [] {});
        screen_system().push_modal_screen(shop_.get());
    }

    void leave()
    {
        notes_.push_back("visit " + std::to_string(visit_) + ":" + (seen_.empty() ? " none" : seen_));
        // The quest's second box, bought before the shop came to explain it.
        if (visit_ == 2)
            for (const auto& item : shop_->shop_control().items())
                if (auto* box = dynamic_cast<ProductStorageShopItem*>(item.get()); box && box->next_unit())
                    box->buy();
        shop_->close_to_town();
    }

    GameSession& session_;
    std::vector<std::string>& notes_;
    Game* game_ = nullptr;
    std::unique_ptr<ShopScreenFarm> shop_;
    int visit_ = 0;
    int quiet_ = 0;
    std::string seen_;
    const TutorialScreen* answered_ = nullptr;
    std::string answered_hint_;
};

using ShopOfferHintsRun = game_shots::GameShotFixture;

TEST_F(ShopOfferHintsRun, EachVisitExplainsOneOfferOnSale)
{
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<OfferHintsProbe>(notes), 0);
    EXPECT_EQ(notes, (std::vector<std::string>{"visit 1: well", "visit 2: barrel", "visit 3: new_ridge",
                                               "visit 4: none"}));
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
