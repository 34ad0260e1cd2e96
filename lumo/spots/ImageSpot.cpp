/*
 * Draws a borrowed image into the spot's rectangle, which the owner has to size, since set_image()
 * changes only the pointer. on_draw() has one path for scale 1, which crops, and one for other
 * scales, which stretches. Copies share the image pointer but have their own State.
 */
#include "lumo/spots/ImageSpot.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::lumo
{

struct ImageSpot::State
{
    Zest::Image* image = nullptr; // not owned
    bool has_image_rect = false;
    math::Rect<int> image_rect;
    bool centered = false;
    float scale = 1.0f;
};

ImageSpot::ImageSpot() : state_(std::make_unique<State>()) {}

ImageSpot::~ImageSpot() = default;

ImageSpot::ImageSpot(const ImageSpot& other)
    : BasicSpot(other), state_(std::make_unique<State>(*other.state_))
{
}

ImageSpot& ImageSpot::operator=(const ImageSpot& other)
{
    BasicSpot::operator=(other);
    *state_ = *other.state_;
    return *this;
}

void ImageSpot::set_image(Zest::Image* image)
{
    state_->image = image;
}

Zest::Image* ImageSpot::image() const
{
    return state_->image;
}

void ImageSpot::set_scale(float scale)
{
    state_->scale = scale;
}

float ImageSpot::scale() const
{
    return state_->scale;
}

void ImageSpot::set_centered(bool centered)
{
    state_->centered = centered;
}

void ImageSpot::set_image_rect(const math::Rect<int>& rect)
{
    state_->has_image_rect = true;
    state_->image_rect = rect;
}

// The old rectangle stays stored, but image_rect() goes back to reporting the whole image.
void ImageSpot::clear_image_rect()
{
    state_->has_image_rect = false;
}

math::Rect<int> ImageSpot::image_rect() const
{
    if (state_->has_image_rect)
        return state_->image_rect;
    const math::Dimensions2<int> size = image_size();
    return {0, 0, size.width(), size.height()};
}

math::Dimensions2<int> ImageSpot::image_size() const
{
    const Zest::Image* image = state_->image;
    return image ? math::Dimensions2<int>(image->GetWidth(), image->GetHeight())
                 : math::Dimensions2<int>(0, 0);
}

void ImageSpot::on_draw(Zest::Graphics* graphics)
{
    Zest::Image* image = state_->image;
    if (!image || !graphics)
        return;
    const math::Dimensions2<int> spot = dimensions();
    int x = position().x();
    int y = position().y();
    if (state_->centered)
    {
        // Half the spare room goes on each side: an image 30 wide in a spot 100 wide moves right
        // by 35.
        x += (spot.width() - image->GetWidth()) / 2;
        y += (spot.height() - image->GetHeight()) / 2;
    }
    const float scale = state_->scale;
    if (scale != 1.0f)
    {
        // The target size comes from the spot, not the image: a 100 by 50 spot at scale 1.5 is
        // filled as 150 by 75, whatever the image measures.
        const int width = static_cast<int>(scale * static_cast<float>(spot.width()) + 0.5f);
        const int height = static_cast<int>(scale * static_cast<float>(spot.height()) + 0.5f);
        graphics->DrawImage(image, Zest::Rect(x, y, width, height),
                            Zest::Rect(0, 0, image->GetWidth(), image->GetHeight()));
        return;
    }
    // The smaller of the two sizes limits the source: an image 64 wide is drawn 64 wide in a spot
    // of 100, and cut to its left 40 columns in a spot of 40.
    graphics->DrawImage(image, x, y,
                        Zest::Rect(0, 0, std::min(spot.width(), image->GetWidth()),
                                   std::min(spot.height(), image->GetHeight())));
}

} // namespace tavok::lumo
