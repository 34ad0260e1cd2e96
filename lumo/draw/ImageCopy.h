#pragma once

#include "zest/graphics/Rect.h"

#include <memory>

namespace Zest
{
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{

// A new image holding the part of the rectangle that lies inside the source, pixels copied as
// they are (blending them onto a cleared image would darken the half-transparent ones); null
// when nothing of the rectangle is inside.
std::unique_ptr<Zest::MemoryImage> copy_image_rect(Zest::Image& source, Zest::Rect rect);
std::unique_ptr<Zest::MemoryImage> copy_image(Zest::Image& source);

// In place: every row reversed, or the order of the rows reversed.
void mirror_image_horizontally(Zest::MemoryImage& image);
void mirror_image_vertically(Zest::MemoryImage& image);

} // namespace tavok::lumo
