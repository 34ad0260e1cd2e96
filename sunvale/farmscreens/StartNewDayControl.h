#pragma once

#include "lumo/controls/Control.h"

#include <functional>
#include <memory>

namespace tavok::lumo
{
class PropertyControlHolder;
class StringButton;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A panel with the start-new-day button on its board.
class StartNewDayControl : public lumo::Control
{
public:
    using Callback = std::function<void()>;

    // The button's click calls the callback.
    explicit StartNewDayControl(Callback callback);
    ~StartNewDayControl() override;

    lumo::StringButton& button() { return *button_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    Callback callback_;
    std::unique_ptr<lumo::PropertyControlHolder> rectangle_;
    std::unique_ptr<lumo::StringButton> button_;
    Zest::Image* background_; // the game image cache's
};

} // namespace tavok::sunvale
