#pragma once

#include "zest/imagefile/Image.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace datagen
{

// A straight-alpha colour with channels 0..1.
struct Rgba
{
    double r = 0, g = 0, b = 0, a = 1;
};

// A picture being painted: premultiplied floating-point pixels, shapes anti-aliased by 4 x 4
// samples a pixel, every operation composited source-over so later steps lie on top.
class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(const Rgba& color);
    // A linear blend from one colour to the other across the rectangle, down or across.
    void Gradient(int x, int y, int w, int h, const Rgba& from, const Rgba& to, bool vertical);
    void RoundedRect(double x, double y, double w, double h, double radius, const Rgba& color);
    void Ellipse(double cx, double cy, double rx, double ry, const Rgba& color);
    // Even-odd filled polygon.
    void Polygon(const std::vector<std::array<double, 2>>& points, const Rgba& color);
    // A band of the colour, width pixels wide, around everything painted so far, behind it.
    void Outline(const Rgba& color, int width);
    // The painted shape's silhouette, moved and blurred, behind it.
    void Shadow(const Rgba& color, int dx, int dy, int blur);
    // A coverage mask (0..255 a pixel, top row first) of w x h pixels blended in at (x, y): text.
    void Mask(int x, int y, int w, int h, const std::vector<uint8_t>& coverage, const Rgba& color);
    // Grain: every channel of every painted pixel moves by up to amount, from a seeded generator.
    void Noise(double amount, uint32_t seed);

    // Writes the pixels as 0xAARRGGBB into the picture at (x, y).
    void CopyTo(ImageLib::Image& image, int x, int y) const;

private:
    using Inside = std::function<bool(double, double)>;
    // Blends the colour over the box's pixels, weighted by the share of samples inside.
    void Cover(double x0, double y0, double x1, double y1, const Rgba& color, const Inside& inside);
    void Blend(size_t index, const Rgba& color, double coverage);
    // Puts the current picture over a layer of the colour with the given alpha per pixel.
    void Under(const Rgba& color, const std::vector<double>& alpha);

    int width_;
    int height_;
    std::vector<std::array<double, 4>> pixels_; // premultiplied r, g, b, a
};

} // namespace datagen
