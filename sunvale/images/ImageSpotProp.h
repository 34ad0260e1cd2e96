#pragma once

#include <memory>
#include <string>

namespace tavok::lumo
{
class Control;
class ImageSpot;
class PropertySpotHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A picture of the game's image cache in a rectangle of a property set: "position",
// "dimensions" and the picture's name "image" (empty: nothing drawn). Its owner draws the spot.
class ImageSpotProp
{
public:
    ImageSpotProp(lumo::Control* owner, const std::string& path, const std::string& group);
    ~ImageSpotProp();
    ImageSpotProp(const ImageSpotProp&) = delete;
    ImageSpotProp& operator=(const ImageSpotProp&) = delete;

    const std::shared_ptr<lumo::ImageSpot>& spot() const { return spot_; }

private:
    std::string group_;
    std::shared_ptr<lumo::ImageSpot> spot_;
    std::unique_ptr<lumo::PropertySpotHolder> holder_;
};

} // namespace tavok::sunvale
