// The farm shop's questions drawn by the game on its generated data and location 1: the buy
// dialog of the well, the seed list over an empty bed and the sale of a grown plant, each shot
// and compared with its reference picture; and the sparkles over the gold, which move on while
// a dialog is open and the pointer stands still. A hint the shop shows first is answered by its
// own button, as a player does before reaching the shop under it.
#include "FarmShopProbe.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/buttons/StringPushButton.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/screens/ScreenEffect.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/shop/BuyShopItemControl.h"
#include "sunvale/shop/BuyVegetationControl.h"
#include "sunvale/shop/SellShopVegetation.h"
#include "sunvale/shop/ShopRidgeNode.h"
#include "sunvale/shop/WellShopItem.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

using QuestionShot = game_shots::Shot;

class ShopQuestionsProbe : public FarmShopProbe
{
public:
    ShopQuestionsProbe(GameSession& session, std::map<std::string, QuestionShot>& shots,
                       std::vector<std::string>& notes)
        : FarmShopProbe(session, notes), shots_(shots)
    {
    }

    void on_calculate() override
    {
        answer_hint();
        FarmShopProbe::on_calculate();
    }

    bool holds() const override
    {
        const lumo::ScreenEffect* effect = shop_ ? shop_->show_effect() : nullptr;
        return (effect && effect->is_running()) || open_hint() ||
               (shot_steps.count(step_ + 1) && sparkling());
    }

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            items_document()->set_attribute("items/wells/well_1", "price", L"50");
            // The well is on offer once the story has shown it.
            open_farm_shop(
                [](Game& game)
                {
                    game.set_money(1234);
                    game.set_mark("shop_well");
                },
                nullptr);
            break;
        case 10:
            open_well();
            break;
        case 40:
            shoot("buy_well");
            shop().close_popup();
            break;
        case 50:
            open_seeds();
            break;
        case 80:
            shoot("buy_seed");
            plant();
            break;
        case 90:
            // After the planting, as a player meets it: the visit's one hint was the well's.
            ask_sale();
            break;
        case 120:
            shoot("sell_vegetation");
            // The gold changes under the open dialog: its sparkles play on their own.
            game_->add_money(250);
            break;
        default:
            // Drawn frames of the still shop, once the new sum is shown, while the sparkles live:
            // they differ as the sparkles move. Several steps may pass between two drawn frames
            // on a busy machine, so the frames are read until two differ or the sparkles are long
            // gone.
            if (sparkles_told_)
                break;
            if (step >= 124)
                frames_.insert(frame_sum(game_shots::shoot_frame(*session_.app())));
            if (frames_.size() > 1 || step == 300)
            {
                sparkles_told_ = true;
                note(std::string("sparkles moved: ") + (frames_.size() > 1 ? "yes" : "no"));
                screen_system().pop_all_screens();
            }
            break;
        }
    }

private:
    static inline const std::set<int> shot_steps = {40, 80, 120};

    TutorialScreen* open_hint() const { return dynamic_cast<TutorialScreen*>(screen_system().top_screen()); }

    // The hint on top is answered by the button in its balloon once it has faded in; the click
    // is given time to close it before a hint on top is answered again (the next one may come
    // at once, in the same place).
    void answer_hint()
    {
        if (answer_pause_ > 0)
        {
            --answer_pause_;
            return;
        }
        TutorialScreen* hint = open_hint();
        const lumo::ScreenEffect* effect = hint ? hint->show_effect() : nullptr;
        if (!hint || (effect && effect->is_running()) || !hint->balloon())
            return;
        if (const lumo::Control* button = button_in(*hint->balloon()))
        {
            answer_pause_ = 30;
            click(centre_of(*button));
        }
    }

    static const lumo::Control* button_in(const lumo::Control& control)
    {
        for (Zest::Widget* widget : control.impl()->mWidgets)
            if (const lumo::Control* child = lumo::Control::control_from_widget(widget))
            {
                if (child->is_visible() && dynamic_cast<const lumo::StringButton*>(child))
                    return child;
                if (const lumo::Control* inner = button_in(*child))
                    return inner;
            }
        return nullptr;
    }

    void open_well()
    {
        for (const auto& item : shop().items())
            if (auto* well = dynamic_cast<WellShopItem*>(item.get()))
            {
                shop().show_item_popup(well, {400, 300});
                const auto* dialog = dynamic_cast<BuyShopItemControl*>(shop().popup());
                note(std::string("well dialog: ") + (dialog && dialog->can_buy() ? "can buy" : "none"));
                return;
            }
        note("no well");
    }

    ShopRidgeNode* empty_bed() const
    {
        RidgesShopItem* ridges = this->ridges();
        if (ridges)
            for (const auto& node : ridges->nodes())
                if (node->owned() && node->is_empty())
                    return node.get();
        return nullptr;
    }

    void open_seeds()
    {
        ShopRidgeNode* bed = empty_bed();
        if (!bed)
        {
            note("no empty bed");
            return;
        }
        bed_ = bed;
        shop().mouse_move(bed->centre());
        shop().press(bed->centre());
        note(std::string("seed list: ") + (ridges()->seed_list() ? "open" : "none"));
    }

    void plant()
    {
        RidgesShopItem* ridges = this->ridges();
        if (!ridges || !ridges->seed_list() || !bed_)
            return;
        ridges->seed_list()->choose(0);
        game_->set_mark("shop_vegetation");
    }

    void ask_sale()
    {
        RidgesShopItem* ridges = this->ridges();
        if (!ridges)
            return;
        // The purchase lays the beds' places out anew: the planted one is found again.
        ShopRidgeNode* planted = nullptr;
        for (const auto& node : ridges->nodes())
            if (node->ridge() && node->ridge()->vegetation() && !node->is_fixed())
                planted = node.get();
        if (!planted)
        {
            note("nothing planted");
            return;
        }
        ridges->open_sell_popup(planted, planted->centre(), &shop());
        note(std::string("sale: ") +
             (dynamic_cast<SellShopVegetation*>(ridges->popup() ? ridges->popup()->content().get() : nullptr)
                  ? "asked"
                  : "none"));
    }

    static uint64_t frame_sum(const QuestionShot& frame)
    {
        uint64_t sum = 1469598103934665603ull;
        for (const uint32_t pixel : frame)
            sum = (sum ^ pixel) * 1099511628211ull;
        return sum;
    }

    void shoot(const std::string& name) { shots_[name] = game_shots::shoot_window(*session_.app()); }

    std::map<std::string, QuestionShot>& shots_;
    const ShopRidgeNode* bed_ = nullptr;
    int answer_pause_ = 0;
    std::set<uint64_t> frames_;
    bool sparkles_told_ = false;
};

class ShopQuestionsShots : public game_shots::GameShotFixture
{
protected:
    ShopQuestionsShots() : GameShotFixture("sunvale_shop_questions") {}
};

TEST_F(ShopQuestionsShots, TheQuestionsLookLikeTheirReferencesAndTheGoldSparkles)
{
    std::map<std::string, QuestionShot> shots;
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<ShopQuestionsProbe>(shots, notes), 0);
    EXPECT_EQ(notes, (std::vector<std::string>{"well dialog: can buy", "seed list: open", "sale: asked",
                                               "sparkles moved: yes"}));
    game_shots::save_and_compare(shots, {"buy_well", "buy_seed", "sell_vegetation"}, "shopscreens_",
                                 "shopscreens");
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
