#pragma once

#include "zest/widget/ListWidget.h"

#include <functional>
#include <memory>
#include <string>

namespace tavok::lumo
{

class ScrollBar;
struct ListBox_Impl_;

// A skinned list of text lines: font, placement, background and colours come from the skin
// path. Lines too wide for the box are shown cut with "..." while their full text is kept; a
// scroll bar of the skin's path + "/scrollbar" exists only while the lines overflow the box.
class ListBox : public Zest::ListWidget
{
public:
    using LineCallback = std::function<void(int)>;

    // Adds itself to the parent. Throws the skin's error when the path + "/font" font is missing.
    ListBox(Zest::WidgetContainer* parent, const std::string& path);
    ~ListBox() override;

    void Draw(Zest::Graphics* g) override;
    void MouseLeave() override;

    // Selects the line, redraws and calls the click callback.
    virtual void on_list_click(int index);
    // Calls the double-click callback; the first click of the pair already selected the line.
    virtual void on_list_double_click(int index);
    virtual void on_list_hilite_changed(int old_index, int new_index);
    // The bar shown while the lines overflow; subclasses give their own kind.
    virtual std::shared_ptr<ScrollBar> create_scroll_bar();

    // Returns the new line's index.
    int add_line(const std::wstring& text);
    // An index that is no line is ignored. The selection keeps its index unless it falls past
    // the last line.
    void remove_line(int index);
    void clear();
    // The full text; empty for an index that is no line.
    std::wstring line_text(int index) const;
    int line_count();
    int selection() const;
    // Without a redraw and without touching linked lists; an index that is no line clears it.
    void set_selection(int index);
    void set_click_listener(LineCallback listener);
    void set_double_click_listener(LineCallback listener);
    // Needs the box to be in a widget manager's tree.
    void set_focus();

    ListBox_Impl_& impl() { return *impl_; }
    const std::string& path() const;
    ScrollBar* scroll_bar() const;

private:
    // The displayed form of a text: cut with "..." until it fits the box less 30 pixels.
    std::wstring elide(const std::wstring& text) const;
    // Creates the bar when the lines overflow and drops it when they fit again.
    void update_scroll_bar();
    void read_skin();

    std::unique_ptr<ListBox_Impl_> impl_;
};

} // namespace tavok::lumo
