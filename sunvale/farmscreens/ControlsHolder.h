#pragma once

#include "lumo/controls/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{
class BasicSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A plain holder of controls and spots over a background picture, sized by them or by the
// picture. Shop items build their panels and buttons in it. The holder makes the controls its
// children and keeps them alive; it draws and steps the spots itself.
class ControlsHolder : public lumo::Control
{
public:
    // 100 x 60, empty.
    ControlsHolder();
    ~ControlsHolder() override;

    // Not owned; the picture's cache keeps it. The source names where it came from.
    void set_background(Zest::Image* image, const std::string& source = std::string());
    Zest::Image* background() const { return background_; }
    const std::string& background_source() const { return background_source_; }
    void add_control(std::shared_ptr<lumo::Control> control);
    const std::vector<std::shared_ptr<lumo::Control>>& controls() const { return controls_; }
    void add_spot(std::shared_ptr<lumo::BasicSpot> spot);
    // The largest width and height among the controls and spots; 0 x 0 without any.
    void fit_to_children();
    void set_children_visible(bool visible);
    // The background's size; without one the size stays.
    void fit_to_background();

    void on_draw(Zest::Graphics* graphics) override;
    void on_calculate(float seconds) override;

private:
    Zest::Image* background_ = nullptr;
    std::string background_source_;
    std::vector<std::shared_ptr<lumo::BasicSpot>> spots_;
    std::vector<std::shared_ptr<lumo::Control>> controls_;
};

} // namespace tavok::sunvale
