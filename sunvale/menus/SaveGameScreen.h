#pragma once

#include "sunvale/menus/SlotListScreen.h"

namespace tavok::sunvale
{

// Every numbered save slot of the profile's adventure, empty or not: a click writes the running
// game there, at once into an empty slot, after a Yes/No question over an occupied one, and
// closes the screen. Whether the write succeeded stays readable for the opener; a failed write is
// told to the player by the save store.
class SaveGameScreen : public SlotListScreen
{
public:
    // Slot indexes from 0; index i is shown as number i + 1.
    explicit SaveGameScreen(GameSession& session);
    ~SaveGameScreen() override;

    // True when the last write through this screen succeeded.
    bool saved() const { return saved_; }
    void build_slot_list();

private:
    void on_chosen(int index) override;
    void on_confirmed(int index) override;
    bool is_listed(int index) const;
    // Writes the slot and closes, whatever the result.
    void save(int index);

    bool saved_ = false;
};

} // namespace tavok::sunvale
