/*
 * Stretches a shared picture over the whole screen and carries the fade in the alpha of a white
 * colour; without a picture or a destination image it draws nothing.
 */
#include "lumo/screens/ImageLogoFaderObject.h"

#include "lumo/skin/SkinGlobals.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::lumo
{

ImageLogoFaderObject::ImageLogoFaderObject(std::shared_ptr<Zest::Image> image) : image_(std::move(image)) {}

void ImageLogoFaderObject::draw(Zest::Graphics* graphics, float opacity)
{
    if (!image_ || !graphics->mDestImage)
        return;
    const math::Dimensions2<int> screen = screen_size();
    const Zest::Rect whole(0, 0, screen.width(), screen.height());
    // Opacity 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
    graphics->mDestImage->StretchBlt(
        image_.get(), whole, Zest::Rect(0, 0, image_->GetWidth(), image_->GetHeight()), whole,
        Zest::Color(255, 255, 255, static_cast<int>(opacity * 255.0f + 0.5f)), 0, true);
}

} // namespace tavok::lumo
