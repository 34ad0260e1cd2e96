#include "lumo/anim/AnimationRegularData.h"

#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::lumo
{

AnimationRegularData::AnimationRegularData(const Zest::Image* image)
{
    if (!image)
        return;
    // A grid of zero cells would divide by zero; such an image is one whole frame.
    const int columns = std::max(image->mNumCols, 1);
    const int rows = std::max(image->mNumRows, 1);
    const int width = image->GetWidth() / columns;
    const int height = image->GetHeight() / rows;
    frame_size_ = {width, height};
    frames_.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            frames_.push_back({{0, 0}, {width * i, height * j, width * i + width, height * j + height}});
}

} // namespace tavok::lumo
