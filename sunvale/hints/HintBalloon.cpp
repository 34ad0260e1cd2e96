#include "sunvale/hints/HintBalloon.h"

#include "lumo/log/EngineChannels.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"

#include <sstream>
#include <utility>

namespace tavok::sunvale
{
namespace
{
std::string rectangle(const lumo::Control& control)
{
    const math::Point2<int> at = control.absolute_position();
    const math::Dimensions2<int> size = control.dimensions();
    std::ostringstream text;
    text << at.x() << ',' << at.y() << ' ' << size.width() << 'x' << size.height();
    return text.str();
}

// The screen the control lies on; null outside every screen.
const lumo::BasicScreen* screen_of(const lumo::Control& control)
{
    for (const lumo::Control* up = control.parent(); up; up = up->parent())
        if (const auto* screen = dynamic_cast<const lumo::ScreenControl*>(up))
            return &screen->screen();
    return nullptr;
}

} // namespace

HintBalloon::HintBalloon(std::string name, const std::string& frame_path)
    : Tooltip(frame_path), name_(std::move(name))
{
}

HintBalloon::~HintBalloon()
{
    log_gone();
}

std::string HintBalloon::place(const lumo::BasicScreen* screen) const
{
    std::ostringstream text;
    text << rectangle(*this) << " on \"" << (screen ? screen->skin_path() : std::string()) << '"';
    if (answer_)
        text << " button " << rectangle(*answer_);
    if (subject_)
        text << " about " << subject_->x() << ',' << subject_->y();
    return text.str();
}

void HintBalloon::on_draw(Zest::Graphics* graphics)
{
    Tooltip::on_draw(graphics);
    // Drawn into the still picture its screen fades in with: a player sees it only once the fade
    // has ended, and a scripted run that shot it now would find the screen below.
    const lumo::BasicScreen* screen = screen_of(*this);
    if (screen && screen->show_effect_running())
        return;
    std::string now = place(screen);
    if (now == logged_)
        return;
    logged_ = std::move(now);
    lumo::write_screen_line_now("hint balloon \"" + name_ + "\" shown at " + logged_);
}

void HintBalloon::on_visibility_changed()
{
    if (!is_visible())
        log_gone();
}

void HintBalloon::log_gone()
{
    if (logged_.empty())
        return;
    logged_.clear();
    lumo::write_screen_line_now("hint balloon \"" + name_ + "\" gone");
}

} // namespace tavok::sunvale
