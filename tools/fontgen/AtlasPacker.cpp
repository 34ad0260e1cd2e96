/*
 * Tries picture widths of 64, 128, 256 and so on, laying the rectangles out anew at each width
 * until the result is no taller than wide. A try that reaches its end stores its width and height
 * in the packer. They describe the latest packing, so callers read them after it.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace fontgen
{

bool AtlasPacker::TryWidth(const std::vector<AtlasRect>& sizes, int width, std::vector<AtlasRect>* placed)
{
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so equal heights keep their code order and two runs pack alike.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });
    *placed = sizes;
    int x = gap_, y = gap_, shelf = 0;
    for (const size_t i : order)
    {
        AtlasRect& r = (*placed)[i];
        if (r.width == 0 || r.height == 0)
        {
            r.x = r.y = 0;
            continue;
        }
        if (r.width + 2 * gap_ > width)
            return false;
        // With gap 1, width 64 and rectangles 30 wide, the first two go to x 1 and 32; the third
        // would end at 94, so it opens a new shelf.
        if (x + r.width + gap_ > width)
        {
            x = gap_;
            y += shelf + gap_;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.width + gap_;
        shelf = std::max(shelf, r.height);
    }
    width_ = width;
    // With a gap of 0 and nothing to place the sum is 0; the picture still gets one row.
    height_ = std::max(1, y + shelf + gap_);
    return height_ <= width;
}

std::vector<AtlasRect> AtlasPacker::Pack(const std::vector<AtlasRect>& sizes)
{
    std::vector<AtlasRect> placed;
    for (int width = 64;; width *= 2)
        if (TryWidth(sizes, width, &placed) || width >= 8192)
            return placed;
}

} // namespace fontgen
