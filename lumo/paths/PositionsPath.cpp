/*
 * Turns an image, or points added one by one, into an ordered list of positions and transforms
 * that list in place. Loading scans the pixels row by row, sorts them by the given order and then
 * keeps only their positions. The image's width and height stay with the list for mirroring.
 * Rotating and scaling round to whole pixels, so repeated calls add up their rounding.
 */
#include "lumo/paths/PositionsPath.h"

#include "lumo/paths/PositionsPathData.h"
#include "tavok/error/ReportThrow.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/graphics/Rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavok::lumo
{
namespace
{

// Nearest pixel of a transformed coordinate, as the path has always rounded it.
int to_pixel(float value)
{
    // The cast truncates towards zero: 2.4 gives 2, 2.5 gives 3, and -2.7 gives -2.
    return static_cast<int>(value + 0.5f);
}

// The non-empty pixels in scan order, and whether any differs from the one before it. The bits
// are copied, not blended, so a transparent pixel with colour bits stays a position.
std::vector<PathPixel> scan_pixels(Zest::Image* image, bool& values_differ)
{
    std::vector<PathPixel> pixels;
    values_differ = false;
    Zest::Rect area(0, 0, image->GetWidth(), image->GetHeight());
    Zest::MemoryImage* source = Zest::MemoryImage::ResolveSource(image, area);
    if (!source || area.mWidth <= 0 || area.mHeight <= 0)
        return pixels;
    const uint32_t* bits = source->GetBits();
    if (!bits)
        return pixels;
    const int pitch = source->GetWidth();
    for (int y = 0; y < area.mHeight; ++y)
    {
        // Rows are as long as the source is wide, not the area: with pitch 64 and the area at (8,
        // 2), row 1 starts at 3 * 64 + 8 = 200.
        const uint32_t* row = bits + static_cast<std::size_t>(area.mY + y) * pitch + area.mX;
        for (int x = 0; x < area.mWidth; ++x)
        {
            if (row[x] == 0)
                continue;
            // Comparing with the last kept pixel is enough: if no neighbours in the list differ,
            // all values are equal.
            if (!pixels.empty() && pixels.back().value != row[x])
                values_differ = true;
            // Positions count from the area's corner, not from the source's.
            pixels.push_back({row[x], {x, y}});
        }
    }
    return pixels;
}

} // namespace

PositionsPath::PositionsPath() : data_(std::make_unique<PositionsPathData>()) {}

PositionsPath::PositionsPath(Zest::Image* image) : PositionsPath(image, rising_value) {}

// Delegating to the default constructor creates data_ before load writes to it.
PositionsPath::PositionsPath(Zest::Image* image, const PathPixelOrder& order) : PositionsPath()
{
    load(image, order);
}

PositionsPath::PositionsPath(const PositionsPath& other)
    : data_(std::make_unique<PositionsPathData>(*other.data_))
{
}

PositionsPath& PositionsPath::operator=(const PositionsPath& other)
{
    if (this != &other)
        *data_ = *other.data_;
    return *this;
}

PositionsPath::~PositionsPath() = default;

void PositionsPath::load(Zest::Image* image)
{
    load(image, rising_value);
}

void PositionsPath::load(Zest::Image* image, const PathPixelOrder& order)
{
    if (!image)
        return;
    data_->width = image->GetWidth();
    data_->height = image->GetHeight();
    bool values_differ = false;
    std::vector<PathPixel> pixels = scan_pixels(image, values_differ);
    // Equal values keep their scan order, top to bottom and left to right, thanks to the stable
    // sort. An image of a single value is never sorted, so even an order that compares positions
    // has no effect on it.
    if (values_differ)
        std::stable_sort(pixels.begin(), pixels.end(), order);
    data_->positions.clear();
    data_->positions.reserve(pixels.size());
    for (const PathPixel& pixel : pixels)
        data_->positions.push_back(pixel.position);
}

void PositionsPath::push_back(const math::Point2<int>& point)
{
    data_->positions.push_back(point);
}

void PositionsPath::append(const math::Point2<int>* points, int count)
{
    // The points must not lie in this path's own list, since a vector cannot insert a range of
    // itself.
    if (points && count > 0)
        data_->positions.insert(data_->positions.end(), points, points + count);
}

void PositionsPath::push_front(const math::Point2<int>& point)
{
    data_->positions.insert(data_->positions.begin(), point);
}

void PositionsPath::clear()
{
    data_->positions.clear();
}

int PositionsPath::size() const
{
    return static_cast<int>(data_->positions.size());
}

bool PositionsPath::empty() const
{
    return data_->positions.empty();
}

// The reference allows changing the point in place, but adding points may move the list and leave
// it dangling.
math::Point2<int>& PositionsPath::position(unsigned index)
{
    check_index(index);
    return data_->positions[index];
}

const math::Point2<int>& PositionsPath::position(unsigned index) const
{
    check_index(index);
    return data_->positions[index];
}

void PositionsPath::check_index(unsigned index) const
{
    // A negative int passed as the index becomes a huge unsigned number, so this one comparison
    // catches it too.
    if (index >= data_->positions.size())
        throw_runtime_error(SourceLocation::here(), "Attempt to take non-existent positions-path's position");
}

void PositionsPath::rotate(float angle, const math::Point2<int>& centre)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (math::Point2<int>& point : data_->positions)
    {
        const float x = static_cast<float>(point.x() - centre.x());
        const float y = static_cast<float>(point.y() - centre.y());
        // A quarter turn (angle pi / 2) about (0, 0) takes (3, 0) to (0, 3).
        point = {to_pixel(static_cast<float>(centre.x()) + x * c - y * s),
                 to_pixel(static_cast<float>(centre.y()) + x * s + y * c)};
    }
}

void PositionsPath::scale(float sx, float sy, const math::Point2<int>& centre)
{
    // Only the distance from the centre is scaled: with centre 10 and sx 0.5, x 13 becomes 11.5
    // and rounds to 12. Points that fall on the same pixel all stay in the list.
    for (math::Point2<int>& point : data_->positions)
        point = {to_pixel(static_cast<float>(centre.x()) + static_cast<float>(point.x() - centre.x()) * sx),
                 to_pixel(static_cast<float>(centre.y()) + static_cast<float>(point.y() - centre.y()) * sy)};
}

void PositionsPath::mirror_x()
{
    // The last column is width - 1, hence the extra 1: in a width of 10, x 0 becomes 9 and 9
    // becomes 0. The width is that of the last image loaded.
    for (math::Point2<int>& point : data_->positions)
        point.set_x(data_->width - point.x() - 1);
}

void PositionsPath::mirror_y()
{
    for (math::Point2<int>& point : data_->positions)
        point.set_y(data_->height - point.y() - 1);
}

void PositionsPath::translate(const math::Point2<int>& offset)
{
    for (math::Point2<int>& point : data_->positions)
        point = point + offset;
}

bool PositionsPath::all_inside(const math::Point2<int>& corner, const math::Dimensions2<int>& size) const
{
    // With corner x 0 and width 10, x 10 still counts as inside, so the box spans 11 columns.
    return std::all_of(data_->positions.begin(), data_->positions.end(),
                       [&](const math::Point2<int>& p)
                       {
                           return p.x() >= corner.x() && p.x() <= corner.x() + size.width() &&
                                  p.y() >= corner.y() && p.y() <= corner.y() + size.height();
                       });
}

} // namespace tavok::lumo
