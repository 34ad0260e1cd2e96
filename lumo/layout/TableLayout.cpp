/*
 * Connects controls and spots to the named blocks of a table read from a skin file. Setting a
 * content marks the grid as out of date; an explicit layout or the destructor then moves the
 * contents. Measuring, placing and lookup are passed on to the grid.
 */
#include "lumo/layout/TableLayout.h"

#include "lumo/layout/TableGrid.h"
#include "lumo/layout/XmlDocumentCache.h"
#include "zest/graphics/Graphics.h"

namespace tavok::lumo
{

TableLayout::TableLayout(const std::string& file_name, const std::string& node_path)
{
    const xml::Node::Ptr table = cached_xml_document(file_name)->find_node(node_path);
    // A missing node still gets a grid, so the other methods need no null check. The joined text
    // names the table in the error for uneven rows.
    grid_ = table ? std::make_unique<TableGrid>(*table, file_name + " (" + node_path + ")")
                  : std::make_unique<TableGrid>();
}

TableLayout::~TableLayout()
{
    // This measures and moves the contents, so controls and spots set here must still exist when
    // the layout is destroyed.
    if (!grid_->laid_out())
        grid_->layout();
}

void TableLayout::set_control(Control* control, const std::string& name)
{
    if (TableCell* cell = grid_->find(name))
    {
        cell->control = control;
        cell->spot = nullptr;
        grid_->set_laid_out(false);
    }
}

void TableLayout::set_spot(BasicSpot* spot, const std::string& name)
{
    if (TableCell* cell = grid_->find(name))
    {
        cell->spot = spot;
        // The cell prefers a control, so one left here would hide the new spot.
        cell->control = nullptr;
        grid_->set_laid_out(false);
    }
}

void TableLayout::layout()
{
    grid_->layout();
}

math::Point2<int> TableLayout::size() const
{
    return grid_->size();
}

math::Point2<int> TableLayout::position() const
{
    return grid_->position();
}

math::Rect<int> TableLayout::cell_rect(const std::string& name) const
{
    return grid_->cell_rect(name);
}

void TableLayout::draw_cells(Zest::Graphics* graphics) const
{
    for (const auto& [name, cell] : grid_->blocks())
    {
        const math::Rect<int> rect = grid_->cell_rect(name);
        graphics->DrawRect(rect.min().x(), rect.min().y(), rect.width(), rect.height());
    }
}

} // namespace tavok::lumo
