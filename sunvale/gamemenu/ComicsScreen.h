#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/session/ScreenExit.h"

#include <memory>
#include <string>

namespace tavok::lumo
{
class StaticText;
class StringButton;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;

// One page of the story ("first_comics", a town's first visit, an ending): the skin node
// "root/" + name gives its picture, its text and its OK button. Closes on the button, Escape or
// Enter.
class ComicsScreen : public lumo::BasicScreen
{
public:
    ComicsScreen(GameSession& session, const std::string& comics_name);
    ~ComicsScreen() override;

    const std::string& comics_name() const { return comics_name_; }
    lumo::StringButton& ok_button() const { return *ok_button_; }
    const std::wstring& description() const;
    void close();

    void on_enter() override;
    void on_escape() override;
    void on_enter_key() override;
    lumo::ScreenEffect* show_effect() override;

private:
    std::string comics_name_;
    std::unique_ptr<lumo::StringButton> ok_button_;
    std::shared_ptr<lumo::StaticText> description_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    ScreenExit exit_;
};

} // namespace tavok::sunvale
