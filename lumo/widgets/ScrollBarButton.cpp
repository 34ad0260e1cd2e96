/*
 * Turns each press of an arrow into a one-line step of its bar and keeps the image for the current
 * mouse state. The framework reports the press to the button's own listener, which picks
 * step_forward or step_back by direction. The mouse handlers run the framework's part as well as
 * changing the image, and Draw falls back to the framework's arrow while the image is null.
 */
#include "lumo/widgets/ScrollBarButton.h"

#include "lumo/skin/SkinGlobals.h"
#include "lumo/widgets/ScrollBar.h"
#include "zest/graphics/Graphics.h"

namespace tavok::lumo
{

void ScrollBarButton::BL::OnButtonDownId(int)
{
    switch (button_->direction())
    {
    // The bar's value grows downwards, so down and forward add a line; a direction outside the
    // four does nothing.
    case kDown:
    case kForward:
        button_->bar_->step_forward();
        break;
    case kUp:
    case kBack:
        button_->bar_->step_back();
        break;
    default:
        break;
    }
}

ScrollBarButton::ScrollBarButton(ScrollBar* bar, int direction, const std::string& path)
    : Zest::ScrollbuttonWidget(direction, nullptr, direction), bar_(bar), direction_(direction),
      listener_(this)
{
    mButtonListener = &listener_;
    images_ = StateImages::load(skin(), path, {"/normal", "/active", "/selected"});
    if (images_.complete())
        current_ = images_.normal;
    // Added last, when the listener and the images are already in place.
    bar->AddWidget(this);
}

void ScrollBarButton::show(Zest::Image* image)
{
    current_ = image;
    MarkAreaDirty();
}

void ScrollBarButton::Draw(Zest::Graphics* g)
{
    if (current_)
        g->DrawImage(current_, 0, 0);
    else
        ScrollbuttonWidget::Draw(g);
}

void ScrollBarButton::MouseEnter()
{
    ScrollbuttonWidget::MouseEnter();
    show(images_.active);
}

void ScrollBarButton::MouseLeave()
{
    ScrollbuttonWidget::MouseLeave();
    show(images_.normal);
}

void ScrollBarButton::MouseDown(int x, int y, int click_code)
{
    show(images_.selected);
    ScrollbuttonWidget::MouseDown(x, y, click_code);
}

void ScrollBarButton::MouseUpAt(int x, int y)
{
    ScrollbuttonWidget::MouseUpAt(x, y);
    show(images_.active);
}

} // namespace tavok::lumo
