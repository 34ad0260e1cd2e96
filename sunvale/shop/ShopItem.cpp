/*
 * Gives shop items their default dialog answer and hover switching, and fills text placeholders.
 */
#include "sunvale/shop/ShopItem.h"

#include "sunvale/farmscreens/ShopItemOnClickControl.h"

namespace tavok::sunvale
{

void set_text_param(TextParams& params, const wchar_t* key, const std::wstring& value)
{
    params[key] = value;
}

void set_text_param_int(TextParams& params, const wchar_t* key, int value)
{
    params[key] = std::to_wstring(value);
}

std::unique_ptr<ShopItemOnClickControl> ShopItem::popup_control()
{
    return nullptr;
}

void ShopItem::hover_on()
{
    // The flag changes before the hook runs, so an override already reads the new state.
    hovered_ = true;
    on_hover_start();
}

void ShopItem::hover_off()
{
    hovered_ = false;
    on_hover_end();
}

} // namespace tavok::sunvale
