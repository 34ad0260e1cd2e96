/*
 * Turns a table node into a grid of cells and computes where their contents go. The constructor
 * reads the cells and joins equally named neighbours into blocks, whose top-left cell is the one
 * that find returns and that receives the content. A layout then sizes rows and columns, widens
 * them for blocks and places the contents, in that order, since each step reads the edges left by
 * the one before. The edge lists are the shared state: a block's rectangle is looked up in them,
 * not stored.
 */
#include "lumo/layout/TableGrid.h"

#include "tavok/error/ReportThrow.h"
#include "tavok/properties/TextValue.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cmath>

namespace tavok::lumo
{
namespace
{

// "10,5" sets the corner; any other count of numbers leaves (0, 0).
math::Point2<int> table_position(const xml::Node& table)
{
    const xml::Attribute* attribute = table.find_attribute("position");
    if (!attribute)
        return {0, 0};
    const std::vector<int> numbers = properties::read_number_list(Zest::WStringToString(attribute->value()));
    return numbers.size() == 2 ? math::Point2<int>(numbers[0], numbers[1]) : math::Point2<int>(0, 0);
}

// Where a content of length size goes between low and high: 0 at the start, 1 centred, 2 at the end.
int align(int align, int low, int high, int size)
{
    if (align == 2)
        return high - size;
    // Both halves are rounded down separately: between 10 and 50 a content of 20 starts at 20 + 10
    // - 10 = 20. A content larger than the room sticks out on both sides.
    if (align == 1)
        return (high - low) / 2 + low - size / 2;
    return low;
}

// Grows the edges after first..last by equal shares, so that edges[last + 1] - edges[first]
// gains at least the shortfall; the edge after them stays where it was.
void widen(std::vector<int>& edges, int first, int last, int shortfall, int span)
{
    // Rounding up keeps the gain from falling below the shortfall: 5 missing over a span of 2
    // gives 3 per column, so the two edges move by 3 and 6.
    const float extra = std::ceil(static_cast<float>(shortfall) / static_cast<float>(span));
    for (int k = 0; first + k <= last; ++k)
        edges[first + k + 1] += static_cast<int>(extra * static_cast<float>(k + 1));
}

} // namespace

TableGrid::TableGrid(const xml::Node& table, const std::string& source) : position_(table_position(table))
{
    for (const xml::Node::Ptr& row_node : table.children())
    {
        CellAlignment row_alignment;
        parse_alignment(row_alignment, row_node->attributes());
        auto& row = rows_.emplace_back();
        for (const xml::Node::Ptr& cell_node : row_node->children())
        {
            auto cell = std::make_unique<TableCell>();
            // The cell starts from its row's alignment, so its own attributes override the row's
            // and missing ones inherit them.
            cell->alignment = row_alignment;
            parse_alignment(cell->alignment, cell_node->attributes());
            // A cell without "cn" keeps an empty name, and neighbouring cells without one form a
            // block like any other equal names.
            if (const xml::Attribute* name = cell_node->find_attribute("cn"))
                cell->name = Zest::WStringToString(name->value());
            cell->row = static_cast<int>(rows_.size()) - 1;
            cell->column = static_cast<int>(row.size());
            // Until form_blocks finds a larger block, the cell counts as a block of one, which is
            // also what non-starting cells keep here.
            cell->block_last_column = cell->column;
            cell->block_last_row = cell->row;
            row.push_back(std::move(cell));
        }
        // Blocks and edges are walked by index across rows.
        if (row.size() != rows_.front().size())
            throw_runtime_error(SourceLocation::here(),
                                ("Table " + source + ": row " + std::to_string(rows_.size()) + " has " +
                                 std::to_string(row.size()) + " cells, the first row has " +
                                 std::to_string(rows_.front().size()))
                                    .c_str());
    }
    // One edge more than there are columns or rows. With every edge at the table's position, a
    // rectangle asked for before the first layout has no width or height.
    column_edges_.assign(static_cast<std::size_t>(column_count()) + 1, position_.x());
    row_edges_.assign(rows_.size() + 1, position_.y());
    form_blocks();
}

// Walks the cells row by row, so the first cell met with a name is the top-left one of its block.
// For a row "a a b" the block of "a" starts at column 0, ends at column 1 and has a column span of
// 2.
void TableGrid::form_blocks()
{
    const int rows = static_cast<int>(rows_.size());
    const int columns = column_count();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            TableCell& start = at(r, c);
            // The name already has its block: this is either a member of it or a separate cell of
            // the same name, which then stays its own owner and cannot be found by name.
            if (cells_by_name_.count(start.name))
                continue;
            int last_column = c;
            // The width comes from the top row and, below, the height from the left column; the
            // names of the inner cells are not compared.
            while (last_column + 1 < columns && at(r, last_column + 1).name == start.name)
                ++last_column;
            int last_row = r;
            while (last_row + 1 < rows && at(last_row + 1, c).name == start.name)
                ++last_row;
            for (int br = r; br <= last_row; ++br)
                for (int bc = c; bc <= last_column; ++bc)
                {
                    TableCell& member = at(br, bc);
                    // Members get the owner and the spans, but their last column and row stay
                    // their own; widen_blocks and block_rect rely on that difference.
                    member.owner = &start;
                    member.column_span = last_column - c + 1;
                    member.row_span = last_row - r + 1;
                }
            start.block_last_column = last_column;
            start.block_last_row = last_row;
            cells_by_name_[start.name] = &start;
        }
}

