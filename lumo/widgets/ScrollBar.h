#pragma once

#include "lumo/widgets/StateImages.h"
#include "zest/widget/ScrollListener.h"
#include "zest/widget/ScrollbarWidget.h"

#include <memory>
#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

class ListBox;

// The skinned vertical scroll bar of a list box: a background image, a thumb drawn from three
// images (at rest, under the mouse, dragged) and two skinned arrow buttons. Missing images fall
// back to the framework's drawing.
class ScrollBar : public Zest::ScrollbarWidget
{
public:
    // Passes the bar's value changes on to the list's scroll position.
    class SBListener : public Zest::ScrollListener
    {
    public:
        void OnScroll(int id, double value) override;

        ListBox* list = nullptr;
    };

    explicit ScrollBar(const std::string& path);
    // Detaches itself from its list.
    ~ScrollBar() override;

    // Sits inside the list against its right edge and takes over the list's scroll bar pointer;
    // leaves a list it was attached to before.
    virtual void attach(ListBox* list);

    void Update() override;
    void Draw(Zest::Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseUpAt(int x, int y) override;
    void DrawThumb(Zest::Graphics* g, int x, int y, int width, int height) override;
    int GetThumbSize() override;

    // A fixed thumb length in pixels; -1 lets the framework size it from page and maximum.
    void set_thumb_size(int pixels) { thumb_size_ = pixels; }
    int thumb_size() const { return thumb_size_; }
    // One line down or up; nothing while detached.
    void step_forward();
    void step_back();

    ListBox* list() const { return list_; }
    Zest::Image* current_thumb() const { return thumb_current_; }

private:
    void detach();
    // The thumb rectangle holds no point while the thumb has no fixed size.
    bool in_thumb(int x, int y);
    void show_thumb(Zest::Image* image);

    ListBox* list_ = nullptr;
    StateImages thumbs_;
    Zest::Image* thumb_current_ = nullptr;
    int thumb_size_ = -1;
    Zest::Image* background_ = nullptr;
    std::shared_ptr<SBListener> scroll_listener_;
};

} // namespace tavok::lumo
