/*
 * Lays out a popup from skin nodes below one path: the constructor takes its size there, and
 * derived dialogs add texts and buttons by node name. The dialog owns both lists, and the helpers
 * return references into them. It answers yes to every event, but passes on just two keys as hook
 * calls.
 */
#include "sunvale/shop/ShopDialog.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "zest/graphics/Graphics.h"

namespace tavok::sunvale
{
namespace
{
constexpr int shop_dialog_escape_key = 27;
constexpr int shop_dialog_enter_key = 13;
} // namespace

ShopDialog::ShopDialog(std::string path, const math::Dimensions2<int>& fallback) : path_(std::move(path))
{
    const math::Dimensions2<int> size = lumo::skin()->dimensions(path_);
    // Width and height fall back separately: a skin size of 300 by 0 with a fallback of 400 by 200
    // gives 300 by 200.
    set_dimensions({size.width() > 0 ? size.width() : fallback.width(),
                    size.height() > 0 ? size.height() : fallback.height()});
}

ShopDialog::~ShopDialog() = default;

lumo::TextSpot& ShopDialog::add_text(const char* name, const std::wstring& text)
{
    auto spot = std::make_unique<lumo::TextSpotProp>(this, path_ + "/" + name, std::string(),
                                                     "lang_property_manager_id");
    spot->spot().set_text(text);
    // The list holds pointers, so references returned earlier stay valid when the vector grows.
    texts_.push_back(std::move(spot));
    return texts_.back()->spot();
}

lumo::EventAcceptance ShopDialog::accepts_event(const lumo::events::Event*)
{
    return lumo::EventAcceptance::yes();
}

lumo::EventProcessing ShopDialog::process_event(const lumo::events::Event* event)
{
    if (const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event))
    {
        if (key->key_code() == shop_dialog_escape_key)
            on_escape_key();
        else if (key->key_code() == shop_dialog_enter_key)
            on_enter_key();
    }
    return lumo::EventProcessing::yes();
}

lumo::StringButton& ShopDialog::add_button(const char* name, const std::string& label, Callback action)
{
    // The in-game buttons' style: dark labels on the light button picture the skin gives.
    auto button =
        std::make_unique<lumo::StringButton>(this, path_ + "/" + name, "root/button_styles/normal", nullptr);
    button->set_text(lumo::skin()->text("root/button/" + label + "/@label"));
    button->set_on_click(std::move(action));
    buttons_.push_back(std::move(button));
    return *buttons_.back();
}

void ShopDialog::run(const Callback& callback)
{
    // The reference may lead to a member that dies with the dialog; the local copy lasts until the
    // call returns. An empty callback is skipped, since calling it would throw.
    const Callback copy = callback;
    if (copy)
        copy();
}

void ShopDialog::on_draw(Zest::Graphics* graphics)
{
    for (const std::unique_ptr<lumo::TextSpotProp>& text : texts_)
        text->spot_ptr()->draw(graphics);
}

} // namespace tavok::sunvale
