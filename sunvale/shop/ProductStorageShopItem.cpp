/*
 * Adapts the unit storage item to the product boxes and adds a panel that leads to selling. The
 * panel is built once, from attach_extra, and afterwards update_extra shows or hides it by whether
 * products are held. Its button raises selling_ for the length of the host's popup call, and a
 * click that finds the flag up opens the bouquets screen.
 */
#include "sunvale/shop/ProductStorageShopItem.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/Product.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopSupport.h"

namespace tavok::sunvale
{
namespace
{
const UnitStorageShopItem::Kind box_kind{
    "box", "product_storage/buy_box", "root/product_storage/", "/storage", "/content", "data/sounds/box_buy",
    0.75f};
} // namespace

ProductStorageShopItem::ProductStorageShopItem(Game* game) : UnitStorageShopItem(game, box_kind) {}

ProductStorageShopItem::~ProductStorageShopItem() = default;

UnitStorage* ProductStorageShopItem::storage_of(Farm& farm) const
{
    return &farm.product_storage();
}

bool ProductStorageShopItem::unit_hittable(const FillProgressImage&) const
{
    // On the first day there is nothing to sell yet.
    return game()->day() != 0;
}

// A default Product tells which inventory and which group to look in. A missing inventory, a
// missing group and an empty group all count as holding nothing.
bool ProductStorageShopItem::holds_products() const
{
    const Product sample;
    InventoryManager* inventory = game()->inventory_for(&sample);
    const InventoryGroup* products = inventory ? inventory->group(sample.kind()) : nullptr;
    return products && !products->items().empty();
}

void ProductStorageShopItem::attach_extra()
{
    build_sell_panel();
}

void ProductStorageShopItem::build_sell_panel()
{
    // The parts are made on the first call; later calls go straight to the visibility at the end.
    if (!sell_panel_)
    {
        const std::string path = shop::panel_path(*game(), "product_storage/sell_prod");
        sell_panel_ = std::make_shared<ControlsHolder>();
        host()->add_child(sell_panel_.get());
        sell_holder_ = std::make_shared<lumo::PropertyControlHolder>(sell_panel_.get(), path, false);
        shop::set_panel_background(*sell_panel_, *sell_holder_, "buy_img");
        sell_button_ = std::make_shared<lumo::StringButton>(sell_panel_.get(), path + "/button",
                                                            "root/button_styles/shop", nullptr);
        sell_button_->set_text(lumo::skin()->text("root/button/shop_button_sell_prod/@label"));
        sell_button_->relayout();
        sell_button_->set_on_click([this] { on_sell_button(); });
        sell_panel_->add_control(sell_button_);
        sell_panel_->fit_to_background();
        sell_holder_->set_dimensions(sell_panel_->dimensions());
    }
    sell_panel_->set_visible(holds_products());
}

void ProductStorageShopItem::update_extra()
{
    // Without this test an update ahead of attach_extra would build the panel, which needs the
    // host.
    if (sell_panel_)
        build_sell_panel();
}

void ProductStorageShopItem::on_sell_button()
{
    // The flag must come down again after the call, or a later click meant for the next box would
    // open the bouquets instead.
    selling_ = true;
    host()->show_item_popup(this, shop::centre_of(*sell_button_));
    selling_ = false;
}

bool ProductStorageShopItem::click(ShopControl* host)
{
    // An owned box leads to the bouquets as well, unless buying() holds. In the remaining cases
    // the result is true just when there is no next box.
    if (selling_ || (hovered_unit() && !buying()))
    {
        host->open_bouquets();
        return true;
    }
    return next_unit() == nullptr;
}

std::shared_ptr<ShopItem> ProductStorageShopItem::clone() const
{
    return std::make_shared<ProductStorageShopItem>(game());
}

int ProductStorageShopItem::cursor() const
{
    return next_unit_hovered() || hovered_unit() ? cursor_buy : cursor_normal;
}

} // namespace tavok::sunvale