TableCell* TableGrid::find(const std::string& name) const
{
    const auto found = cells_by_name_.find(name);
    return found == cells_by_name_.end() ? nullptr : found->second;
}

void TableGrid::layout()
{
    if (column_count() == 0)
        return;
    laid_out_ = true;
    // The placing step can only enlarge the size, so without this reset a smaller second layout
    // would keep the old extent.
    size_ = {0, 0};
    size_rows_and_columns();
    widen_blocks();
    place_contents();
}

// Takes the largest padded size per row and column. A block's content is left out in the direction
// it spans, as it would otherwise stretch its first column or row alone; widen_blocks deals with
// it.
void TableGrid::size_rows_and_columns()
{
    std::vector<int> heights(rows_.size(), 0);
    std::vector<int> widths(static_cast<std::size_t>(column_count()), 0);
    for (const auto& row : rows_)
        for (const auto& cell : row)
        {
            const math::Dimensions2<int> padded = cell->padded_size();
            if (!cell->starts_tall_block())
                heights[cell->row] = std::max(heights[cell->row], padded.height());
            if (!cell->starts_wide_block())
                widths[cell->column] = std::max(widths[cell->column], padded.width());
        }
    // Edges are rebuilt from the table's position, which also drops the widening of an earlier
    // layout. Position 10 and widths 30 and 20 give the edges 10, 40 and 60.
    row_edges_.front() = position_.y();
    for (std::size_t r = 0; r < heights.size(); ++r)
        row_edges_[r + 1] = row_edges_[r] + heights[r];
    column_edges_.front() = position_.x();
    for (std::size_t c = 0; c < widths.size(); ++c)
        column_edges_[c + 1] = column_edges_[c] + widths[c];
}

void TableGrid::widen_blocks()
{
    for (const auto& row : rows_)
        for (const auto& cell : row)
        {
            // Every member measures the whole block through its owner. The owner comes first in
            // this order and spreads the shortfall over all the block's columns or rows, so
            // members normally find enough room.
            const TableCell& owner = *cell->owner;
            const math::Dimensions2<int> content = owner.content_size();
            const int width = column_edges_[owner.block_last_column + 1] - column_edges_[owner.column];
            if (width < content.width())
                widen(column_edges_, cell->column, cell->block_last_column, content.width() - width,
                      cell->column_span);
            const int height = row_edges_[owner.block_last_row + 1] - row_edges_[owner.row];
            if (height < content.height())
                widen(row_edges_, cell->row, cell->block_last_row, content.height() - height, cell->row_span);
        }
}

math::Rect<int> TableGrid::block_rect(const TableCell& cell) const
{
    // The far side is the edge after the last column or row: a block over columns 1 and 2 reaches
    // from edge 1 to edge 3.
    return {column_edges_[cell.column], row_edges_[cell.row], column_edges_[cell.block_last_column + 1],
            row_edges_[cell.block_last_row + 1]};
}

void TableGrid::place_contents()
{
    for (const auto& row : rows_)
        for (const auto& cell : row)
        {
            if (!cell->control && !cell->spot)
                continue;
            const math::Rect<int> block = block_rect(*cell);
            const CellAlignment& a = cell->alignment;
            const int left = block.min().x() + a.padding_left;
            const int right = block.max().x() - a.padding_right;
            const int top = block.min().y() + a.padding_top;
            const int bottom = block.max().y() - a.padding_bottom;
            // Paddings at the far side do not count towards the size: a block ending at 60 with a
            // right padding of 5 yields 56.
            size_ = {std::max(size_.x(), right + 1), std::max(size_.y(), bottom + 1)};
            const math::Dimensions2<int> content = cell->content_size();
            cell->place({align(a.h_align, left, right, content.width()),
                         align(a.v_align, top, bottom, content.height())});
        }
}

math::Rect<int> TableGrid::cell_rect(const std::string& name) const
{
    const TableCell* cell = find(name);
    return cell ? block_rect(*cell) : math::Rect<int>(0, 0, 0, 0);
}

} // namespace tavok::lumo
