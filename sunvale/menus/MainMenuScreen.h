#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>
#include <string>

namespace tavok::lumo
{
class Button;
class PropertiesImagePushButton;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class GameSession;
class HighScoresScreen;
class OptionsScreen;
class ImageSpotProp;
class SelectUserScreen;
class TrophyRoomScreen;

// The main menu's skin path, which also names its resource group.
extern const char* const main_menu_path;

// The hub of the program: play, the options, the high scores, the trophy room, the credits
// (behind the version), the profile change and exit; the publishers' own links. Without a current profile it
// asks for one at once, so that nothing is played without a profile.
class MainMenuScreen : public lumo::BasicScreen
{
public:
    explicit MainMenuScreen(GameSession& session);
    // With the publisher identifier given instead of read from the publisher file.
    MainMenuScreen(GameSession& session, const std::string& publisher);
    ~MainMenuScreen() override;

    void on_enter() override;
    void on_calculate() override;
    void on_draw(Zest::Graphics* graphics) override;

    void on_adventure();
    void on_options();
    void on_highscores();
    void on_exit();
    void on_trophy_room();
    void on_version();
    void on_change_user();
    void on_game_forum();
    void on_finch_button();
    void on_publisher_button();

    // The profile choice opened last; null once the menu is entered again.
    SelectUserScreen* select_user_screen() const { return select_user_screen_.get(); }
    // The options, the high scores or the trophy room opened last; null once the menu is entered
    // again.
    OptionsScreen* options_screen() const { return options_screen_.get(); }
    HighScoresScreen* highscores_screen() const { return highscores_screen_.get(); }
    TrophyRoomScreen* trophy_room_screen() const { return trophy_room_screen_.get(); }
    lumo::StringButton& change_user_button() const { return *change_user_button_; }
    // The greeting beside the change-user link; empty while no profile is current.
    const std::wstring& welcome_text() const;

private:
    void open_select_user_screen(bool automatic);
    // Through the application's browser hand-off, http and https only.
    void open_link(const std::string& url) const;

    GameSession& session_;
    std::string publisher_;
    std::unique_ptr<lumo::StringButton> adventure_button_;
    std::unique_ptr<lumo::StringButton> options_button_;
    std::unique_ptr<lumo::StringButton> highscores_button_;
    std::unique_ptr<lumo::StringButton> exit_button_;
    std::unique_ptr<lumo::StringButton> trophy_room_button_;
    std::unique_ptr<lumo::StringButton> version_button_;
    std::unique_ptr<lumo::StringButton> forum_button_;
    std::unique_ptr<lumo::StringButton> change_user_button_;
    // Only the link reacts to the pointer: the greeting with the name is a text of its own.
    std::unique_ptr<lumo::TextSpotProp> welcome_text_;
    std::unique_ptr<lumo::Button> finch_button_;
    std::unique_ptr<lumo::PropertiesImagePushButton> publisher_button_;
    std::unique_ptr<lumo::TextSpotProp> publisher_text_;
    std::unique_ptr<SelectUserScreen> select_user_screen_;
    std::unique_ptr<OptionsScreen> options_screen_;
    std::unique_ptr<HighScoresScreen> highscores_screen_;
    std::unique_ptr<TrophyRoomScreen> trophy_room_screen_;
    std::unique_ptr<ImageSpotProp> logotype_;
};

} // namespace tavok::sunvale
