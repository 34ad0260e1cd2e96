#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

// The one line walker of memory images and surfaces: the stepping lives here, the pixel
// writing in each destination's format policy (the plot functor).
namespace Zest::blit
{

// Which start coordinate's fraction seeds the error term of a stepped line.
enum class LineSeed
{
    None,  // no fraction
    Minor, // the start point's minor coordinate
    X,     // the start point's x, whichever axis is major
};

// A Bresenham line over integer pixels driven by double end points: plot(x, y) for each
// pixel from the start, which is the end point with the smaller major coordinate. The walk
// stops when a minor step leaves the bounding box of the end points.
template <class Plot> void walk_line(double x1, double y1, double x2, double y2, LineSeed seed, Plot&& plot)
{
    const double min_x = std::fmin(x1, x2), max_x = std::fmax(x1, x2);
    const double min_y = std::fmin(y1, y2), max_y = std::fmax(y1, y2);
    double dx = x2 - x1;
    double dy = y2 - y1;
    // The axes are walked through references so that one loop serves both majors.
    const bool x_major = std::fabs(dx) > std::fabs(dy);
    double& a1 = x_major ? x1 : y1;
    double& b1 = x_major ? y1 : x1;
    double& a2 = x_major ? x2 : y2;
    double& b2 = x_major ? y2 : x2;
    double& da = x_major ? dx : dy;
    double& db = x_major ? dy : dx;
    if (da < 0)
    {
        std::swap(a1, a2);
        std::swap(b1, b2);
        da = -da;
        db = -db;
    }
    int b_step = 1;
    if (db < 0)
    {
        db = -db;
        b_step = -1;
    }
    auto put = [&](int a, int b)
    {
        if (x_major)
            plot(a, b);
        else
            plot(b, a);
    };
    put(static_cast<int>(a1), static_cast<int>(b1));
    const int inc_a = static_cast<int>(2 * db);
    const int inc_b = static_cast<int>(2 * (db - da));
    int e = static_cast<int>(2 * db - da);
    if (seed != LineSeed::None)
    {
        const double start = seed == LineSeed::Minor || !x_major ? b1 : a1;
        e = static_cast<int>(e + inc_a * (start - static_cast<int>(start)));
    }
    int b = static_cast<int>(b1);
    for (int a = static_cast<int>(a1) + 1; a <= a2; ++a)
    {
        if (e > 0)
        {
            e += inc_b;
            b += b_step;
            const int x = x_major ? a : b;
            const int y = x_major ? b : a;
            if (x < min_x || x > max_x || y < min_y || y > max_y)
                return;
        }
        else
            e += inc_a;
        put(a, b);
    }
}

// An antialiased line in 16.16 fixed point that runs downwards: plot(x, y, k) with the
// coverage k (0 to 255) of one or two pixels per step. The accumulator and its step are
// signed: a line that stays in one column (row) while running backwards has a negative
// step and must not carry into the next column (row). Pixels outside width × height are
// left out. A line within one pixel plots it twice, as first and as end pixel.
template <class Plot>
void walk_smooth_line(double x1, double y1, double x2, double y2, int width, int height, Plot&& plot)
{
    int ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1);
    int ix2 = static_cast<int>(x2), iy2 = static_cast<int>(y2);
    if (iy2 < iy1)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(ix1, ix2);
        std::swap(iy1, iy2);
    }
    int nx = ix2 - ix1;
    const int ny = iy2 - iy1;
    double dx = x2 - x1;
    const double dy = y2 - y1;
    int x_step = 1;
    if (nx < 0)
    {
        nx = -nx;
        x_step = -1;
        dx = -dx;
    }
    auto put = [&](int x, int y, uint32_t k)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            plot(x, y, k);
    };
    int acc = static_cast<int>(std::fabs(x1 - ix1) * std::fabs(y1 - iy1) * 65536);
    auto coverage = [&acc] { return 255u - ((static_cast<uint32_t>(acc) >> 8) & 0xFF); };
    put(ix1, iy1, coverage());
    int x = ix1, y = iy1;
    if (nx < ny)
    {
        // Taken only when there are middle rows, so the divisor is above 1.
        const int step = ny > 1 ? static_cast<int>(dx / dy * 65536) : 0;
        for (int i = 1; i < ny; ++i)
        {
            acc += step;
            if (acc >= 0x10000)
            {
                acc &= 0xFFFF;
                x += x_step;
            }
            ++y;
            const uint32_t k = coverage();
            put(x, y, k);
            put(x + x_step, y, 255 - k);
        }
    }
    else
    {
        const int step = nx > 1 ? static_cast<int>(dy / dx * 65536) : 0;
        for (int i = 1; i < nx; ++i)
        {
            acc += step;
            if (acc >= 0x10000)
            {
                acc &= 0xFFFF;
                ++y;
            }
            x += x_step;
            const uint32_t k = coverage();
            put(x, y, k);
            put(x, y + 1, 255 - k);
        }
    }
    put(ix2, iy2, coverage());
}

// Every pixel of the spans ({y, x, width} records) with its effective alpha
// ((coverage + 1) × alpha) >> 8: blend(pixel, a). The coverage of a pixel lies at
// coverage + (y − coverage_y) × coverage_pitch + (x − coverage_x); span parts outside
// width × height are left out.
template <class Pixel, class Span, class Blend>
void fill_coverage_spans(uint8_t* first, intptr_t pitch, int width, int height, const Span* spans, int count,
                         const uint8_t* coverage, int coverage_x, int coverage_y, int coverage_pitch,
                         uint32_t alpha, Blend&& blend)
{
    for (int n = 0; n < count; ++n)
    {
        const Span& span = spans[n];
        if (span.y < 0 || span.y >= height)
            continue;
        const int x0 = span.x > 0 ? span.x : 0;
        const int x1 = span.x + span.width < width ? span.x + span.width : width;
        Pixel* row = reinterpret_cast<Pixel*>(first + static_cast<intptr_t>(span.y) * pitch);
        const uint8_t* cov =
            coverage + static_cast<intptr_t>(span.y - coverage_y) * coverage_pitch + (x0 - coverage_x);
        for (int x = x0; x < x1; ++x, ++cov)
            blend(row[x], ((*cov + 1u) * alpha) >> 8);
    }
}

} // namespace Zest::blit
