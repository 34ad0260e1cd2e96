#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/shopscreens/TraderScreen.h"

#include <functional>
#include <list>
#include <memory>

namespace tavok::lumo
{
class BasicSpot;
class StringPushButton;
class StringSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class InventoryItem;

// A town trader's goods for sale, one row each with icon, name, owned count, price and a buy
// button. Rows of goods not yet available wait hidden until they are; an exclusive good's row
// goes once it is bought. The town keeps the screen and pushes it.
class BuyShopScreen : public TraderScreen
{
public:
    class GoodsUnit : public lumo::Control
    {
    public:
        GoodsUnit(Game& game, std::function<void()> refresh_all, std::shared_ptr<InventoryItem> item);
        ~GoodsUnit() override;

        // Count text and button as the game stands now.
        void refresh();
        void buy();
        void advance(float seconds);

        const std::shared_ptr<InventoryItem>& item() const { return item_; }
        bool bought() const { return bought_; }
        bool exclusive() const { return exclusive_; }
        // What a purchase charges, the difficulty's coefficient included.
        int charge() const;
        lumo::StringPushButton& buy_button() const { return *buy_button_; }
        const std::wstring& name_text() const;
        const std::wstring& count_text() const;
        const std::wstring& price_text() const;

        void on_draw(Zest::Graphics* graphics) override;

    private:
        Game& game_;
        std::function<void()> refresh_all_;
        std::shared_ptr<InventoryItem> item_;
        std::shared_ptr<lumo::BasicSpot> icon_;
        bool exclusive_;
        bool bought_ = false;
        std::unique_ptr<lumo::StringPushButton> buy_button_;
        std::unique_ptr<lumo::StringSpot> name_;
        std::unique_ptr<lumo::StringSpot> count_;
        std::unique_ptr<lumo::StringSpot> price_;
    };

    BuyShopScreen(GameSession& session, Trader& trader);
    ~BuyShopScreen() override;

    const std::list<std::shared_ptr<GoodsUnit>>& shown_rows() const { return shown_; }
    const std::list<std::shared_ptr<GoodsUnit>>& waiting_rows() const { return waiting_; }

    void on_enter() override;
    void on_calculate() override;

private:
    void lay_out_rows();

    std::list<std::shared_ptr<GoodsUnit>> shown_;
    std::list<std::shared_ptr<GoodsUnit>> waiting_;
};

} // namespace tavok::sunvale
