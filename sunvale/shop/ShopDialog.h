#pragma once

#include "sunvale/farmscreens/ShopItemOnClickControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class StringButton;
class TextSpot;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A dialog of the farm shop laid out by the skin node of its path: texts and buttons at their own
// nodes below it.
class ShopDialog : public ShopItemOnClickControl
{
public:
    using Callback = std::function<void()>;

    ~ShopDialog() override;

    // The open dialog takes every event, so nothing behind it reacts; Escape and Enter go to
    // on_escape_key and on_enter_key.
    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;
    void on_draw(Zest::Graphics* graphics) override;

protected:
    // The node's size, or the fallback when the skin gives none.
    ShopDialog(std::string path, const math::Dimensions2<int>& fallback);

    // The spot stays the dialog's; its text may change later.
    lumo::TextSpot& add_text(const char* name, const std::wstring& text);
    // Labelled with "root/button/" + label + "/@label"; a press runs the action.
    lumo::StringButton& add_button(const char* name, const std::string& label, Callback action);
    // Runs a copy: the callback may close the popup that holds the dialog.
    static void run(const Callback& callback);
    virtual void on_escape_key() {}
    virtual void on_enter_key() {}

private:
    std::string path_;
    std::vector<std::unique_ptr<lumo::TextSpotProp>> texts_;
    std::vector<std::unique_ptr<lumo::StringButton>> buttons_;
};

} // namespace tavok::sunvale
