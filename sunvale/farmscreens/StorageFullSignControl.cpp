/*
 * Draws a captioned picture whose path comes from the location's properties, and flips its own
 * visibility on a timer. The blink has no clock of its own: start_blink arms it and update_blink
 * must be called with the elapsed seconds to move it on.
 */
#include "sunvale/farmscreens/StorageFullSignControl.h"

#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{
// An even count, so a blink that runs to its end leaves the sign visible, as start_blink made it.
constexpr int blink_flips = 6;
} // namespace

StorageFullSignControl::StorageFullSignControl(const std::string& location, const std::string& sign)
{
    caption_ = std::make_unique<lumo::TextSpotProp>(this, "root/locations/farm_signs/" + sign,
                                                    "root/common/@" + sign, lumo::lang_property_manager_id);
    rectangle_ = std::make_unique<lumo::PropertyControlHolder>(
        this, "root/locations/" + location + "/farm/" + sign, true);
    // The updater reaches load_image, which uses rectangle_, so the holder is stored in the member
    // before the value is asked for.
    rectangle_->get_value("image", "",
                          properties::make_property_updater<const std::string&>(
                              [this](const std::string& path) { load_image(path); }));
}

StorageFullSignControl::~StorageFullSignControl() = default;

void StorageFullSignControl::load_image(const std::string& path)
{
    image_ = ResourceManager::instance()->get_image("common", path);
    // The stored size follows the picture.
    if (image_)
        rectangle_->set_dimensions({image_->GetWidth(), image_->GetHeight()});
}

void StorageFullSignControl::start_blink()
{
    blink_timer_ = blink_period_;
    blinks_left_ = blink_flips;
    set_visible(true);
}

void StorageFullSignControl::update_blink(float seconds)
{
    if (blinks_left_ == 0 || blink_timer_ == 0)
        return;
    blink_timer_ -= seconds;
    if (blink_timer_ > 0)
        return;
    // The full period is set again and any overshoot dropped, so a call flips at most once: with
    // steps of 0.1 the timer goes 0.15, 0.05, -0.05 and the flip comes after 0.2 seconds.
    blink_timer_ = blink_period_;
    --blinks_left_;
    set_visible(!is_visible());
}

void StorageFullSignControl::on_draw(Zest::Graphics* graphics)
{
    if (image_)
        graphics->DrawImage(image_, 0, 0);
    caption_->spot().draw(graphics);
}

} // namespace tavok::sunvale
