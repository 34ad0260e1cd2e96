#pragma once

#include "../farm/FarmWorld.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/Document.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopItem.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale::shop_test
{

// A farm world with the shop's texts, and a host the test drives by hand.
class ShopWorld : public farm_test::FarmWorld
{
public:
    ShopWorld()
    {
        lumo::skin()->set_text("root/delimiter/@text", L",");
        lumo::skin()->set_text("root/shop_screen_farm/price/@text", L"%price% gold");
        lumo::skin()->set_text("root/shop_screen_farm/buy_item_price/@text", L"costs %price%");
        lumo::skin()->set_text("root/shop_screen_farm/sell_item_price/@text", L"pays %price%");
        lumo::skin()->set_text("root/shop_screen_farm/short_money/@gold", L"%price% gold short");
        lumo::skin()->set_text("root/shop_screen_farm/short_money/@crystals", L"%price% crystals short");
        seed_font = resources.add_font("root/font/buy_vegetation");
        // The buy and sell questions: their lines, description and push buttons.
        for (const char* font : {"root/font/default", "root/font/default_text", "root/shop_large/font",
                                 "root/shop_medium/font", "root/button/normal/font"})
            resources.add_font(font);
        lumo::skin()->set_text("root/button/buy/@label", L"Buy");
        lumo::skin()->set_text("root/button/sell/@label", L"Sell");
        lumo::skin()->set_text("root/button/cancel/@label", L"Cancel");
        host = std::make_unique<ShopControl>(&game);
    }

    // The shop's pictures choose themselves by these property values.
    void panel_pictures(const std::string& panel, const char* buy, const char* cant_buy)
    {
        put(lang_manager, "root/locations/" + game.location() + "/shop_control/click_obj_buttons/" + panel,
            buy, std::string("shop/") + buy + ".png");
        put(lang_manager, "root/locations/" + game.location() + "/shop_control/click_obj_buttons/" + panel,
            cant_buy, std::string("shop/") + cant_buy + ".png");
    }

    // The items document is read once per run: each test describes its goods under names of its own.
    static void describe(const std::string& path, const std::string& attribute, const std::wstring& value)
    {
        items_document()->set_attribute(path, attribute, value);
    }

    std::unique_ptr<ShopControl> host;
    BoxFont* seed_font; // the seed list's
};

} // namespace tavok::sunvale::shop_test
