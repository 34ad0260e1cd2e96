#pragma once

#include "lumo/controls/Control.h"

#include <memory>
#include <string>

namespace tavok::lumo
{
class PropertyControlHolder;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A sign on the farm field ("no_water_sign", "storage_full_sign") with its caption, placed per
// location; it blinks when the player runs into what it announces.
class StorageFullSignControl : public lumo::Control
{
public:
    StorageFullSignControl(const std::string& location, const std::string& sign);
    ~StorageFullSignControl() override;

    // Six flips from visible, one every 0.15 seconds; a blink under way starts over.
    void start_blink();
    void update_blink(float seconds);
    int blinks_left() const { return blinks_left_; }
    Zest::Image* image() const { return image_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    void load_image(const std::string& path);

    std::unique_ptr<lumo::TextSpotProp> caption_;
    std::unique_ptr<lumo::PropertyControlHolder> rectangle_;
    Zest::Image* image_ = nullptr; // the game image cache's
    float blink_period_ = 0.15f;
    float blink_timer_ = 0;
    int blinks_left_ = 0;
};

} // namespace tavok::sunvale
