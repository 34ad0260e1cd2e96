#include "sunvale/menus/LoadGameScreen.h"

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
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/menus/ScreenProperties.h"
#include "sunvale/menus/SlotText.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/saves/SavedSlots.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale
{
namespace
{

const char* const screen_path = "root/screens/load_game";
const char* const button_style = "root/button_styles/normal";
const char* const slots_mode = "adventure";
constexpr float fade_seconds = 0.25f;

} // namespace

LoadGameScreen::LoadGameScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), screen_path), session_(session)
{
    const std::string& path = skin_path();
    no_slots_text_ = std::make_unique<lumo::TextSpotProp>(&control(), path + "/no_slots_text", "",
                                                          lumo::lang_property_manager_id);
    title_text_ =
        std::make_unique<lumo::TextSpotProp>(&control(), path + "/title", "", lumo::lang_property_manager_id);
    back_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/back", button_style, nullptr);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), fade_seconds);
    properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, false);

    const lumo::Skin& texts = *lumo::skin();
    back_button_->set_on_click([this] { on_escape(); });
    back_button_->set_text(texts.text("root/button/back/@label"));
    title_text_->spot().set_text(texts.text("root/load_slot/@title"));
    bind_screen_background(*this, *properties_);

    SavedGames* store = session_.saved_games();
    if (!store)
    {
        no_slots_text_->spot().hide();
        return;
    }
    if (!store->autosave_exists(slots_mode) && !store->slots().has_any_game())
    {
        no_slots_text_->spot().set_text(texts.text("root/load_slot/@no_slots"));
        no_slots_text_->spot().set_visible(true);
        return;
    }
    no_slots_text_->spot().hide();
    build_slot_list();
}

LoadGameScreen::~LoadGameScreen() = default;

void LoadGameScreen::add_entry(const std::string& name, const std::wstring& label, const std::wstring& text,
                               int slot)
{
    const std::string path = skin_path() + "/slots/" + name;
    auto button = std::make_shared<lumo::StringButton>(&control(), path, button_style, nullptr);
    auto spot =
        std::make_shared<lumo::TextSpotProp>(&control(), path + "_text", "", lumo::lang_property_manager_id);
    button->disable_size_property_update();
    button->set_text(label);
    spot->spot().set_text(text);
    button->set_on_click([this, slot] { choose_slot(slot); });
    slot_buttons_.push_back(std::move(button));
    slot_texts_.push_back(std::move(spot));
}

void LoadGameScreen::build_slot_list()
{
    slot_buttons_.clear();
    slot_texts_.clear();
    // The autosave is listed whether it exists or not.
    add_entry("slot_autosave", lumo::skin()->text("root/load_slot/@autosave"), slot_text(-1, false), 0);
    SavedGames* store = session_.saved_games();
    if (!store)
        return;
    const SavedSlots& slots = store->slots();
    // Filled slots take the skin's places from the top, each keeping its own number.
    int position = 0;
    for (int number = 1; number <= slots.size(); ++number)
    {
        if (slots.at(number - 1).is_empty())
            continue;
        add_entry("slot_" + std::to_string(position++),
                  std::to_wstring(number) + L". " + slot_text(number - 1, true), slot_text(number - 1, false),
                  number);
    }
}

std::wstring LoadGameScreen::slot_text(int index, bool long_form) const
{
    return sunvale::slot_text(session_.saved_games(), index, long_form);
}

void LoadGameScreen::load(int slot)
{
    session_.return_to_screen();
    session_.set_pending_load_slot(slot);
}

void LoadGameScreen::on_calculate()
{
    BasicScreen::on_calculate();
    if (chosen_slot_ < 0)
        return;
    if (load_without_confirmation_)
        load(chosen_slot_);
    else
    {
        slot_awaiting_confirmation_ = chosen_slot_;
        confirmation_ = std::make_shared<MessageScreen>(*session_.app(), MessageScreen::yes_no_set,
                                                        std::string("root/load_slot/@confirm"),
                                                        MessageScreen::Callback());
        screen_system().push_modal_screen(confirmation_.get());
    }
    chosen_slot_ = -1;
}

void LoadGameScreen::on_enter()
{
    BasicScreen::on_enter();
    if (!confirmation_)
        return;
    MessageScreen::ButtonType answer = MessageScreen::no;
    if (confirmation_->result(answer) && answer == MessageScreen::yes)
        load(slot_awaiting_confirmation_);
    slot_awaiting_confirmation_ = -1;
    confirmation_.reset();
}

void LoadGameScreen::on_escape()
{
    screen_system().pop_screen();
}

void LoadGameScreen::on_draw(Zest::Graphics* graphics)
{
    no_slots_text_->spot().draw(graphics);
    title_text_->spot().draw(graphics);
    for (const auto& text : slot_texts_)
        text->spot().draw(graphics);
}

lumo::ScreenEffect* LoadGameScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
