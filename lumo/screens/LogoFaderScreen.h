#pragma once

#include "lumo/screens/BasicScreen.h"
#include "zest/graphics/Color.h"

#include <functional>
#include <memory>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

class LogoFaderObject;

// A splash screen: a queue of logos over a background, each fading in, staying and fading out
// in turn. Time advances one step per step that followed a drawn frame, so a stalled display
// never skips a logo. A click or a key press skips them all while skipping is allowed. When the
// logos are done (or there are none) the finished callback runs, on every step until the screen
// leaves the stack.
class LogoFaderScreen : public BasicScreen
{
public:
    explicit LogoFaderScreen(ScreenSystem& system);
    ~LogoFaderScreen() override;

    void set_show_time(float seconds);
    void set_fade_time(float seconds);
    // The seconds one step advances.
    void set_time_step(float seconds);
    // A new screen-sized background of the colour.
    void set_background_color(const Zest::Color& color);
    // Replaces every finished callback by this one; add keeps the others.
    void set_finished_listener(std::function<void()> listener);
    void add_finished_listener(std::function<void()> listener);
    void set_skippable(bool skippable);
    void disable_skipping() { set_skippable(false); }
    void add_image_logo(std::shared_ptr<Zest::Image> image);
    void add_logo(std::shared_ptr<LogoFaderObject> logo);

    // 0 not started, 1 fading in, 2 showing, 3 fading out.
    int phase() const;
    int logo_count() const;

    void on_calculate() override;
    void on_draw(Zest::Graphics* graphics) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tavok::lumo
