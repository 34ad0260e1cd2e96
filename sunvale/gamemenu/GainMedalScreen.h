#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/session/ScreenExit.h"

#include <memory>

namespace Zest
{
class MemoryImage;
}

namespace tavok::lumo
{
class ImageSpot;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;
class Medal;

// Celebrates a medal just gained (its level already raised by the caller): the medal's picture
// drops in from the top and bounces, then its text swings in from one side; only then does the
// back button show. Escape and Enter close it at any time, also while the medal still moves.
class GainMedalScreen : public lumo::BasicScreen
{
public:
    GainMedalScreen(GameSession& session, std::shared_ptr<Medal> medal);
    ~GainMedalScreen() override;

    // One animation step of dt seconds, then the layout.
    void animate(float dt);

    const Medal& medal() const { return *medal_; }
    bool from_right() const { return from_right_ != 0; }
    bool medal_landed() const { return medal_landed_; }
    float medal_pos() const { return medal_pos_; }
    float text_pos() const { return text_pos_; }
    lumo::StringButton& back_button() const { return *back_button_; }
    const lumo::ImageSpot& medal_image() const { return *medal_image_; }
    lumo::TextSpotProp& medal_text() const { return *medal_text_; }

    void on_enter() override;
    void on_calculate() override;
    // The drop and the swing move the medal and its text until the text stands still at the centre.
    bool in_motion() const override { return !medal_landed_ || text_speed_ != 0.0f || text_pos_ != 1.0f; }
    void on_escape() override;
    void on_enter_key() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    void close();
    void step_drop(float dt);
    void step_swing(float dt);
    void layout();

    std::shared_ptr<Medal> medal_;
    std::unique_ptr<lumo::StringButton> back_button_;
    std::unique_ptr<Zest::MemoryImage> dim_image_;
    float step_seconds_;
    float medal_pos_ = 0.0f;
    float text_pos_ = -0.5f;
    float medal_speed_ = 0.0f;
    float text_speed_ = 0.0f;
    bool medal_landed_ = false;
    int from_right_ = 0;
    std::unique_ptr<lumo::ImageSpot> medal_image_;
    std::unique_ptr<lumo::TextSpotProp> medal_text_;
    std::unique_ptr<lumo::TextSpotProp> header_text_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    ScreenExit exit_;
};

} // namespace tavok::sunvale
