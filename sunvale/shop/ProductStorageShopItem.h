#pragma once

#include "sunvale/shop/UnitStorageShopItem.h"

namespace tavok::lumo
{
class PropertyControlHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The farm's product boxes: the next box to buy, and a sell panel shown while the player holds
// products. Selling happens on the bouquets screen, which the sell panel and a press on an owned
// box (after the first day) open.
class ProductStorageShopItem : public UnitStorageShopItem
{
public:
    explicit ProductStorageShopItem(Game* game);
    ~ProductStorageShopItem() override;

    bool click(ShopControl* host) override;
    std::shared_ptr<ShopItem> clone() const override;
    int cursor() const override;

    ControlsHolder* sell_panel() const { return sell_panel_.get(); }

protected:
    UnitStorage* storage_of(Farm& farm) const override;
    bool unit_hittable(const FillProgressImage& unit) const override;
    void attach_extra() override;
    void update_extra() override;

private:
    bool holds_products() const;
    void build_sell_panel();
    void on_sell_button();

    bool selling_ = false;
    std::shared_ptr<ControlsHolder> sell_panel_;
    std::shared_ptr<lumo::StringButton> sell_button_;
    std::shared_ptr<lumo::PropertyControlHolder> sell_holder_;
};

} // namespace tavok::sunvale
