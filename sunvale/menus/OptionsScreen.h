#pragma once

#include "lumo/screens/BasicScreen.h"

#include <array>
#include <memory>

namespace tavok::lumo
{
class ImageCheckButton;
class LumoPropertyHolder;
class PropertyControlHolder;
class Slidebar;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;

// The player's options: music and sound volumes, full screen, acceleration, the drawn cursor and
// the game warnings. A slider sets its volume at once (with a test sound or tune); the display and
// cursor boxes apply every option at once; OK, Enter and Escape alike apply and keep them all.
class OptionsScreen : public lumo::BasicScreen
{
public:
    explicit OptionsScreen(GameSession& session);
    ~OptionsScreen() override;

    // Every option from the controls, stored and put into effect.
    void apply();
    void on_ok();
    void on_credits();
    void on_check_changed(bool);
    void on_music_volume(int percent);
    void on_sound_volume(int percent);

    void on_escape() override;
    void on_enter_key() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    lumo::Slidebar& music_slider() const { return *music_slider_; }
    lumo::Slidebar& sound_slider() const { return *sound_slider_; }
    lumo::ImageCheckButton& full_screen_box() const { return *full_screen_box_; }
    lumo::ImageCheckButton& acceleration_box() const { return *acceleration_box_; }
    lumo::ImageCheckButton& custom_cursor_box() const { return *custom_cursor_box_; }
    lumo::ImageCheckButton& game_warnings_box() const { return *game_warnings_box_; }
    // The text path the full-screen box's label shows.
    const std::string& full_screen_label() const;
    lumo::StringButton& ok_button() const { return *ok_button_; }
    int test_music() const { return test_music_; }
    int test_sound() const { return test_sound_; }

private:
    void read_properties();

    int music_volume_;
    int sound_volume_;
    bool full_screen_;
    bool acceleration_;
    bool custom_cursor_;
    bool game_warnings_;
    GameSession& session_;
    std::unique_ptr<lumo::Slidebar> music_slider_;
    std::unique_ptr<lumo::Slidebar> sound_slider_;
    std::unique_ptr<lumo::ImageCheckButton> full_screen_box_;
    std::unique_ptr<lumo::ImageCheckButton> acceleration_box_;
    std::unique_ptr<lumo::ImageCheckButton> custom_cursor_box_;
    std::unique_ptr<lumo::ImageCheckButton> game_warnings_box_;
    std::unique_ptr<lumo::StringButton> ok_button_;
    std::unique_ptr<lumo::StringButton> credits_button_;
    int test_music_ = -1;
    int test_sound_ = -1;
    std::array<std::unique_ptr<lumo::TextSpotProp>, 7> texts_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
    std::array<std::unique_ptr<lumo::PropertyControlHolder>, 4> box_holders_;
};

} // namespace tavok::sunvale
