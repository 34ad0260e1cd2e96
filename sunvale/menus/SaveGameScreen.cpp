/*
 * Lists the save slots as buttons and turns a click into a write of the running game. The base
 * class passes a click to on_chosen, which saves at once or asks first; a Yes comes back through
 * on_confirmed. Both test the index with is_listed, because save() uses the store without a null
 * check.
 */
#include "sunvale/menus/SaveGameScreen.h"

#include "lumo/screens/ScreenSystem.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/saves/SavedSlots.h"
#include "sunvale/session/GameSession.h"

#include <string>

namespace tavok::sunvale
{

SaveGameScreen::SaveGameScreen(GameSession& session)
    : SlotListScreen(session, "root/screens/save_game", "root/save_slot/@title")
{
    build_slot_list();
}

SaveGameScreen::~SaveGameScreen() = default;

void SaveGameScreen::build_slot_list()
{
    // Cleared before the store is tested, so that a session without a store shows an empty list
    // and no stale slots.
    clear_slots();
    SavedGames* store = session().saved_games();
    if (!store)
        return;
    const int count = store->slots().size();
    // An empty slot says so once, in its button.
    for (int index = 0; index < count; ++index)
        add_slot("slot_" + std::to_string(index), std::to_wstring(index + 1) + L". " + slot_text(index, true),
                 store->slots().at(index).is_empty() ? std::wstring() : slot_text(index, false), index);
}

bool SaveGameScreen::is_listed(int index) const
{
    SavedGames* store = session().saved_games();
    // The cast rejects negative indexes with the same comparison: with a 32-bit int, -1 becomes
    // 4294967295, which is beyond the list.
    return static_cast<unsigned>(index) < slot_buttons().size() && store && index < store->slots().size();
}

void SaveGameScreen::save(int index)
{
    saved_ = session().saved_games()->save_slot(index);
    screen_system().pop_screen();
}

void SaveGameScreen::on_chosen(int index)
{
    if (!is_listed(index))
        return;
    // A slot file the table does not list is still somebody's game: it is asked about too.
    SavedGames& store = *session().saved_games();
    if (store.slots().at(index).is_empty() && !store.slot_file_exists(index))
        save(index);
    else
        ask(index, "root/save_slot/@confirm");
}

void SaveGameScreen::on_confirmed(int index)
{
    if (is_listed(index))
        save(index);
}

} // namespace tavok::sunvale
