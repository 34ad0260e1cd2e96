#pragma once

#include "lumo/controls/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class BasicSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A panel of a shop item: a background picture (none by default) with child controls and spots
// drawn over it.
class ControlsHolder : public lumo::Control
{
public:
    ControlsHolder();
    ~ControlsHolder() override;

    // Not owned; the picture's cache keeps it. The source names where it came from.
    void set_background(Zest::Image* image, const std::string& source = std::string());
    Zest::Image* background() const { return background_; }
    const std::string& background_source() const { return background_source_; }
    void add_control(const std::shared_ptr<lumo::Control>& control);
    void add_spot(const std::shared_ptr<lumo::BasicSpot>& spot);
    // The size of the background; nothing without one.
    void fit_to_background();

    void on_draw(Zest::Graphics* graphics) override;
    void on_calculate(float seconds) override;

private:
    Zest::Image* background_ = nullptr;
    std::string background_source_;
    std::vector<std::shared_ptr<lumo::Control>> controls_;
    std::vector<std::shared_ptr<lumo::BasicSpot>> spots_;
};

} // namespace tavok::sunvale
