#pragma once

#include "tavok/math/Point2.h"

namespace Zest
{
class Graphics;
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{

// Turns every pixel grey in place, (red + green + blue) / 3, keeping its alpha.
void convert_to_grey(Zest::MemoryImage& image);

// Draws the image at the position modulated by white with the alpha (0 to 255); the graphics'
// colour and modulation are put back afterwards.
void draw_image_alpha(Zest::Graphics& graphics, Zest::Image& image, const math::Point2<int>& position,
                      float alpha);

} // namespace tavok::lumo
