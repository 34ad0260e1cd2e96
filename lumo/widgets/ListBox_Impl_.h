#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
class WidgetContainer;
} // namespace Zest

namespace tavok::lumo
{

class ListBox;
class ScrollBar;

// What a list box keeps beside its framework list: its skin path, the full texts of the lines
// (the list shows them cut), the callbacks and the scroll bar it owns while the lines overflow.
struct ListBox_Impl_
{
    using LineCallback = std::function<void(int)>;

    std::string path;
    Zest::Image* background = nullptr; // not owned
    LineCallback double_click_listener;
    LineCallback click_listener;
    std::vector<std::wstring> texts;
    Zest::WidgetContainer* parent = nullptr;
    ListBox* list = nullptr;
    std::shared_ptr<ScrollBar> scroll_bar;
};

} // namespace tavok::lumo
