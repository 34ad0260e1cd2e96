#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace tavok::io
{
class OStream;
class IStream;
} // namespace tavok::io

namespace tavok::sunvale
{

// The field's occupancy grid: a lattice of nodes, each counting the things that stand on it.
// A node is free while its counter is 0. Field objects mark rectangles or reserve squares
// around a point; the path search walks the free nodes.
class WayMap
{
public:
    struct NodeIndex
    {
        int32_t column = 0;
        int32_t row = 0;
        friend bool operator==(const NodeIndex&, const NodeIndex&) = default;
    };
    using Counters = std::vector<std::vector<int32_t>>;
    using Reservations = std::map<int32_t, std::list<NodeIndex>>;

    WayMap() = default;

    // Lays the lattice over a field of that size; the reservations are left as they are.
    void init(int width, int height, int cell_width, int cell_height);

    // Marks (or unmarks) every node whose point lies in the closed rectangle, clipped to the grid.
    void occupy_rect(const math::Point2<int>& position, const math::Dimensions2<int>& size);
    void free_rect(const math::Point2<int>& position, const math::Dimensions2<int>& size);

    // Marks the square of nodes around the point's node under a new id; -1 on an empty grid.
    int reserve_around(const math::Point2<int>& point, int radius);
    // Unmarks what the id marked and forgets it; an unknown id does nothing.
    void release(int id);

    // True when the square around the node lies wholly inside the grid and is free.
    bool is_area_free(int column, int row, int radius) const;
    // False outside the grid.
    bool is_free(int column, int row) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool empty() const { return counters_.empty() || rows_ <= 0; }
    // The counter of a node inside the grid.
    int32_t counter(int column, int row) const { return counters_[column][row]; }
    const Reservations& reservations() const { return reservations_; }

    math::Point2<int> node_position(int column, int row) const;
    NodeIndex node_at(int x, int y) const;

    // The record with the farm's: counters, ids, sizes and reservations. Reading checks the
    // sizes against the counters and the reservations against the grid, and replaces the map
    // only when the record is whole; otherwise the stream fails and the map stays as it was.
    friend io::OStream& operator<<(io::OStream& out, const WayMap& map);
    friend io::IStream& operator>>(io::IStream& in, WayMap& map);

private:
    // The radius as a count of nodes.
    int node_radius(int radius) const;
    // Adds delta to the node; a counter that would go below 0 is refused and logged.
    void change(int column, int row, int delta);
    void mark_rect(const math::Point2<int>& position, const math::Dimensions2<int>& size, int delta);
    bool is_consistent() const;

    Counters counters_;
    int32_t next_reservation_id_ = 0;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t cell_width_ = 0;
    int32_t cell_height_ = 0;
    Reservations reservations_;
};

} // namespace tavok::sunvale
