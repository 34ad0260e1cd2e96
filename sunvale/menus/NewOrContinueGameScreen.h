#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/session/GameScreens.h"

#include <functional>
#include <memory>

namespace tavok::lumo
{
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class App;
class FaderPushScreenEffect;
class GameSession;
class LoadGameScreen;
class MessageScreen;

// Asked when the player starts a mode that has an autosave: a new game (after a Yes/No question,
// as the autosave will be replaced), continue the saved one, load another slot, or go back. The
// answer goes to the callback once, after the screen's pop was queued; the load road answers
// nothing, as the load screen takes the stack back to the main menu.
class NewOrContinueGameScreen : public lumo::BasicScreen
{
public:
    using Result = NewOrContinueResult;
    using Callback = std::function<void(Result)>;

    NewOrContinueGameScreen(GameSession& session, Callback callback);
    ~NewOrContinueGameScreen() override;

    void on_new_game();
    void on_new_game_confirmed(int answer);
    void on_continue_game();
    void on_load();
    void on_return();

    void on_enter() override;
    void on_escape() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    // The open question or load screen, null otherwise.
    MessageScreen* confirmation_screen() const { return confirmation_screen_.get(); }
    LoadGameScreen* load_screen() const { return load_screen_.get(); }

private:
    // Queues the pop, then tells the callback.
    void answer(Result result);

    GameSession& session_;
    App& app_;
    Callback callback_;
    std::unique_ptr<lumo::StringButton> new_game_button_;
    std::unique_ptr<lumo::StringButton> continue_button_;
    std::unique_ptr<lumo::StringButton> load_button_;
    std::unique_ptr<lumo::StringButton> return_button_;
    std::unique_ptr<lumo::TextSpotProp> question_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    std::unique_ptr<MessageScreen> confirmation_screen_;
    bool new_game_confirmed_ = false;
    std::unique_ptr<LoadGameScreen> load_screen_;
};

} // namespace tavok::sunvale
