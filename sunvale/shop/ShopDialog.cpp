#include "sunvale/shop/ShopDialog.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
constexpr int shop_dialog_escape_key = 27;
constexpr int shop_dialog_enter_key = 13;
} // namespace

ShopDialog::ShopDialog(std::string path, Zest::Image* picture, const math::Dimensions2<int>& fallback)
    : path_(std::move(path)), picture_(picture)
{
    const math::Dimensions2<int> size = lumo::skin()->dimensions(path_);
    set_dimensions({size.width() > 0 ? size.width() : fallback.width(),
                    size.height() > 0 ? size.height() : fallback.height()});
}

ShopDialog::~ShopDialog() = default;

lumo::TextSpot& ShopDialog::add_text(const char* name, const std::wstring& text)
{
    auto spot = std::make_unique<lumo::TextSpotProp>(this, path_ + "/" + name, std::string(),
                                                     "lang_property_manager_id");
    spot->spot().set_text(text);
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

void ShopDialog::draw_fitted(Zest::Graphics* graphics, Zest::Image* picture, const math::Point2<int>& at,
                             const math::Dimensions2<int>& size)
{
    if (!picture || size.width() <= 0 || size.height() <= 0)
        return;
    int width = picture->GetWidth();
    int height = picture->GetHeight();
    if (width <= 0 || height <= 0)
        return;
    if (width > size.width())
    {
        height = height * size.width() / width;
        width = size.width();
    }
    if (height > size.height())
    {
        width = width * size.height() / height;
        height = size.height();
    }
    graphics->DrawImage(picture, at.x() + (size.width() - width) / 2, at.y() + (size.height() - height) / 2,
                        std::max(1, width), std::max(1, height));
}

lumo::StringButton& ShopDialog::add_button(const char* name, const std::string& label, Callback action)
{
    auto button =
        std::make_unique<lumo::StringButton>(this, path_ + "/" + name, "root/button_styles/shop", nullptr);
    button->set_text(lumo::skin()->text("root/button/" + label + "/@label"));
    button->set_on_click(std::move(action));
    buttons_.push_back(std::move(button));
    return *buttons_.back();
}

void ShopDialog::run(const Callback& callback)
{
    const Callback copy = callback;
    if (copy)
        copy();
}

void ShopDialog::on_draw(Zest::Graphics* graphics)
{
    if (picture_)
    {
        // The picture's place; a wide or tall icon is scaled into it, not drawn over the texts.
        const std::string place = path_ + "/picture";
        math::Dimensions2<int> size = lumo::skin()->dimensions(place);
        if (size.width() <= 0 || size.height() <= 0)
            size = {picture_->GetWidth(), picture_->GetHeight()};
        draw_fitted(graphics, picture_, lumo::skin()->position(place), size);
    }
    for (const std::unique_ptr<lumo::TextSpotProp>& text : texts_)
        text->spot_ptr()->draw(graphics);
}

} // namespace tavok::sunvale
