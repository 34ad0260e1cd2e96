#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/game/Difficult.h"

#include <functional>
#include <memory>

namespace tavok::lumo
{
class ImageCheckButton;
class LumoPropertyHolder;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;

// The difficulty of a new game, casual or hardcore, and whether its tutorial hints show (checked
// for a mode the profile never played). The choice goes into the running game; then the screen
// closes and calls its done callback. Escape and Enter do nothing: a difficulty must be picked.
class SelectDifficultScreen : public lumo::BasicScreen
{
public:
    explicit SelectDifficultScreen(GameSession& session);
    ~SelectDifficultScreen() override;

    // Replaces the callback run after the choice.
    void set_done_callback(std::function<void()> callback) { done_ = std::move(callback); }
    void on_select(Difficult difficulty);

    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    lumo::ImageCheckButton& tutorial_box() const { return *tutorial_box_; }
    lumo::TextSpotProp& difficulty_text() const { return *difficulty_text_; }

private:
    void bind_properties();

    GameSession& session_;
    std::function<void()> done_;
    bool chosen_ = false;
    std::unique_ptr<lumo::TextSpotProp> header_text_;
    std::unique_ptr<lumo::StringButton> casual_button_;
    std::unique_ptr<lumo::StringButton> hardcore_button_;
    std::unique_ptr<lumo::ImageCheckButton> tutorial_box_;
    std::unique_ptr<lumo::TextSpotProp> tutorial_text_;
    // What the two difficulties change, for a player who has to choose without knowing.
    std::unique_ptr<lumo::TextSpotProp> difficulty_text_;
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
