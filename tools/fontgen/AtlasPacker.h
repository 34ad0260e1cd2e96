#pragma once

#include <vector>

namespace fontgen
{

struct AtlasRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Places rectangles on shelves, tallest first, in a square-ish picture whose width is the
// smallest power of two that keeps the picture no taller than wide. A gap keeps scaled glyphs
// from picking up their neighbours' pixels.
class AtlasPacker
{
public:
    explicit AtlasPacker(int gap) : gap_(gap) {}

    // Positions in the order of the sizes given; empty rectangles get (0, 0).
    std::vector<AtlasRect> Pack(const std::vector<AtlasRect>& sizes);
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    bool TryWidth(const std::vector<AtlasRect>& sizes, int width, std::vector<AtlasRect>* placed);

    int gap_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace fontgen
