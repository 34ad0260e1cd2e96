#pragma once

#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"

#include <memory>
#include <string>

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::lumo
{

class BasicSpot;
class Control;
class TableGrid;

// Places controls and spots on a grid that a skin file describes: rows of cells with names,
// alignments and paddings. Columns and rows take the size of their contents; positions are
// computed by layout, or at the latest when the layout is destroyed.
class TableLayout
{
public:
    // The table at the node path of the file; a file or node that does not exist gives an empty
    // table. Throws a runtime error naming the file and the node when the rows do not all have
    // as many cells as the first.
    TableLayout(const std::string& file_name, const std::string& node_path);
    TableLayout(const TableLayout&) = delete;
    TableLayout& operator=(const TableLayout&) = delete;
    // Lays out first unless that was done since the last change.
    ~TableLayout();

    // The content of the named block (not owned), replacing the other kind; an unknown name
    // changes nothing.
    void set_control(Control* control, const std::string& name);
    void set_spot(BasicSpot* spot, const std::string& name);

    void layout();
    // The extent of the laid-out contents from (0, 0), one past their farthest pixel.
    math::Point2<int> size() const;
    math::Point2<int> position() const;
    // The named block's edges; all zeros for a name not in the table.
    math::Rect<int> cell_rect(const std::string& name) const;
    // Outlines every named block with the graphics' colour, for looking at a layout.
    void draw_cells(Zest::Graphics* graphics) const;

private:
    std::unique_ptr<TableGrid> grid_;
};

} // namespace tavok::lumo
