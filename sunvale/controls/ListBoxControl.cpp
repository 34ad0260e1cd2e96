/*
 * Replaces the scroll bar of the engine's list box with the game's own by overriding the method
 * that creates it.
 */
#include "sunvale/controls/ListBoxControl.h"

#include "sunvale/controls/ScrollBarControl.h"

namespace tavok::sunvale
{

ListBoxControl::ListBoxControl(Zest::WidgetContainer* parent, const std::string& path)
    : lumo::ListBox(parent, path)
{
}

std::shared_ptr<lumo::ScrollBar> ListBoxControl::create_scroll_bar()
{
    return std::make_shared<ScrollBarControl>(path() + "/scrollbar");
}

} // namespace tavok::sunvale
