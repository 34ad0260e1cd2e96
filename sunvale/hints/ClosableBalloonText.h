#pragma once

#include "lumo/controls/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace tavok::lumo
{
class StaticText;
class StringButton;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The content of a tutorial balloon that a screen shows beside its own controls: the hint's text
// in the look of "root/tutorial", fitted to it, over the tutorial's close button, which calls
// back. The owner decides what closing means (and must not destroy this during the call).
class ClosableBalloonText : public lumo::Control
{
public:
    ClosableBalloonText(const std::string& text_path, std::function<void()> on_close);
    ~ClosableBalloonText() override;

    lumo::StringButton& close_button() { return *close_button_; }

private:
    std::shared_ptr<lumo::StaticText> text_;
    std::unique_ptr<lumo::StringButton> close_button_;
};

} // namespace tavok::sunvale
