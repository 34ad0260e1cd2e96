#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>
#include <optional>
#include <string>

namespace tavok::lumo
{
class LumoPropertyHolder;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class GameSession;
class ListBoxControl;
class MessageScreen;

// The modal profile choice: pick, create or delete a profile. With automatic selection it
// decides alone at its first entry when it can: no profile opens the new-profile dialog, one
// profile or the last used among several is chosen at once.
class SelectUserScreen : public lumo::BasicScreen
{
public:
    SelectUserScreen(GameSession& session, bool automatic);
    ~SelectUserScreen() override;

    void on_enter() override;
    void on_calculate() override;
    void on_draw(Zest::Graphics* graphics) override;

    // The profile that automatic selection would take at the first entry, as the list spells it;
    // none when the player must choose or name one. The main menu takes it without building the
    // screen, which would close before it is ever drawn.
    static std::optional<std::string> automatic_choice(GameSession& session);
    // Records the profile as the last used, loads it and makes it current.
    static void choose(GameSession& session, const std::string& name);

    // Makes the selected profile current and closes; at most once.
    void on_ok();
    void on_new();
    void open_new_user_screen(bool no_effect);
    // Asks through a Yes/No box before the selected profile is deleted.
    void on_delete();
    void on_delete_confirmed(int answer);

    ListBoxControl& list() const { return *list_; }
    lumo::StringButton& ok_button() const { return *ok_button_; }
    lumo::StringButton& delete_button() const { return *delete_button_; }
    // The new-profile dialog or the delete confirmation, whichever was opened last.
    lumo::BasicScreen* sub_screen() const { return sub_screen_.get(); }

private:
    void update_ok_button();
    void update_delete_button();
    void fill_list();
    void select_last_user();
    void read_properties();
    std::string selected_name() const;

    GameSession& session_;
    std::unique_ptr<lumo::StringButton> ok_button_;
    std::unique_ptr<lumo::StringButton> new_button_;
    std::unique_ptr<lumo::StringButton> delete_button_;
    std::unique_ptr<ListBoxControl> list_;
    std::unique_ptr<lumo::BasicScreen> sub_screen_;
    bool first_entry_ = true;
    bool automatic_;
    bool done_ = false;
    bool delete_answered_ = false;
    std::unique_ptr<lumo::TextSpotProp> title_;
    std::unique_ptr<lumo::LumoPropertyHolder> screen_properties_;
    std::unique_ptr<lumo::LumoPropertyHolder> list_properties_;
};

} // namespace tavok::sunvale
