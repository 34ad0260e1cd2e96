#pragma once

#include "sunvale/menus/SlotListScreen.h"

#include <memory>

namespace tavok::sunvale
{

// The saved games of the profile's adventure: the autosave and every numbered slot that holds a
// game, listed from the top. A choice loads nothing here: the stack goes back to the session's
// return screen (the main menu) with the slot left pending there, after a Yes/No question unless
// the opener skipped it.
class LoadGameScreen : public SlotListScreen
{
public:
    // Slot numbers: 0 the autosave, k the numbered slot k (entry k - 1 of the slot table).
    explicit LoadGameScreen(GameSession& session);
    ~LoadGameScreen() override;

    // A choice then loads without asking.
    void skip_confirmation() { load_without_confirmation_ = true; }
    void build_slot_list();

    void on_draw(Zest::Graphics* graphics) override;

    lumo::TextSpotProp& no_slots_text() const { return *no_slots_text_; }

private:
    void on_chosen(int slot) override;
    void on_confirmed(int slot) override;
    // Empties the stack down to the return screen, which loads the slot once on top.
    void load(int slot);

    bool load_without_confirmation_ = false;
    std::unique_ptr<lumo::TextSpotProp> no_slots_text_;
};

} // namespace tavok::sunvale
