#pragma once

#include "sunvale/shop/UnitStorageShopItem.h"

namespace tavok::lumo
{
class PropertyControlHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The farm's water barrels: the next barrel to buy, and water for the owned barrels that can
// take more (pointing at one, or through the water panel), once the player has been shown how.
class WaterStorageShopItem : public UnitStorageShopItem
{
public:
    explicit WaterStorageShopItem(Game* game);
    ~WaterStorageShopItem() override;

    std::unique_ptr<ShopItemOnClickControl> popup_control() override;
    std::shared_ptr<ShopItem> clone() const override;
    int cursor() const override;

    // The money buys one unit of water.
    bool can_buy_water() const;
    ControlsHolder* water_panel() const { return water_panel_.get(); }

protected:
    UnitStorage* storage_of(Farm& farm) const override;
    bool unit_hittable(const FillProgressImage& unit) const override;
    void attach_extra() override;
    void update_extra() override;
    void money_changed() override;

private:
    bool water_offered() const;
    bool water_full() const;
    void build_water_panel();
    void on_water_button();
    void on_water_bought();

    bool water_popup_open_ = false;
    std::shared_ptr<ControlsHolder> water_panel_;
    std::shared_ptr<lumo::StringButton> water_button_;
    std::shared_ptr<lumo::PropertyControlHolder> water_holder_;
};

} // namespace tavok::sunvale
