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

// A dialog that lists save slots of the profile's adventure, each a button with a text beside it,
// under a title and over a Back button: a click chooses its slot at the next step, and a choice
// that needs it asks a Yes/No question first.
class SlotListScreen : public lumo::BasicScreen
{
public:
    ~SlotListScreen() override;

    // Carried out at the next step.
    void choose_slot(int slot) { chosen_slot_ = slot; }
    std::wstring slot_text(int index, bool long_form) const;

    void on_enter() override;
    void on_calculate() override;
    void on_escape() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    const std::vector<std::shared_ptr<lumo::StringButton>>& slot_buttons() const { return slot_buttons_; }
    const std::vector<std::shared_ptr<lumo::TextSpotProp>>& slot_texts() const { return slot_texts_; }
    lumo::StringButton& back_button() const { return *back_button_; }
    // The open question, or null.
    MessageScreen* confirmation() const { return confirmation_.get(); }

protected:
    // screen_path: the skin's node of the dialog; title_key: the language text of its title.
    SlotListScreen(GameSession& session, const char* screen_path, const char* title_key);

    // What a chosen slot does; a confirmed one, once the question was answered Yes.
    virtual void on_chosen(int slot) = 0;
    virtual void on_confirmed(int slot) = 0;

    void clear_slots();
    // A button at the skin's "slots/<name>" with its text at "slots/<name>_text"; a click chooses slot.
    void add_slot(const std::string& name, const std::wstring& label, const std::wstring& text, int slot);
    // Asks the language text confirm_key as a Yes/No question about slot.
    void ask(int slot, const char* confirm_key);

    GameSession& session() const { return session_; }

private:
    GameSession& session_;
    int chosen_slot_ = -1;
    int slot_awaiting_confirmation_ = -1;
    std::unique_ptr<lumo::TextSpotProp> title_text_;
    std::unique_ptr<lumo::StringButton> back_button_;
    std::vector<std::shared_ptr<lumo::StringButton>> slot_buttons_;
    std::vector<std::shared_ptr<lumo::TextSpotProp>> slot_texts_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
    std::shared_ptr<MessageScreen> confirmation_;
};

} // namespace tavok::sunvale
