/*
 * Fills the list of loadable games and turns a choice into a pending load. The constructor shows
 * either a notice that nothing is saved or the list, and with no store it shows neither. A chosen
 * number goes to load directly or by way of the confirmation; load then returns to the session's
 * screen and leaves the number there.
 */
#include "sunvale/menus/LoadGameScreen.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/menus/SlotText.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/saves/SavedSlots.h"
#include "sunvale/session/GameSession.h"

namespace tavok::sunvale
{
namespace
{

const char* const load_slots_mode = "adventure";

} // namespace

LoadGameScreen::LoadGameScreen(GameSession& session)
    : SlotListScreen(session, "root/screens/load_game", "root/load_slot/@title")
{
    no_slots_text_ = std::make_unique<lumo::TextSpotProp>(&control(), skin_path() + "/no_slots_text", "",
                                                          lumo::lang_property_manager_id);
    SavedGames* store = session.saved_games();
    if (!store)
    {
        no_slots_text_->spot().hide();
        return;
    }
    // One autosave or one filled slot is enough for the list; the notice needs both to be absent.
    if (!store->autosave_exists(load_slots_mode) && !store->slots().has_any_game())
    {
        no_slots_text_->spot().set_text(lumo::skin()->text("root/load_slot/@no_slots"));
        no_slots_text_->spot().set_visible(true);
        return;
    }
    no_slots_text_->spot().hide();
    build_slot_list();
}

LoadGameScreen::~LoadGameScreen() = default;

void LoadGameScreen::build_slot_list()
{
    // Starting from an empty list lets this public method run again without doubling the entries.
    clear_slots();
    SavedGames* store = session().saved_games();
    // The autosave is listed whether it exists or not, with what it holds when it does.
    const std::wstring autosave = lumo::skin()->text("root/load_slot/@autosave");
    SavedSlots::Slot summary;
    // Three cases: a summary gives the full text, an autosave without one gives the bare title,
    // and no autosave gives the text for index -1. All keep number 0.
    if (store && store->autosave_summary(load_slots_mode, summary))
        add_slot("slot_autosave", autosave + L": " + sunvale::slot_text(summary, true),
                 sunvale::slot_text(summary, false), 0);
    else if (store && store->autosave_exists(load_slots_mode))
        add_slot("slot_autosave", autosave, L"", 0);
    else
        add_slot("slot_autosave", autosave, slot_text(-1, false), 0);
    if (!store)
        return;
    const SavedSlots& slots = store->slots();
    // Filled slots take the skin's places from the top, each keeping its own number.
    int position = 0;
    for (int number = 1; number <= slots.size(); ++number)
    {
        if (slots.at(number - 1).is_empty())
            continue;
        // With only slots 2 and 5 filled, the entries are slot_0 labelled "2. " and slot_1
        // labelled "5. ", and choosing the second passes 5, not 1.
        add_slot("slot_" + std::to_string(position++),
                 std::to_wstring(number) + L". " + slot_text(number - 1, true), slot_text(number - 1, false),
                 number);
    }
}

void LoadGameScreen::load(int slot)
{
    session().return_to_screen();
    session().set_pending_load_slot(slot);
}

void LoadGameScreen::on_chosen(int slot)
{
    if (load_without_confirmation_)
        load(slot);
    else
        ask(slot, "root/load_slot/@confirm");
}

void LoadGameScreen::on_confirmed(int slot)
{
    load(slot);
}

void LoadGameScreen::on_draw(Zest::Graphics* graphics)
{
    no_slots_text_->spot().draw(graphics);
    SlotListScreen::on_draw(graphics);
}

} // namespace tavok::sunvale
