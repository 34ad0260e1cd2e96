#pragma once

#include "lumo/screens/BasicScreen.h"

#include <functional>
#include <memory>
#include <string>

namespace tavok::lumo
{
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class App;
class FaderPushScreenEffect;

// The game's modal message box: a text on the dialog picture with an OK button, or a Yes and a
// No button. It closes on the first choice, queueing its own pop before it tells the callback;
// the choice stays readable until the caller drops the box.
class MessageScreen : public lumo::BasicScreen
{
public:
    enum ButtonType : int
    {
        ok = 0,
        yes = 1,
        no = 2,
    };
    // Button sets.
    static constexpr int ok_set = 0;
    static constexpr int yes_no_set = 1;

    using Callback = std::function<void(ButtonType)>;

    // The text of the language skin at the path. Throws std::invalid_argument for a button set
    // other than 0 or 1. The callback may be empty.
    MessageScreen(App& app, int button_set, const std::string& text_path, Callback callback);
    // A ready text, shown unchanged.
    MessageScreen(App& app, int button_set, const std::wstring& text, Callback callback);
    ~MessageScreen() override;

    // The text shown.
    const std::wstring& text() const;
    // False while no button was chosen (type left untouched).
    bool result(ButtonType& type) const;
    // The one way out: records the choice, queues the pop, then calls the callback. Later
    // choices, before the pop is carried out, are ignored, so that the box never pops its caller.
    void close_with(ButtonType type);

    void on_escape() override;
    void on_enter_key() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    MessageScreen(App& app, int button_set, Callback callback);

    Callback callback_;
    int button_set_;
    std::unique_ptr<lumo::TextSpotProp> text_;
    std::unique_ptr<lumo::StringButton> ok_button_;
    std::unique_ptr<lumo::StringButton> yes_button_;
    std::unique_ptr<lumo::StringButton> no_button_;
    bool pressed_ = false;
    ButtonType result_ = ok;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
