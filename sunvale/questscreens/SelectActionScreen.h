#pragma once

#include "lumo/screens/BasicScreen.h"

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace tavok::lumo
{
class StringPushButton;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;

// A modal menu of buttons, each bound to a callback; Escape closes it.
class SelectActionScreen : public lumo::BasicScreen
{
public:
    SelectActionScreen(GameSession& session, const std::string& skin_path);
    ~SelectActionScreen() override;

    // A button placed by the "align" and "position" of its own path, labelled with the text at
    // button path + "/text".
    void add_action(const std::string& button_path, std::function<void()> on_click);
    const std::list<std::shared_ptr<lumo::StringPushButton>>& buttons() const { return buttons_; }

    void on_escape() override;
    lumo::ScreenEffect* show_effect() override;

private:
    std::list<std::shared_ptr<lumo::StringPushButton>> buttons_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
