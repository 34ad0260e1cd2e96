#pragma once

#include "sunvale/farmscreens/ShopItemOnClickControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A dialog of the farm shop laid out by the skin node of its path: an optional picture at
// "picture", texts and buttons at their own nodes below it.
class ShopDialog : public ShopItemOnClickControl
{
public:
    using Callback = std::function<void()>;

    ~ShopDialog() override;

    void on_draw(Zest::Graphics* graphics) override;

protected:
    // The node's size, or the fallback when the skin gives none.
    ShopDialog(std::string path, Zest::Image* picture, const math::Dimensions2<int>& fallback);

    void add_text(const char* name, const std::wstring& text);
    // Labelled with "root/button/" + label + "/@label"; a press runs the action.
    lumo::StringButton& add_button(const char* name, const std::string& label, Callback action);
    // Runs a copy: the callback may close the popup that holds the dialog.
    static void run(const Callback& callback);

private:
    std::string path_;
    Zest::Image* picture_; // the caller's
    std::vector<std::unique_ptr<lumo::TextSpotProp>> texts_;
    std::vector<std::unique_ptr<lumo::StringButton>> buttons_;
};

} // namespace tavok::sunvale
