/*
 * Counts overlapping marks on a lattice of nodes and saves that lattice. Rectangles and
 * reservations both go through change(), so marks add up and a node is free again only when each
 * has been taken back. A rectangle must be freed with the position and size it was marked with,
 * while a reservation remembers its nodes and needs only its id. Until a grid is laid, marking
 * does nothing. Reading fills a separate map and checks it before it replaces the live one.
 */
#include "sunvale/field/WayMap.h"

#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace tavok::sunvale
{
namespace
{

// The first node at or after a coordinate: the quotient in single precision, rounded up.
int first_node(int coordinate, int cell)
{
    return static_cast<int>(std::ceil(static_cast<float>(coordinate) / static_cast<float>(cell)));
}

// Holds an index within 0..size - 1; size must be at least 1, or the bounds given to std::clamp
// would be reversed.
int clip(int value, int size)
{
    return std::clamp(value, 0, size - 1);
}

} // namespace

void WayMap::init(int width, int height, int cell_width, int cell_height)
{
    next_reservation_id_ = 0;
    cell_width_ = cell_width;
    cell_height_ = cell_height;
    // The extra one counts the node at coordinate 0: a width of 100 with cells of 10 gives 11
    // columns, at 0, 10 and so on up to 100. Neither cell size may be 0.
    columns_ = width / cell_width + 1;
    rows_ = height / cell_height + 1;
    counters_.assign(static_cast<std::size_t>(columns_),
                     std::vector<int32_t>(static_cast<std::size_t>(rows_), 0));
}

void WayMap::change(int column, int row, int delta)
{
    // Indexes without a range check, so column and row must already lie inside the grid.
    int32_t& counter = counters_[column][row];
    if (counter + delta < 0)
    {
        default_warning_log.line_named("field")
            << "way map: node (" << column << ", " << row << ") freed more often than it was marked";
        return;
    }
    counter += delta;
}

void WayMap::mark_rect(const math::Point2<int>& position, const math::Dimensions2<int>& size, int delta)
{
    // A map that was never laid out has cell sizes of 0, so the divisions below must not be
    // reached.
    if (empty())
        return;
    // The near edge rounds up and the far edge rounds down, which leaves the nodes inside the
    // rectangle. With cells of 10, a position of 15 and a width of 20 give columns 2 to 3, the
    // nodes at 20 and 30. A rectangle from 12 to 18 gives 2 to 1 and marks nothing.
    const int first_column = std::max(first_node(position.x(), cell_width_), 0);
    const int first_row = std::max(first_node(position.y(), cell_height_), 0);
    // A saved ridge may claim any size: the far edge is worked out wide enough to hold it.
    const int last_column = static_cast<int>(
        std::min<int64_t>((int64_t{position.x()} + size.width()) / cell_width_, columns_ - 1));
    const int last_row = static_cast<int>(
        std::min<int64_t>((int64_t{position.y()} + size.height()) / cell_height_, rows_ - 1));
    for (int column = first_column; column <= last_column; ++column)
        for (int row = first_row; row <= last_row; ++row)
            change(column, row, delta);
}

void WayMap::occupy_rect(const math::Point2<int>& position, const math::Dimensions2<int>& size)
{
    mark_rect(position, size, 1);
}

void WayMap::free_rect(const math::Point2<int>& position, const math::Dimensions2<int>& size)
{
    mark_rect(position, size, -1);
}

int WayMap::node_radius(int radius) const
{
    // Divides by the longer cell side and drops the remainder: a radius of 25 with cells of 10 by
    // 8 gives 2, and a radius of 9 gives 0, the centre node alone.
    return radius / std::max(cell_width_, cell_height_);
}

int WayMap::reserve_around(const math::Point2<int>& point, int radius)
{
    // INT32_MAX is never handed out as an id, so the increment at the end cannot overflow.
    if (empty() || next_reservation_id_ == INT32_MAX)
        return -1;
    const NodeIndex centre = node_at(point.x(), point.y());
    const int k = node_radius(radius);
    std::list<NodeIndex>& nodes = reservations_[next_reservation_id_];
    // Both ends are clipped, so a square over the edge shrinks instead of failing: with k of 2, a
    // centre in column 1 covers columns 0 to 3 on a wide enough grid. A centre beyond the grid
    // lands on its edge nodes.
    for (int column = clip(centre.column - k, columns_); column <= clip(centre.column + k, columns_);
         ++column)
        for (int row = clip(centre.row - k, rows_); row <= clip(centre.row + k, rows_); ++row)
        {
            change(column, row, 1);
            // Only nodes left after clipping are recorded, so release() can undo the marks without
            // the point or radius.
            nodes.push_back({column, row});
        }
    return next_reservation_id_++;
}

void WayMap::release(int id)
{
    const auto found = reservations_.find(id);
    if (found == reservations_.end())
        return;
    for (const NodeIndex& node : found->second)
        change(node.column, node.row, -1);
    reservations_.erase(found);
}

bool WayMap::is_area_free(int column, int row, int radius) const
{
    if (empty())
        return false;
    const int k = node_radius(radius);
    // Unlike reserve_around(), nothing is clipped here: a square reaching over the edge is
    // refused. The test also keeps the indexing below in range.
    if (column - k < 0 || row - k < 0 || column + k >= columns_ || row + k >= rows_)
        return false;
    for (int c = column - k; c <= column + k; ++c)
        for (int r = row - k; r <= row + k; ++r)
            if (counters_[c][r] != 0)
                return false;
    return true;
}

bool WayMap::is_free(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_ || empty())
        return false;
    return counters_[column][row] == 0;
}

