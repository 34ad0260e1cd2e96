#pragma once

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::sunvale
{

// Draws the image at (x, y) with an opacity from 0 (nothing) to 1 (the ordinary draw). Between
// the two it blits straight onto the destination with the translation applied, cut to the
// rectangle from (0, 0) to the limits and to the destination image.
void draw_image_faded(Zest::Graphics& g, Zest::Image* image, int x, int y, float alpha, int limit_x,
                      int limit_y);

} // namespace tavok::sunvale
