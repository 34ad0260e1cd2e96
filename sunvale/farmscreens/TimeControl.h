#pragma once

#include "lumo/controls/Control.h"

#include <memory>

namespace tavok::lumo
{
class TextSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A number of seconds shown as minutes and seconds ("2:05"), centred at the top of the control.
class TimeControl : public lumo::Control
{
public:
    // The skin font "root/time/font" in white; a missing font is the skin's error.
    explicit TimeControl(lumo::Control* parent = nullptr);
    ~TimeControl() override;

    void set_seconds(float seconds);
    float seconds() const { return seconds_; }
    const std::wstring& text() const;

    void on_draw(Zest::Graphics* graphics) override;

private:
    float seconds_ = 0;
    int minutes_shown_ = -1;
    int seconds_shown_ = -1;
    std::unique_ptr<lumo::TextSpot> text_;
};

} // namespace tavok::sunvale
