/*
 * Carries what slot screens share: a title, a Back button, and a button with a text for each slot
 * that a derived class adds through add_slot. A picked slot waits in chosen_slot_ until
 * on_calculate passes it to on_chosen. If the derived class then calls ask, the answer is
 * collected when the screen is entered again, and on_confirmed runs only for Yes. At most one
 * question is remembered at a time, in confirmation_ and slot_awaiting_confirmation_.
 */
#include "sunvale/menus/SlotListScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/menus/ScreenProperties.h"
#include "sunvale/menus/SlotText.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale
{

SlotListScreen::SlotListScreen(GameSession& session, const char* screen_path, const char* title_key)
    : BasicScreen(session.app()->screen_system(), screen_path), session_(session)
{
    const std::string& path = skin_path();
    title_text_ =
        std::make_unique<lumo::TextSpotProp>(&control(), path + "/title", "", lumo::lang_property_manager_id);
    back_button_ =
        std::make_unique<lumo::StringButton>(&control(), path + "/back", menu_button_style, nullptr);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), menu_fade_seconds);
    properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, false);

    const lumo::Skin& texts = *lumo::skin();
    back_button_->set_on_click([this] { on_escape(); });
    back_button_->set_text(texts.text("root/button/back/@label"));
    title_text_->spot().set_text(texts.text(title_key));
    bind_screen_background(*this, *properties_);
}

SlotListScreen::~SlotListScreen() = default;

void SlotListScreen::clear_slots()
{
    // Both vectors are emptied together, because entry i of each comes from the same add_slot
    // call.
    slot_buttons_.clear();
    slot_texts_.clear();
}

void SlotListScreen::add_slot(const std::string& name, const std::wstring& label, const std::wstring& text,
                              int slot)
{
    // The name "slot_0" on the screen "root/screens/save_game" gives the button path
    // "root/screens/save_game/slots/slot_0"; its text uses the same path with "_text" added.
    const std::string path = skin_path() + "/slots/" + name;
    auto button = std::make_shared<lumo::StringButton>(&control(), path, menu_button_style, nullptr);
    auto spot =
        std::make_shared<lumo::TextSpotProp>(&control(), path + "_text", "", lumo::lang_property_manager_id);
    button->disable_size_property_update();
    button->set_text(label);
    spot->spot().set_text(text);
    // Captures the slot number, not the button's position, so a list that leaves slots out still
    // reports the right one.
    button->set_on_click([this, slot] { choose_slot(slot); });
    slot_buttons_.push_back(std::move(button));
    slot_texts_.push_back(std::move(spot));
}

std::wstring SlotListScreen::slot_text(int index, bool long_form) const
{
    // The qualifier is needed: the member of the same name hides the free function, and an
    // unqualified call would not find it.
    return sunvale::slot_text(session_.saved_games(), index, long_form);
}

void SlotListScreen::ask(int slot, const char* confirm_key)
{
    // Kept until on_enter, since the box gets an empty callback and its result is read there.
    slot_awaiting_confirmation_ = slot;
    confirmation_ = std::make_shared<MessageScreen>(*session_.app(), MessageScreen::yes_no_set,
                                                    std::string(confirm_key), MessageScreen::Callback());
    screen_system().push_modal_screen(confirmation_.get());
}

void SlotListScreen::on_calculate()
{
    BasicScreen::on_calculate();
    if (chosen_slot_ < 0)
        return;
    const int slot = chosen_slot_;
    // Reset before the call, so that one click is handled once, even if on_chosen asks a question
    // or closes the screen.
    chosen_slot_ = -1;
    on_chosen(slot);
}

void SlotListScreen::on_enter()
{
    BasicScreen::on_enter();
    if (!confirmation_)
        return;
    MessageScreen::ButtonType answer = MessageScreen::no;
    // Slot and answer are copied out and the members cleared before on_confirmed runs. Clearing
    // them afterwards would wipe out a new question asked from there.
    const int slot = slot_awaiting_confirmation_;
    // Both parts must hold: a box that reports no result counts as No, just like any answer other
    // than yes.
    const bool yes = confirmation_->result(answer) && answer == MessageScreen::yes;
    slot_awaiting_confirmation_ = -1;
    confirmation_.reset();
    if (yes)
        on_confirmed(slot);
}

void SlotListScreen::on_escape()
{
    // The Back button's click comes here too, so both ways out behave alike.
    screen_system().pop_screen();
}

void SlotListScreen::on_draw(Zest::Graphics* graphics)
{
    title_text_->spot().draw(graphics);
    for (const auto& text : slot_texts_)
        text->spot().draw(graphics);
}

lumo::ScreenEffect* SlotListScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
