/*
 * Takes the largest right and bottom edge over the widget's children, starting from 0: children
 * ending at x 40 and x 25 give a width of 40.
 */
#include "sunvale/images/SizeToChildren.h"

#include "lumo/controls/Control.h"
#include "lumo/controls/Control_Impl_.h"
#include "tavok/math/Dimensions2.h"

#include <algorithm>

namespace tavok::sunvale
{

void size_to_children(lumo::Control& control)
{
    int width = 0;
    int height = 0;
    for (const Zest::Widget* child : control.impl()->mWidgets)
    {
        width = std::max(width, child->mX + child->mWidth);
        height = std::max(height, child->mY + child->mHeight);
    }
    control.set_dimensions({width, height});
}

} // namespace tavok::sunvale
