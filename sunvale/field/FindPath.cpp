#include "sunvale/field/FindPath.h"

#include <array>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// The neighbours in the order both the search and the walk back take them; rows grow downwards.
constexpr std::array<WayMap::NodeIndex, 8> neighbours{{
    {-1, 0},  // west
    {-1, -1}, // north-west
    {0, -1},  // north
    {1, -1},  // north-east
    {1, 0},   // east
    {1, 1},   // south-east
    {0, 1},   // south
    {-1, 1},  // south-west
}};

// Labels on a grid with a one-node border, so that no step needs a bounds test: 0 unlabelled,
// blocked for nodes that are not free and for the border, else the breadth-first distance + 1.
// Kept between searches so that a search allocates nothing once the grid has its size.
class SearchGrid
{
public:
    static constexpr int blocked = -1;

    void reset(const WayMap& map)
    {
        stride_ = map.rows() + 2;
        labels_.assign(static_cast<std::size_t>((map.columns() + 2) * stride_), blocked);
        for (int column = 0; column < map.columns(); ++column)
        {
            int* cell = &labels_[static_cast<std::size_t>(index(column, 0))];
            for (int row = 0; row < map.rows(); ++row)
                cell[row] = map.counter(column, row) == 0 ? 0 : blocked;
        }
        offsets_ = {};
        for (std::size_t i = 0; i < neighbours.size(); ++i)
            offsets_[i] = neighbours[i].column * stride_ + neighbours[i].row;
        queue_.clear();
    }

    int index(int column, int row) const { return (column + 1) * stride_ + row + 1; }
    int& label(int at) { return labels_[static_cast<std::size_t>(at)]; }

    // Labels every free node reachable from the start, layer by layer, until the goal has its
    // label: the walk back reads only the layers before the goal's, which are complete by then.
    void flood(int start, int goal)
    {
        label(start) = 1;
        queue_.push_back(start);
        for (std::size_t next = 0; next < queue_.size() && label(goal) == 0; ++next)
        {
            const int at = queue_[next];
            const int step = label(at) + 1;
            for (const int offset : offsets_)
            {
                int& found = label(at + offset);
                if (found == 0)
                {
                    found = step;
                    queue_.push_back(at + offset);
                }
            }
        }
    }

    // The first neighbour, in the fixed order, labelled one less than the node.
    int step_back(int at)
    {
        const int wanted = label(at) - 1;
        for (std::size_t i = 0; i < offsets_.size(); ++i)
            if (label(at + offsets_[i]) == wanted)
                return static_cast<int>(i);
        return -1;
    }

private:
    int stride_ = 0;
    std::vector<int> labels_;
    std::array<int, 8> offsets_{};
    std::vector<int> queue_;
};

} // namespace

bool find_path(NodePath& path, const WayMap& map, const WayMap::NodeIndex start, const WayMap::NodeIndex goal)
{
    path.clear();
    if (!map.is_free(start.column, start.row) || !map.is_free(goal.column, goal.row))
        return false;
    // One scratch grid per thread: the pests and the helper search many times per frame.
    thread_local SearchGrid grid;
    grid.reset(map);
    const int start_at = grid.index(start.column, start.row);
    const int goal_at = grid.index(goal.column, goal.row);
    grid.flood(start_at, goal_at);
    if (grid.label(goal_at) <= 0)
        return false;
    WayMap::NodeIndex node = goal;
    int at = goal_at;
    for (;;)
    {
        path.push_front(node);
        if (at == start_at)
            break;
        const int direction = grid.step_back(at);
        if (direction < 0)
        {
            path.clear();
            break;
        }
        node = {node.column + neighbours[direction].column, node.row + neighbours[direction].row};
        at = grid.index(node.column, node.row);
    }
    return !path.empty();
}

} // namespace tavok::sunvale
