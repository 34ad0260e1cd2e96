#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class LumoPropertyHolder;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;
class MessageScreen;

// The saved games of the profile's adventure: the autosave and every numbered slot that holds a
// game, listed from the top. A choice loads nothing here: the stack goes back to the session's
// return screen (the main menu) with the slot left pending there, after a Yes/No question unless
// the opener skipped it.
class LoadGameScreen : public lumo::BasicScreen
{
public:
    // Slot numbers: 0 the autosave, k the numbered slot k (entry k - 1 of the slot table).
    explicit LoadGameScreen(GameSession& session);
    ~LoadGameScreen() override;

    // A choice then loads without asking.
    void skip_confirmation() { load_without_confirmation_ = true; }
    // Carried out at the next step.
    void choose_slot(int slot) { chosen_slot_ = slot; }
    void build_slot_list();
    std::wstring slot_text(int index, bool long_form) const;

    void on_enter() override;
    void on_calculate() override;
    void on_escape() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    const std::vector<std::shared_ptr<lumo::StringButton>>& slot_buttons() const { return slot_buttons_; }
    const std::vector<std::shared_ptr<lumo::TextSpotProp>>& slot_texts() const { return slot_texts_; }
    lumo::TextSpotProp& no_slots_text() const { return *no_slots_text_; }
    lumo::StringButton& back_button() const { return *back_button_; }
    // The open question, or null.
    MessageScreen* confirmation() const { return confirmation_.get(); }

private:
    // Empties the stack down to the return screen, which loads the slot once on top.
    void load(int slot);
    void add_entry(const std::string& name, const std::wstring& label, const std::wstring& text, int slot);

    GameSession& session_;
    int chosen_slot_ = -1;
    int slot_awaiting_confirmation_ = -1;
    bool load_without_confirmation_ = false;
    std::unique_ptr<lumo::TextSpotProp> no_slots_text_;
    std::unique_ptr<lumo::TextSpotProp> title_text_;
    std::unique_ptr<lumo::StringButton> back_button_;
    std::vector<std::shared_ptr<lumo::StringButton>> slot_buttons_;
    std::vector<std::shared_ptr<lumo::TextSpotProp>> slot_texts_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
    std::shared_ptr<MessageScreen> confirmation_;
};

} // namespace tavok::sunvale
