#pragma once

#include "lumo/spots/ImageSpot.h"
#include "lumo/statics/BasicStatic.h"

#include <memory>
#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

// One image at the control's origin, clipped to the control's size at scale 1. The image comes
// from the skin node at the image path (its "path" value) or from the resource of that id.
class StaticImage : public BasicStatic
{
public:
    explicit StaticImage(const std::string& path);
    StaticImage(Control* parent, const std::string& path);
    // No path: shows nothing until an image is given.
    explicit StaticImage(Control* parent);

    const std::string& image_path() const { return image_path_; }
    void set_image_path(const std::string& path);
    Zest::Image* image() const { return spot_.image(); }
    // Not owned; a non-null image also sizes the control to it.
    void set_image(Zest::Image* image);
    void set_scale(float scale) { spot_.set_scale(scale); }
    float scale() const { return spot_.scale(); }
    math::Dimensions2<int> image_size() const { return spot_.image_size(); }

    bool is_image_based() const override { return true; }
    void on_draw(Zest::Graphics* graphics) override;
    void on_dimensions_changed() override;

private:
    void reload();

    std::string image_path_;
    ImageSpot spot_;
    std::shared_ptr<Zest::Image> file_image_; // kept while shown
};

} // namespace tavok::lumo
