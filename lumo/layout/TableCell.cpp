/*
 * Measures and moves what a table cell holds. Both look for a control before a spot, so the size
 * used for aligning belongs to the content that gets moved.
 */
#include "lumo/layout/TableCell.h"

#include "lumo/controls/Control.h"
#include "lumo/spots/BasicSpot.h"

namespace tavok::lumo
{

math::Dimensions2<int> TableCell::content_size() const
{
    if (control)
        return control->dimensions();
    if (spot)
        return spot->dimensions();
    return {0, 0};
}

math::Dimensions2<int> TableCell::padded_size() const
{
    const math::Dimensions2<int> content = content_size();
    const CellAlignment& a = alignment;
    // Content 20 wide with paddings 5 and 5 gives 30, or 20 when the cell starts a wide block.
    return {content.width() + (starts_wide_block() ? 0 : a.padding_left + a.padding_right),
            content.height() + (starts_tall_block() ? 0 : a.padding_top + a.padding_bottom)};
}

void TableCell::place(const math::Point2<int>& position) const
{
    if (control)
        control->set_position(position);
    else if (spot)
        spot->set_position(position);
}

} // namespace tavok::lumo
