#pragma once

#include "lumo/xml/Attribute.h"

#include <map>
#include <string>

namespace tavok::lumo
{

// Where a table cell puts its content: 0 left or top, 1 centre, 2 right or bottom; paddings in
// pixels.
struct CellAlignment
{
    int h_align = 0;
    int v_align = 0;
    int padding_left = 0;
    int padding_right = 0;
    int padding_top = 0;
    int padding_bottom = 0;
};

// Reads "align", the four "padding_..." sides and "padding" (all four, applied last) from an
// element's attributes over what the record holds; an unknown "align" changes nothing.
void parse_alignment(CellAlignment& alignment, const std::map<std::string, xml::Attribute>& attributes);

} // namespace tavok::lumo
