#include "sunvale/shop/BuyWaterControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/items/Water.h"
#include "sunvale/shop/ShopSupport.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
const std::string water_dialog_path = "root/buy_water_screen";

std::unique_ptr<lumo::StringButton> water_button(lumo::Control* parent, const char* name)
{
    auto button = std::make_unique<lumo::StringButton>(parent, water_dialog_path + "/" + name,
                                                       "root/button_styles/shop", nullptr);
    button->set_text(lumo::skin()->text("root/button/buy_water_" + std::string(name) + "/@label"));
    return button;
}
} // namespace

BuyWaterControl::BuyWaterControl(Game* game, std::function<void()> on_change)
    : game_(game), on_change_(std::move(on_change))
{
    const math::Dimensions2<int> size = lumo::skin()->dimensions(water_dialog_path);
    set_dimensions({size.width() > 0 ? size.width() : 260, size.height() > 0 ? size.height() : 140});
    price_text_ = std::make_unique<lumo::TextSpotProp>(this, water_dialog_path + "/price", std::string(),
                                                       "lang_property_manager_id");
    price_text_->spot().set_text(shop::price_text(calc_buy_price(Water(), game_->skills()), true,
                                                  "root/buy_water_screen/price/@text"));
    one_button_ = water_button(this, "one");
    one_button_->set_on_click([this] { buy_one(); });
    all_button_ = water_button(this, "all");
    all_button_->set_on_click([this] { buy_all(); });
    close_button_ = water_button(this, "close");
    close_button_->set_on_click([this] { notify_clicked(); });
}

BuyWaterControl::~BuyWaterControl() = default;

int BuyWaterControl::affordable() const
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    if (!farm)
        return 0;
    const Water sample;
    const int room = farm->water_capacity() - game_->inventory_for(&sample)->count(&sample);
    const int price = calc_buy_price(sample, game_->skills());
    const int purse = price > 0 ? game_->money() / price : room;
    return std::max(0, std::min(room, purse));
}

void BuyWaterControl::buy(int count)
{
    if (count <= 0)
        return;
    const int price = calc_buy_price(Water(), game_->skills());
    lumo::play_sound("data/sounds/water_buy", false);
    for (int i = 0; i < count; ++i)
    {
        game_->add_money(-price);
        game_->add_item(std::make_shared<Water>());
    }
    if (const std::shared_ptr<Farm> farm = game_->current_farm())
        farm->water_storage().update_fill();
    if (on_change_)
        on_change_();
}

void BuyWaterControl::buy_one()
{
    buy(std::min(1, affordable()));
}

void BuyWaterControl::buy_all()
{
    buy(affordable());
}

void BuyWaterControl::on_draw(Zest::Graphics* graphics)
{
    price_text_->spot_ptr()->draw(graphics);
}

} // namespace tavok::sunvale
