#pragma once

#include "lumo/layout/CellAlignment.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <string>

namespace tavok::lumo
{

class BasicSpot;
class Control;

// One cell of a table: its name, alignment and paddings, where it lies in the grid, the block
// of cells it belongs to, and the control or spot it places (neither owned).
struct TableCell
{
    TableCell() = default;
    // The owner points into the grid: cells stay where they were made.
    TableCell(const TableCell&) = delete;
    TableCell& operator=(const TableCell&) = delete;

    std::string name;
    CellAlignment alignment;
    int column = 0;
    int row = 0;

    Control* control = nullptr;
    BasicSpot* spot = nullptr;

    // The top-left cell of the block the cell belongs to, and that block's size.
    TableCell* owner = this;
    int column_span = 1;
    int row_span = 1;
    // The last column and row of the block this cell starts; its own for any other cell.
    int block_last_column = 0;
    int block_last_row = 0;

    bool starts_wide_block() const { return owner == this && column_span > 1; }
    bool starts_tall_block() const { return owner == this && row_span > 1; }

    // The content's size; (0, 0) without one.
    math::Dimensions2<int> content_size() const;
    // The content's size and the paddings, leaving out the horizontal ones for a cell starting
    // a wide block and the vertical ones for one starting a tall block.
    math::Dimensions2<int> padded_size() const;
    // Moves the content, in its parent's coordinates.
    void place(const math::Point2<int>& position) const;
};

} // namespace tavok::lumo
