#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/session/ScreenExit.h"

#include <memory>

namespace tavok::lumo
{
class StringButton;
}

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;
class LoadGameScreen;
class OptionsScreen;
class QuestScreen;
class SaveGameScreen;

// The in-game menu: back, options, exit to the main menu, save, load and the quest screen. Its
// caller keeps it and pushes it modal.
class GameMenuScreen : public lumo::BasicScreen
{
public:
    explicit GameMenuScreen(GameSession& session);
    ~GameMenuScreen() override;

    void on_back();
    void on_options();
    // Asks every game screen below to close in turn, without a question.
    void on_exit();
    void on_save();
    void on_load();
    void on_quest();

    OptionsScreen* options_screen() const { return options_screen_.get(); }
    SaveGameScreen* save_screen() const { return save_screen_.get(); }
    LoadGameScreen* load_screen() const { return load_screen_.get(); }
    QuestScreen* quest_screen() const { return quest_screen_.get(); }
    lumo::StringButton& button(int index) const;

    void on_enter() override;
    void on_escape() override;
    lumo::ScreenEffect* show_effect() override;

private:
    template <class S> void open(std::unique_ptr<S>& holder, std::unique_ptr<S> screen);

    GameSession& session_;
    std::unique_ptr<lumo::StringButton> buttons_[6];
    std::unique_ptr<OptionsScreen> options_screen_;
    std::unique_ptr<SaveGameScreen> save_screen_;
    std::unique_ptr<LoadGameScreen> load_screen_;
    std::unique_ptr<QuestScreen> quest_screen_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    ScreenExit exit_;
};

} // namespace tavok::sunvale
