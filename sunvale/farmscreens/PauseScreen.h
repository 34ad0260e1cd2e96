#pragma once

#include "lumo/controls/Control.h"
#include "lumo/screens/BasicScreen.h"

#include <memory>

namespace tavok::lumo
{
class TextSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class App;
class FaderPushScreenEffect;

// The modal screen over a paused farm day: one line of text; a left click or the space key ends
// the pause.
class PauseScreen : public lumo::BasicScreen
{
public:
    // Ends the pause: the application's request is cleared and the pause screen popped.
    class InputHandler : public lumo::Control
    {
    public:
        explicit InputHandler(App& app);
        lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
        lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    private:
        App& app_;
    };

    explicit PauseScreen(App& app);
    ~PauseScreen() override;

    const lumo::TextSpot& text() const { return *text_; }

    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    std::unique_ptr<lumo::TextSpot> text_;
    std::shared_ptr<InputHandler> input_handler_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