math::Point2<int> WayMap::node_position(int column, int row) const
{
    return {column * cell_width_, row * cell_height_};
}

WayMap::NodeIndex WayMap::node_at(int x, int y) const
{
    if (cell_width_ <= 0 || cell_height_ <= 0)
        return {};
    // Picks the nearest node for coordinates from 0 up: with cells of 10, x = 14 gives 1.9 and
    // becomes 1, while 15 gives 2.0 and becomes 2. The result is not clipped to the grid.
    return {static_cast<int32_t>(static_cast<float>(x) / static_cast<float>(cell_width_) + 0.5f),
            static_cast<int32_t>(static_cast<float>(y) / static_cast<float>(cell_height_) + 0.5f)};
}

bool WayMap::is_consistent() const
{
    if (columns_ < 0 || rows_ < 0 || counters_.size() != static_cast<std::size_t>(columns_))
        return false;
    // Columns without a node are no map: nothing could be marked on them.
    if ((columns_ == 0) != (rows_ == 0))
        return false;
    if (!counters_.empty() && (cell_width_ <= 0 || cell_height_ <= 0))
        return false;
    for (const std::vector<int32_t>& column : counters_)
        if (column.size() != static_cast<std::size_t>(rows_) ||
            std::any_of(column.begin(), column.end(), [](int32_t counter) { return counter < 0; }))
            return false;
    for (const auto& [id, nodes] : reservations_)
    {
        // New ids are taken from next_reservation_id_ upwards, so a stored id at or above it could
        // be handed out a second time.
        if (id < 0 || id >= next_reservation_id_)
            return false;
        for (const NodeIndex& node : nodes)
            if (node.column < 0 || node.row < 0 || node.column >= columns_ || node.row >= rows_)
                return false;
    }
    return true;
}

io::OStream& operator<<(io::OStream& out, const WayMap& map)
{
    // The order of the fields is the record's format; operator>> reads them in the same order.
    io::write_int(out, int32_t(0));
    out << map.counters_;
    io::write_int(out, map.next_reservation_id_);
    io::write_int(out, map.cell_width_);
    io::write_int(out, map.cell_height_);
    io::write_int(out, map.columns_);
    io::write_int(out, map.rows_);
    if (!io::detail::write_count(out, map.reservations_.size()))
        return out;
    for (const auto& [id, nodes] : map.reservations_)
    {
        io::write_int(out, id);
        if (!io::detail::write_count(out, nodes.size()))
            return out;
        for (const WayMap::NodeIndex& node : nodes)
        {
            io::write_int(out, node.column);
            io::write_int(out, node.row);
        }
    }
    return out;
}

io::IStream& operator>>(io::IStream& in, WayMap& map)
{
    WayMap read;
    int32_t version = 0;
    io::read_int(in, version);
    in >> read.counters_;
    io::read_int(in, read.next_reservation_id_);
    io::read_int(in, read.cell_width_);
    io::read_int(in, read.cell_height_);
    io::read_int(in, read.columns_);
    io::read_int(in, read.rows_);
    uint32_t count = 0;
    io::detail::read_count(in, count, true);
    // Testing the stream on each round ends the loop at the first failed read, whatever count the
    // record claims.
    for (uint32_t i = 0; i < count && in.ok(); ++i)
    {
        int32_t id = 0;
        io::read_int(in, id);
        uint32_t node_count = 0;
        io::detail::read_count(in, node_count, true);
        std::list<WayMap::NodeIndex>& nodes = read.reservations_[id];
        // If an id occurs twice in the record, the later list replaces the earlier one.
        nodes.clear();
        for (uint32_t n = 0; n < node_count && in.ok(); ++n)
        {
            WayMap::NodeIndex node;
            io::read_int(in, node.column);
            io::read_int(in, node.row);
            nodes.push_back(node);
        }
    }
    if (!in.ok())
        return in;
    if (!read.is_consistent())
    {
        in.fail_format(
            "Way map record disagrees with itself: its sizes, counters or reservations do not fit");
        return in;
    }
    map = std::move(read);
    return in;
}

} // namespace tavok::sunvale
