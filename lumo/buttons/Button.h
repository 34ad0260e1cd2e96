#pragma once

#include "lumo/controls/Control.h"

#include <functional>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

// A plain image button on the framework's mouse callbacks, without sounds or hand cursor: the
// skin's images path + "/normal", "/active", "/downed" and "/disabled".
class Button : public Control
{
public:
    // A missing image leaves the button without images; it then draws nothing.
    Button(Control* parent, const std::string& properties_path);
    ~Button() override;

    // Replaces the earlier callback; the callback may destroy the button.
    void add_click_listener(std::function<void()> callback);
    Zest::Image* current_image() const { return current_; }

    void on_draw(Zest::Graphics* graphics) override;
    void on_mouse_enter() override;
    void on_mouse_leave() override;
    void on_select_press(int x, int y) override;
    void on_select_release(int x, int y) override;

private:
    void show(Zest::Image* image);

    bool pressed_ = false;
    Zest::Image* normal_ = nullptr; // images belong to the resource manager
    Zest::Image* active_ = nullptr;
    Zest::Image* downed_ = nullptr;
    Zest::Image* disabled_ = nullptr;
    Zest::Image* current_ = nullptr;
    std::function<void()> on_click_;
};

} // namespace tavok::lumo
