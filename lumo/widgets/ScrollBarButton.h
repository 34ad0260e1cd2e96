#pragma once

#include "lumo/widgets/StateImages.h"
#include "zest/widget/ButtonListener.h"
#include "zest/widget/ScrollbuttonWidget.h"

#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

class ScrollBar;

// A skinned arrow button of a scroll bar: three images (at rest, under the mouse, pressed), the
// framework's arrow when they are missing. A press moves the bar one line; holding does not repeat.
class ScrollBarButton : public Zest::ScrollbuttonWidget
{
public:
    enum Direction
    {
        kUp = 1,
        kDown = 2,
        kBack = 3,
        kForward = 4,
    };

    // Steps the bar on every press of the button.
    class BL : public Zest::ButtonListener
    {
    public:
        explicit BL(ScrollBarButton* button) : button_(button) {}
        void OnButtonDownId(int id) override;

    private:
        ScrollBarButton* button_;
    };

    // Adds itself to the bar.
    ScrollBarButton(ScrollBar* bar, int direction, const std::string& path);

    void Draw(Zest::Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int click_code) override;
    void MouseUpAt(int x, int y) override;

    int direction() const { return direction_; }
    Zest::Image* current_image() const { return current_; }

private:
    void show(Zest::Image* image);

    ScrollBar* bar_;
    StateImages images_;
    Zest::Image* current_ = nullptr;
    int direction_;
    BL listener_;
};

} // namespace tavok::lumo
