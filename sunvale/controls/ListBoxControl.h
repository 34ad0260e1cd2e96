#pragma once

#include "lumo/widgets/ListBox.h"

#include <memory>
#include <string>

namespace tavok::sunvale
{

// The engine's list box with the game's scroll bar, built on the path + "/scrollbar".
class ListBoxControl : public lumo::ListBox
{
public:
    ListBoxControl(Zest::WidgetContainer* parent, const std::string& path);

    std::shared_ptr<lumo::ScrollBar> create_scroll_bar() override;
};

} // namespace tavok::sunvale
