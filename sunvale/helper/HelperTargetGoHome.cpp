#include "sunvale/helper/HelperTargetGoHome.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/helper/Helper.h"

namespace tavok::sunvale
{

HelperTargetGoHome::HelperTargetGoHome(Farm* farm, const WayMap::NodeIndex& start, Helper* helper)
{
    const WayMap& map = farm->way_map();
    const int columns = map.columns();
    const WayMap::NodeIndex goal_row{0, map.rows() / 2};
    int i = 0;
    // The first try, one past the last column, always fails: the rightmost column is the first home.
    for (; i < columns; ++i)
        if (find_path(path_, map, start, {columns - i, goal_row.row}))
        {
            found_ = true;
            break;
        }
    if (columns - i == start.column)
        helper->set_at_home(true);
}

} // namespace tavok::sunvale
