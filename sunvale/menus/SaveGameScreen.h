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

// Every numbered save slot of the profile's adventure, empty or not: a click writes the running
// game there, at once into an empty slot, after a Yes/No question over an occupied one, and
// closes the screen. Whether the write succeeded stays readable for the opener; a failed write is
// told to the player by the save store.
class SaveGameScreen : public lumo::BasicScreen
{
public:
    // Slot indexes from 0; index i is shown as number i + 1.
    explicit SaveGameScreen(GameSession& session);
    ~SaveGameScreen() override;

    // True when the last write through this screen succeeded.
    bool saved() const { return saved_; }
    // Carried out at the next step.
    void choose_slot(int index) { chosen_slot_ = index; }
    void build_slot_list();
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

private:
    bool is_listed(int index) const;
    // Writes the slot and closes, whatever the result.
    void save(int index);

    GameSession& session_;
    int chosen_slot_ = -1;
    int slot_awaiting_confirmation_ = -1;
    bool saved_ = false;
    std::unique_ptr<lumo::StringButton> back_button_;
    std::unique_ptr<lumo::TextSpotProp> title_text_;
    std::vector<std::shared_ptr<lumo::StringButton>> slot_buttons_;
    std::vector<std::shared_ptr<lumo::TextSpotProp>> slot_texts_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
    std::shared_ptr<MessageScreen> confirmation_;
};

} // namespace tavok::sunvale
