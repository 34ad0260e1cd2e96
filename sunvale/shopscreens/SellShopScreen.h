#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/shopscreens/TraderScreen.h"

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
class InventoryManager;

// The goods a town trader takes from the player, one row per owned kind (the game's own
// inventory first, then the farm's) with sell-one and sell-all buttons. The town keeps the
// screen and pushes it.
class SellShopScreen : public TraderScreen
{
public:
    using Items = std::list<std::shared_ptr<InventoryItem>>;

    class GoodsUnit : public lumo::Control
    {
    public:
        GoodsUnit(Game& game, Items items);
        ~GoodsUnit() override;

        void sell_one();
        void sell_all();
        void advance(float seconds);

        bool done() const { return done_; }
        size_t size() const { return items_.size(); }
        const std::wstring& name_text() const;
        const std::wstring& count_text() const;
        const std::wstring& price_text() const;

        void on_draw(Zest::Graphics* graphics) override;

    private:
        void update_count();

        Game& game_;
        Items items_;
        bool done_ = false;
        std::shared_ptr<lumo::BasicSpot> icon_;
        std::unique_ptr<lumo::StringPushButton> sell_button_;
        std::unique_ptr<lumo::StringPushButton> sell_all_button_;
        std::unique_ptr<lumo::StringSpot> name_;
        std::unique_ptr<lumo::StringSpot> count_;
        std::unique_ptr<lumo::StringSpot> price_;
    };

    SellShopScreen(GameSession& session, Trader& trader);
    ~SellShopScreen() override;

    const std::list<std::shared_ptr<GoodsUnit>>& rows() const { return rows_; }

    void on_enter() override;
    void on_calculate() override;

private:
    void add_rows(InventoryManager& inventory);
    void lay_out_rows();

    std::list<std::shared_ptr<GoodsUnit>> rows_;
};

} // namespace tavok::sunvale
