#include "sunvale/shop/BuyVegetationControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/shell/NumberFormat.h"
#include "sunvale/shop/ShopItem.h"
#include "zest/graphics/Color.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
const std::string seed_list_path = "root/buy_shop_item_screen/buy_veg_list";
constexpr int seed_entry_height = 30;
constexpr int seed_list_escape_key = 27;
} // namespace

BuyVegetationControl::BuyVegetationControl(Farm& farm, Choose on_choose, std::function<void()> on_close)
    : farm_(farm), on_choose_(std::move(on_choose)), on_close_(std::move(on_close)),
      names_(farm.buy_vegetations())
{
    Game* game = farm_.game();
    int width = 0;
    for (size_t i = 0; i < names_.size(); ++i)
    {
        Vegetation seed;
        seed.change_to(names_[i]);
        const int price = calc_buy_price(seed, game->skills());
        prices_.push_back(price);
        TextParams params;
        set_text_param(params, L"%vegetation_name%", lumo::skin()->text("root/item_names/@" + names_[i]));
        set_text_param(params, L"%price%", format_number(price, lumo::skin()->text("root/delimiter/@text")));
        auto entry =
            std::make_unique<lumo::StringButton>(this, seed_list_path, "root/button_styles/shop", nullptr);
        entry->set_text(lumo::skin()->formatted_text("root/shop_screen_farm/buy_veg_buy/@text", params));
        if (!affordable(i))
            entry->set_normal_color(Zest::Color(160, 160, 160));
        entry->set_position({0, static_cast<int>(i) * seed_entry_height});
        entry->set_on_click([this, i] { choose(i); });
        width = std::max(width, entry->dimensions().width());
        entries_.push_back(std::move(entry));
    }
    set_dimensions(
        {std::max(width, 100), std::max<int>(1, static_cast<int>(names_.size())) * seed_entry_height});
}

BuyVegetationControl::~BuyVegetationControl() = default;

bool BuyVegetationControl::affordable(size_t index) const
{
    return index < prices_.size() && farm_.game()->money() >= prices_[index];
}

void BuyVegetationControl::choose(size_t index)
{
    if (index >= names_.size())
        return;
    if (!affordable(index))
    {
        // A second click during the blink does not start it again.
        if (blinking_ <= 0.0f)
            blinking_ = blink_time;
        return;
    }
    auto seed = std::make_shared<Vegetation>();
    seed->change_to(names_[index]);
    const Choose chosen = on_choose_;
    if (chosen)
        chosen(seed);
}

void BuyVegetationControl::close()
{
    const std::function<void()> closing = on_close_;
    if (closing)
        closing();
}

lumo::EventAcceptance BuyVegetationControl::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::KeyPressEvent*>(event) != nullptr)};
}

lumo::EventProcessing BuyVegetationControl::process_event(const lumo::events::Event* event)
{
    const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event);
    if (!key || key->key_code() != seed_list_escape_key)
        return {};
    close();
    return lumo::EventProcessing::yes();
}

bool BuyVegetationControl::blink(float seconds)
{
    if (blinking_ <= 0.0f)
        return false;
    blinking_ -= seconds;
    set_visible(blinking_ <= 0.0f || static_cast<int>(blinking_ * 10.0f) % 2 == 0);
    return true;
}

} // namespace tavok::sunvale
