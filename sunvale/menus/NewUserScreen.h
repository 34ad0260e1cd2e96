#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>
#include <set>
#include <string>

namespace tavok::lumo
{
class EditBox;
class LumoPropertyHolder;
class ScreenSystem;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;

// The modal dialog for a new profile's name. It accepts a name that is not blank and not taken,
// creates the profile, makes it current and closes; cancel closes without a profile.
class NewUserScreen : public lumo::BasicScreen
{
public:
    // no_effect: shown at once, without the fade (the first start).
    NewUserScreen(lumo::ScreenSystem& system, GameSession& session, bool no_effect);
    ~NewUserScreen() override;

    void on_enter() override;
    void on_calculate() override;
    void on_escape() override;
    void on_enter_key() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    // Only while OK is enabled.
    void on_ok();
    void on_cancel();

    lumo::EditBox& name_box() const { return *name_box_; }
    lumo::StringButton& ok_button() const { return *ok_button_; }

private:
    void create_and_start_user(const std::string& name);
    void update_ok_button();
    void read_properties();

    GameSession& session_;
    std::unique_ptr<lumo::TextSpotProp> title_;
    std::unique_ptr<lumo::EditBox> name_box_;
    std::unique_ptr<lumo::StringButton> ok_button_;
    std::unique_ptr<lumo::StringButton> cancel_button_;
    std::string font_path_;
    bool no_effect_;
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

// Whether a profile may take the name: some character other than a space, and no profile of
// exactly that name.
bool is_acceptable_user_name(const std::string& name, const std::set<std::string>& taken);

} // namespace tavok::sunvale
