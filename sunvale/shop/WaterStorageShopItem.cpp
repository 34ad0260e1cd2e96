/*
 * Sells water barrels through the base class's unit storage handling and adds a second offer
 * beside it: water for barrels that still have room. That offer depends on water_offered(), which
 * looks up the current farm and the tutorial flag anew at each call. The water panel is built once
 * and afterwards just shown or hidden as the water limit is reached or not. popup_control()
 * accepts either the panel's button or a barrel under the pointer, and the popup's callback copies
 * the new water levels into the barrel pictures.
 */
#include "sunvale/shop/WaterStorageShopItem.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/field/FillProgressImage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/items/Water.h"
#include "sunvale/shop/BuyWaterControl.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopFarm.h"
#include "sunvale/shop/ShopSupport.h"

namespace tavok::sunvale
{
namespace
{
const UnitStorageShopItem::Kind barrel_kind{"barrel",
                                            "water_storage/buy_barrel",
                                            "root/water_storage/",
                                            "/barrel",
                                            "/water",
                                            "data/sounds/bochka_buy",
                                            0.5f};
const char* const can_buy_water_flag = "can_buy_water";
} // namespace

WaterStorageShopItem::WaterStorageShopItem(Game* game) : UnitStorageShopItem(game, barrel_kind) {}

WaterStorageShopItem::~WaterStorageShopItem() = default;

UnitStorage* WaterStorageShopItem::storage_of(Farm& farm) const
{
    return &farm.water_storage();
}

bool WaterStorageShopItem::water_full() const
{
    return Water().is_limit_reached(game());
}

bool WaterStorageShopItem::unit_hittable(const FillProgressImage& unit) const
{
    // Both conditions must hold: a barrel at fill 0.5 can be pointed at while the water limit
    // leaves room, but not once water_full() is true, and a barrel at 1.0 never can.
    return unit.fill() < 1.0f && !water_full();
}

bool WaterStorageShopItem::can_buy_water() const
{
    return game()->money() >= calc_buy_price(Water(), game()->skills());
}

bool WaterStorageShopItem::water_offered() const
{
    const std::shared_ptr<Farm> farm = game()->current_farm();
    return farm && farm->buy_water_enabled() && shop::tutorial_shown(*game(), can_buy_water_flag);
}

void WaterStorageShopItem::attach_extra()
{
    // With hints off the flag is set straight away. This has to come before water_offered(), which
    // reads it, or the panel would be missing after this attach.
    if (!game()->hints().enabled())
        shop::mark_tutorial_shown(*game(), can_buy_water_flag);
    if (water_offered())
        build_water_panel();
}

void WaterStorageShopItem::build_water_panel()
{
    // The building runs once; later calls drop through to the visibility line at the end, so this
    // method also serves as the panel's refresh.
    if (!water_panel_)
    {
        const std::string path = shop::panel_path(*game(), "water_storage/buy_water");
        water_panel_ = std::make_shared<ControlsHolder>();
        host()->add_child(water_panel_.get());
        water_holder_ = std::make_shared<lumo::PropertyControlHolder>(water_panel_.get(), path, false);
        // Works here because the panel and its holder both exist by now. It chooses the background
        // before fit_to_background() sizes the panel to it, and the holder takes over those
        // dimensions last.
        money_changed();
        water_button_ = std::make_shared<lumo::StringButton>(water_panel_.get(), path + "/button",
                                                             "root/button_styles/shop", nullptr);
        water_button_->set_text(lumo::skin()->text("root/button/shop_button_buy_water/@label"));
        water_button_->set_on_click([this] { on_water_button(); });
        water_panel_->add_control(water_button_);
        water_panel_->fit_to_background();
        water_holder_->set_dimensions(water_panel_->dimensions());
    }
    water_panel_->set_visible(!water_full());
}

void WaterStorageShopItem::update_extra()
{
    // Refreshes an existing panel but never builds the first one; that is left to attach_extra().
    if (water_panel_)
        build_water_panel();
}

void WaterStorageShopItem::money_changed()
{
    // May be called before the panel exists. With water at 30, money of 30 gives buy_img and 29
    // gives cant_buy_img.
    if (water_panel_ && water_holder_)
        shop::set_panel_background(*water_panel_, *water_holder_,
                                   can_buy_water() ? "buy_img" : "cant_buy_img");
}

void WaterStorageShopItem::on_water_button()
{
    // Raised just while show_item_popup() runs, so popup_control() can tell the panel's button
    // from a click with no barrel under the pointer.
    water_popup_open_ = true;
    host()->show_item_popup(this, shop::centre_of(*water_button_));
    water_popup_open_ = false;
}

void WaterStorageShopItem::on_water_bought()
{
    // Unit i on screen shows barrel i of the storage, and without a storage the pictures stay as
    // they are. The panel is refreshed as well, since this purchase may have reached the limit.
    if (UnitStorage* barrels = storage())
        for (size_t i = 0; i < units().size(); ++i)
            units()[i]->set_fill(barrels->unit_fill(static_cast<unsigned>(i)));
    if (water_panel_)
        build_water_panel();
}

std::unique_ptr<ShopItemOnClickControl> WaterStorageShopItem::popup_control()
{
    // An owned barrel counts, the next one for sale does not, and neither does one pointed at
    // while a purchase is under way.
    const bool on_barrel = hovered_unit() && !next_unit_hovered() && !buying();
    if (!water_offered() || !(water_popup_open_ || on_barrel))
        return nullptr;
    return std::make_unique<BuyWaterControl>(game(), [this] { on_water_bought(); });
}

std::shared_ptr<ShopItem> WaterStorageShopItem::clone() const
{
    return std::make_shared<WaterStorageShopItem>(game());
}

int WaterStorageShopItem::cursor() const
{
    return water_offered() && (next_unit_hovered() || hovered_unit()) ? cursor_buy : cursor_normal;
}

} // namespace tavok::sunvale
