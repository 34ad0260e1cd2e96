#pragma once

#include "lumo/controls/Control.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class ImageSpot;
class LumoPropertyHolder;
class PropertyControlHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class AutoBouquetLevel;

// The farm's automatic bouquet level on the bouquet screen: the level reached with a bar of the
// way to the next, or the complete picture; its tooltip tells how many bouquets are missing.
class AutoBouquetLevelControl : public lumo::Control
{
public:
    // The level object must outlive the control.
    explicit AutoBouquetLevelControl(AutoBouquetLevel* level);
    ~AutoBouquetLevelControl() override;

    // After bouquets were sold.
    void refresh_tooltip();
    const std::wstring& tooltip_text() const { return tooltip_text_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    // The pictures of one level: its sign, the bar and the bar's frame.
    struct LevelSpots
    {
        std::shared_ptr<lumo::ImageSpot> level;
        std::shared_ptr<lumo::ImageSpot> progress;
        std::shared_ptr<lumo::ImageSpot> frame;
    };

    void bind_spot(lumo::LumoPropertyHolder& holder, const std::shared_ptr<lumo::ImageSpot>& spot,
                   const std::string& image_key, const std::string& position_key);

    AutoBouquetLevel* level_;
    std::unique_ptr<lumo::PropertyControlHolder> rectangle_;
    std::array<LevelSpots, 2> levels_;
    std::shared_ptr<lumo::ImageSpot> complete_;
    std::vector<std::unique_ptr<lumo::LumoPropertyHolder>> holders_;
    std::wstring tooltip_text_;
};

} // namespace tavok::sunvale
