/*
 * Paints shapes on a grid of pixels held as premultiplied colour and alpha, and turns them into
 * packed 32-bit pixels at the end. RoundedRect, Ellipse and Polygon give Cover an inside test, and
 * Cover passes each touched pixel to Blend with the share of it that is covered. Outline and
 * Shadow instead derive a layer from the alpha painted so far and lay it beneath through Under, so
 * they must be called after the shapes they are to surround.
 */
#include "Canvas.h"

#include "SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace datagen
{

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, {0, 0, 0, 0})
{
}

void Canvas::Blend(size_t index, const Rgba& color, double coverage)
{
    // The stored channels already carry their alpha, so the old pixel is only scaled by what the
    // new colour lets through. Red at half coverage over opaque white gives red 1, green and blue
    // 0.5, alpha 1. The index is not tested; callers clip first.
    const double a = color.a * coverage;
    auto& p = pixels_[index];
    p[0] = color.r * a + p[0] * (1 - a);
    p[1] = color.g * a + p[1] * (1 - a);
    p[2] = color.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::Fill(const Rgba& color)
{
    // This blends rather than replaces: a translucent colour tints what is already painted.
    for (size_t i = 0; i < pixels_.size(); ++i)
        Blend(i, color, 1);
}

void Canvas::Gradient(int x, int y, int w, int h, const Rgba& from, const Rgba& to, bool vertical)
{
    for (int py = std::max(0, y); py < std::min(height_, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(width_, x + w); ++px)
        {
            const double span = vertical ? h : w;
            // Dividing by span - 1 makes the last row or column reach the end colour exactly: a
            // span of 5 gives 0, 0.25, 0.5, 0.75 and 1. A span of 1 would divide by zero and takes
            // the start colour. Counting from x and y, not from the clipped start, keeps the
            // colours in place when part lies off the canvas.
            const double t = span > 1 ? (vertical ? py - y : px - x) / (span - 1) : 0;
            const Rgba c{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                         from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
            Blend(static_cast<size_t>(py) * width_ + px, c, 1);
        }
}

void Canvas::Cover(double x0, double y0, double x1, double y1, const Rgba& color, const Inside& inside)
{
    // Rounding outwards takes in pixels that the shape only partly touches; the limits of the
    // canvas keep the indexes valid.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(width_, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)));
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px)
        {
            // Sixteen points, four by four, are tested in each pixel. For a tall rectangle
            // starting at x = 2.5, pixel 2 is sampled at 2.125, 2.375, 2.625 and 2.875; two
            // columns lie inside, so 8 of 16 points give a coverage of 0.5.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4);
            if (hits)
                Blend(static_cast<size_t>(py) * width_ + px, color, hits / 16.0);
        }
}

void Canvas::RoundedRect(double x, double y, double w, double h, double radius, const Rgba& color)
{
    // A radius above half the shorter side is cut to that half. Width and height must not be
    // negative, as clamp needs its upper bound to be no less than 0.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    Cover(x, y, x + w, y + h, color,
          [=](double px, double py)
          {
              if (px < x || py < y || px > x + w || py > y + h)
                  return false;
              // These are the distances past the inner rectangle that the corner arcs are centred
              // on, 0 within its span. For a box of 20 x 10 at 0,0 with radius 4, point 1,1 gives
              // 3 and 3, and 18 > 16 leaves it out; point 2,2 gives 8 and is in.
              const double dx = std::max({x + r - px, px - (x + w - r), 0.0});
              const double dy = std::max({y + r - py, py - (y + h - r), 0.0});
              return dx * dx + dy * dy <= r * r;
          });
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, const Rgba& color)
{
    Cover(cx - rx, cy - ry, cx + rx, cy + ry, color,
          [=](double px, double py)
          {
              const double u = (px - cx) / rx, v = (py - cy) / ry;
              return u * u + v * v <= 1;
          });
}

void Canvas::Polygon(const std::vector<std::array<double, 2>>& points, const Rgba& color)
{
    // The bounds start inside out, so an empty list of points leaves a box without pixels and the
    // inside test is not run.
    double x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (const auto& p : points)
    {
        x0 = std::min(x0, p[0]);
        y0 = std::min(y0, p[1]);
        x1 = std::max(x1, p[0]);
        y1 = std::max(y1, p[1]);
    }
    Cover(x0, y0, x1, y1, color,
          [&](double px, double py)
          {
              // Each edge crossed to the right of the point flips the answer, so an area that the
              // outline encloses twice stays empty.
              bool in = false;
              for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
              {
                  const auto& a = points[i];
                  const auto& b = points[j];
                  // Comparing with > on both ends passes over level edges, so the division never
                  // meets a zero height, and a corner shared by two edges is not counted twice on
                  // the way through.
                  if ((a[1] > py) != (b[1] > py) && px < (b[0] - a[0]) * (py - a[1]) / (b[1] - a[1]) + a[0])
                      in = !in;
              }
              return in;
          });
}

void Canvas::Mask(int x, int y, int w, int h, const std::vector<uint8_t>& coverage, const Rgba& color)
{
    // The loops run in the mask's own coordinates: with y = -3 they begin at mask row 3, which
    // lands on canvas row 0. The coverage must hold w * h values, row by row.
    for (int my = std::max(0, -y); my < h && y + my < height_; ++my)
        for (int mx = std::max(0, -x); mx < w && x + mx < width_; ++mx)
            if (const uint8_t c = coverage[static_cast<size_t>(my) * w + mx])
                Blend(static_cast<size_t>(y + my) * width_ + x + mx, color, c / 255.0);
}

void Canvas::Under(const Rgba& color, const std::vector<double>& alpha)
{
    for (size_t i = 0; i < pixels_.size(); ++i)
    {
        auto& p = pixels_[i];
        // The alpha list must hold one value for each pixel of the canvas.
        const double below = color.a * alpha[i];
        // The picture so far goes over the new layer: what it leaves uncovered shows the layer.
        p[0] += color.r * below * (1 - p[3]);
        p[1] += color.g * below * (1 - p[3]);
        p[2] += color.b * below * (1 - p[3]);
        // Alpha changes last, because the three colour lines need its old value.
        p[3] += below * (1 - p[3]);
    }
}

void Canvas::Outline(const Rgba& color, int width)
{
    // The grown alpha goes into a list of its own, so that the outline spreads from the painted
    // picture and not from itself.
    std::vector<double> grown(pixels_.size(), 0.0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
        {
            double a = 0;
            for (int dy = -width; dy <= width; ++dy)
                for (int dx = -width; dx <= width; ++dx)
                {
                    const int sx = x + dx, sy = y + dy;
                    // Adding width to its square rounds the disc a little outwards: width 1 allows
                    // 2 and so takes the diagonal neighbours, width 2 allows 6 and takes 2,1 (5)
                    // but not 2,2 (8).
                    if (dx * dx + dy * dy > width * width + width || sx < 0 || sy < 0 || sx >= width_ ||
                        sy >= height_)
                        continue;
                    a = std::max(a, pixels_[static_cast<size_t>(sy) * width_ + sx][3]);
                }
            grown[static_cast<size_t>(y) * width_ + x] = a;
        }
    Under(color, grown);
}

void Canvas::Shadow(const Rgba& color, int dx, int dy, int blur)
{
    std::vector<double> moved(pixels_.size(), 0.0), blurred(pixels_.size(), 0.0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
        {
            // Each pixel fetches its alpha from where the shadow comes from: with a shift of 3,4,
            // pixel 10,10 reads 7,6.
            const int sx = x - dx, sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_)
                moved[static_cast<size_t>(y) * width_ + x] =
                    pixels_[static_cast<size_t>(sy) * width_ + sx][3];
        }
    // The sum is divided by the full square even where part of it lies off the canvas, so the
    // shadow fades towards the border. A blur of 2 averages 25 pixels, a blur of 0 keeps the hard
    // edge.
    const int n = (2 * blur + 1) * (2 * blur + 1);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
        {
            double sum = 0;
            for (int by = -blur; by <= blur; ++by)
                for (int bx = -blur; bx <= blur; ++bx)
                {
                    const int sx = x + bx, sy = y + by;
                    if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_)
                        sum += moved[static_cast<size_t>(sy) * width_ + sx];
                }
            blurred[static_cast<size_t>(y) * width_ + x] = sum / n;
        }
    Under(color, blurred);
}

void Canvas::Noise(double amount, uint32_t seed)
{
    synth::SeededRandom random(seed);
    // The shift is scaled by alpha and the result held between 0 and alpha, so clear pixels stay
    // clear and no channel exceeds what a premultiplied colour can be. A draw of 0 shifts by
    // -amount, one of 32767 by +amount.
    for (auto& p : pixels_)
        for (int c = 0; c < 3; ++c)
            p[c] = std::clamp(p[c] + (random.Next() / 32767.0 - 0.5) * 2 * amount * p[3], 0.0, p[3]);
}

void Canvas::CopyTo(ImageLib::Image& image, int x, int y) const
{
    // The target's pixels are replaced, not blended, and nothing is clipped here: the whole canvas
    // must fit in the image at x, y.
    for (int py = 0; py < height_; ++py)
        for (int px = 0; px < width_; ++px)
        {
            const auto& p = pixels_[static_cast<size_t>(py) * width_ + px];
            const double a = std::clamp(p[3], 0.0, 1.0);
            // Dividing by alpha restores the plain colour: 0.25 at alpha 0.5 becomes 0.5 and is
            // stored as 128. A clear pixel has nothing to divide by and is stored as 0.
            auto channel = [&](double premultiplied) {
                return a > 0
                           ? static_cast<uint32_t>(std::lround(std::clamp(premultiplied / a, 0.0, 1.0) * 255))
                           : 0u;
            };
            image.GetBits()[static_cast<size_t>(y + py) * image.mWidth + x + px] =
                static_cast<uint32_t>(std::lround(a * 255)) << 24 | channel(p[0]) << 16 | channel(p[1]) << 8 |
                channel(p[2]);
        }
}

} // namespace datagen
