/*
 * Turns a time into text and lays it out again only when the displayed minute or second changes,
 * so it can be set every frame at little cost.
 */
#include "sunvale/farmscreens/TimeControl.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "zest/graphics/Color.h"

#include <stdexcept>
#include <string>

namespace tavok::sunvale
{

TimeControl::TimeControl(lumo::Control* parent)
    : Control(parent, ""), text_(std::make_unique<lumo::TextSpot>())
{
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw std::logic_error("The time text is built before the skin exists");
    text_->set_font(skin->font("root/time/font"));
    text_->set_color(Zest::Color(255, 255, 255, 255));
}

TimeControl::~TimeControl() = default;

const std::wstring& TimeControl::text() const
{
    return text_->text();
}

void TimeControl::set_seconds(float seconds)
{
    // Stored before the early return, so seconds() keeps the exact value even when the text stays.
    seconds_ = seconds;
    const int minutes = static_cast<int>(seconds / 60.0f);
    // Fractions are cut off, not rounded: 125.9 gives 2 minutes and 5 seconds, shown as "2:05".
    const int rest = static_cast<int>(seconds - static_cast<float>(minutes) * 60.0f);
    if (minutes == minutes_shown_ && rest == seconds_shown_)
        return;
    minutes_shown_ = minutes;
    seconds_shown_ = rest;
    text_->set_text(std::to_wstring(minutes) + (rest < 10 ? L":0" : L":") + std::to_wstring(rest));
    // Laid out before the size is read, so the centring uses the new text's width: 40 in a control
    // 100 wide starts at x 30.
    text_->relayout();
    const math::Dimensions2<int> size = text_->text_size();
    text_->set_dimensions(size);
    text_->set_position({(dimensions().width() - size.width()) / 2, 0});
    mark_dirty();
}

void TimeControl::on_draw(Zest::Graphics* graphics)
{
    text_->draw(graphics);
}

} // namespace tavok::sunvale
