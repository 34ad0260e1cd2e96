#pragma once

#include "lumo/layout/TableCell.h"
#include "lumo/xml/Node.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{

// The cells of a table in rows, the shared column and row edges, and the blocks of equally
// named neighbouring cells.
class TableGrid
{
public:
    // An empty grid.
    TableGrid() = default;
    // Rows are the node's child elements, cells their children. Throws a runtime error naming
    // the source when the rows do not all have as many cells as the first.
    TableGrid(const xml::Node& table, const std::string& source);
    TableGrid(const TableGrid&) = delete;
    TableGrid& operator=(const TableGrid&) = delete;

    // The top-left cell of the named block; null for a name not in the table.
    TableCell* find(const std::string& name) const;
    // Sizes the columns and rows from the contents, widens blocks for theirs and moves every
    // content to its aligned place. Nothing happens for a grid without cells.
    void layout();
    // From the first column's left and the first row's top edge to the last column's right
    // and the last row's bottom edge of the named block; all zeros for an unknown name.
    math::Rect<int> cell_rect(const std::string& name) const;
    // The named blocks in name order.
    const std::map<std::string, TableCell*>& blocks() const { return cells_by_name_; }

    const math::Point2<int>& size() const { return size_; }
    const math::Point2<int>& position() const { return position_; }
    bool laid_out() const { return laid_out_; }
    void set_laid_out(bool laid_out) { laid_out_ = laid_out; }

private:
    void form_blocks();
    void size_rows_and_columns();
    void widen_blocks();
    void place_contents();
    math::Rect<int> block_rect(const TableCell& cell) const;
    TableCell& at(int row, int column) const { return *rows_[row][column]; }
    int column_count() const { return rows_.empty() ? 0 : static_cast<int>(rows_.front().size()); }

    std::vector<std::vector<std::unique_ptr<TableCell>>> rows_;
    std::map<std::string, TableCell*> cells_by_name_;
    // Column c spans column_edges_[c] to column_edges_[c + 1], row r row_edges_[r] to
    // row_edges_[r + 1]: neighbours share their edge.
    std::vector<int> column_edges_;
    std::vector<int> row_edges_;
    math::Point2<int> size_{0, 0};
    math::Point2<int> position_{0, 0};
    bool laid_out_ = false;
};

} // namespace tavok::lumo
