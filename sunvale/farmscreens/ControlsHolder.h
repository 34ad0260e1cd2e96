#pragma once

#include "lumo/controls/Control.h"

#include <memory>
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
// picture. Shop items build their buttons in it. The callers make the controls its children;
// the holder keeps them alive and draws the spots itself.
class ControlsHolder : public lumo::Control
{
public:
    // 100 x 60, empty.
    ControlsHolder();
    ~ControlsHolder() override;

    // Not owned.
    void set_background(Zest::Image* image) { background_ = image; }
    void add_control(std::shared_ptr<lumo::Control> control);
    void add_spot(std::shared_ptr<lumo::BasicSpot> spot);
    // The largest width and height among the controls and spots; 0 x 0 without any.
    void fit_to_children();
    void set_children_visible(bool visible);
    // The background's size; without one the size stays.
    void fit_to_background();

    void on_draw(Zest::Graphics* graphics) override;

private:
    Zest::Image* background_ = nullptr;
    std::vector<std::shared_ptr<lumo::BasicSpot>> spots_;
    std::vector<std::shared_ptr<lumo::Control>> controls_;
};

} // namespace tavok::sunvale
