#pragma once

#include "lumo/controls/Control.h"

#include <functional>

namespace tavok::sunvale
{

// The base of the dialogs a farm shop item opens: it carries the callback that closes the popup
// holding the dialog.
class ShopItemOnClickControl : public lumo::Control
{
public:
    using Callback = std::function<void()>;

    using Control::Control;

    void set_on_click(Callback callback) { on_click_ = std::move(callback); }
    // After a purchase or on exit; nothing without a callback.
    void notify_clicked()
    {
        if (on_click_)
            on_click_();
    }

private:
    Callback on_click_;
};

} // namespace tavok::sunvale
