#pragma once

#include "lumo/spots/BasicSpot.h"

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

// Draws one image in its rectangle: clipped to it at scale 1, stretched to the scaled rectangle
// otherwise, optionally centred. The image belongs to the resource managers.
class ImageSpot : public BasicSpot
{
public:
    ImageSpot();
    ~ImageSpot() override;
    ImageSpot(const ImageSpot& other);
    ImageSpot& operator=(const ImageSpot& other);

    void set_image(Zest::Image* image);
    Zest::Image* image() const;
    void set_scale(float scale);
    float scale() const;
    void set_centered(bool centered);
    // Stored and reported only; drawing always uses the whole image.
    void set_image_rect(const math::Rect<int>& rect);
    void clear_image_rect();
    math::Rect<int> image_rect() const;
    // (0, 0) without an image.
    math::Dimensions2<int> image_size() const;

protected:
    void on_draw(Zest::Graphics* graphics) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tavok::lumo
