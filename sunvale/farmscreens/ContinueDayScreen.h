#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;

// The modal screen at the end of a farm day. Its one way out (its button, Enter or Escape) takes
// the player off the farm and closes it with the game screen under it.
class ContinueDayScreen : public lumo::BasicScreen
{
public:
    // A game closed while the screen is up still leaves the farm.
    explicit ContinueDayScreen(GameSession& session);
    ~ContinueDayScreen() override;

    bool leave_requested() const { return leave_requested_; }
    lumo::StringButton& cancel_button() { return *cancel_button_; }
    // What the story says of the day that ended: the text of each path (the quests' word
    // "day_end_note") on a line of its own below the day's.
    void tell_day_end_notes(const std::vector<std::string>& text_paths);
    // Which day ended, in the layout's "text", with the story's notes: the screen's only drawing
    // of its own.
    const std::wstring& day_text() const;

    void on_calculate() override;
    void on_escape() override;
    void on_enter_key() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    GameSession& session_;
    std::unique_ptr<lumo::StringButton> cancel_button_;
    std::unique_ptr<lumo::TextSpotProp> day_text_;
    bool leave_requested_ = false;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    int shutdown_callback_id_;
};

} // namespace tavok::sunvale
