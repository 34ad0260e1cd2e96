/*
 * Builds a skin-placed panel and button over a cached background picture and passes the button's
 * click on to the callback given at construction.
 */
#include "sunvale/farmscreens/StartNewDayControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "sunvale/images/ResourceManager.h"
#include "zest/graphics/Graphics.h"

namespace tavok::sunvale
{
namespace
{
const std::string panel_path = "root/shop_screen_farm/start_new_day";
} // namespace

StartNewDayControl::StartNewDayControl(Callback callback)
    : callback_(std::move(callback)),
      rectangle_(std::make_unique<lumo::PropertyControlHolder>(this, panel_path, false)),
      button_(std::make_unique<lumo::StringButton>(this, panel_path + "/start",
                                                   "root/button_styles/menu_small", nullptr)),
      background_(ResourceManager::instance()->get_image("common", "data/buttons/back"))
{
    button_->set_text_path("root/button/start_new_day/@label");
    // Capturing this is sound because the control owns the button. An empty callback makes the
    // click do nothing.
    button_->set_on_click(
        [this]
        {
            if (callback_)
                callback_();
        });
}

StartNewDayControl::~StartNewDayControl() = default;

void StartNewDayControl::on_draw(Zest::Graphics* graphics)
{
    // The picture belongs to the cache, so it is not freed here, and a null one leaves the
    // background undrawn.
    if (background_)
        graphics->DrawImage(background_, 0, 0);
}

} // namespace tavok::sunvale
