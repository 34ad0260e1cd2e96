#pragma once

#include "lumo/controls/Control.h"

#include <memory>
#include <string>

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::lumo
{

class BasicScreen;
class InactiveScreenDrawer;

// The root of a screen's widgets: it draws the skinned background and passes the screen's
// drawing and mouse movement to it, and it turns Enter, Escape and left presses that no control
// of the screen consumed into the screen's hooks. The top screen's root consumes every event,
// so the controls of covered screens find each one consumed.
class ScreenControl : public Control
{
public:
    // Laid out from the skin path, with the background it names.
    ScreenControl(const std::string& path, BasicScreen& screen);
    ~ScreenControl() override;

    void set_background(Zest::Image* image);
    Zest::Image* background() const;
    const std::string& path() const;
    BasicScreen& screen() const;
    // A modal screen's control is centred on the screen.
    void set_centred(bool centred);
    // The grey drawer of the covered screen, once the skin asked for one.
    InactiveScreenDrawer* inactive_drawer() const;

    // Top or covered, as its screen stands in the stack.
    ScreenRole screen_role() const override;
    EventAcceptance accepts_event(const events::Event* event) override;
    EventProcessing process_event(const events::Event* event) override;
    void on_calculate(float seconds) override;
    void on_draw(Zest::Graphics* graphics) override;
    void on_mouse_move(int x, int y) override;

private:
    void set_up_background();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavok::lumo
