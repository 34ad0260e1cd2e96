#include "sunvale/menus/SaveGameScreen.h"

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

const char* const screen_path = "root/screens/save_game";
const char* const button_style = "root/button_styles/normal";
constexpr float fade_seconds = 0.25f;

} // namespace

SaveGameScreen::SaveGameScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), screen_path), session_(session)
{
    const std::string& path = skin_path();
    back_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/back", button_style, nullptr);
    title_text_ =
        std::make_unique<lumo::TextSpotProp>(&control(), path + "/title", "", lumo::lang_property_manager_id);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), fade_seconds);
    properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, false);

    const lumo::Skin& texts = *lumo::skin();
    back_button_->set_on_click([this] { on_escape(); });
    back_button_->set_text(texts.text("root/button/back/@label"));
    title_text_->spot().set_text(texts.text("root/save_slot/@title"));
    bind_screen_background(*this, *properties_);
    build_slot_list();
}

SaveGameScreen::~SaveGameScreen() = default;

void SaveGameScreen::build_slot_list()
{
    slot_buttons_.clear();
    slot_texts_.clear();
    SavedGames* store = session_.saved_games();
    if (!store)
        return;
    const int count = store->slots().size();
    for (int index = 0; index < count; ++index)
    {
        const std::string path = skin_path() + "/slots/slot_" + std::to_string(index);
        auto button = std::make_shared<lumo::StringButton>(&control(), path, button_style, nullptr);
        auto text = std::make_shared<lumo::TextSpotProp>(&control(), path + "_text", "",
                                                         lumo::lang_property_manager_id);
        button->disable_size_property_update();
        button->set_text(std::to_wstring(index + 1) + L". " + slot_text(index, true));
        text->spot().set_text(slot_text(index, false));
        button->set_on_click([this, index] { choose_slot(index); });
        slot_buttons_.push_back(std::move(button));
        slot_texts_.push_back(std::move(text));
    }
}

std::wstring SaveGameScreen::slot_text(int index, bool long_form) const
{
    return sunvale::slot_text(session_.saved_games(), index, long_form);
}

bool SaveGameScreen::is_listed(int index) const
{
    const SavedGames* store = session_.saved_games();
    return static_cast<unsigned>(index) < slot_buttons_.size() && store &&
           index < session_.saved_games()->slots().size();
}

void SaveGameScreen::save(int index)
{
    saved_ = session_.saved_games()->save_slot(index);
    screen_system().pop_screen();
}

void SaveGameScreen::on_calculate()
{
    BasicScreen::on_calculate();
    if (chosen_slot_ < 0)
        return;
    if (is_listed(chosen_slot_))
    {
        if (session_.saved_games()->slots().at(chosen_slot_).is_empty())
            save(chosen_slot_);
        else
        {
            slot_awaiting_confirmation_ = chosen_slot_;
            confirmation_ = std::make_shared<MessageScreen>(*session_.app(), MessageScreen::yes_no_set,
                                                            std::string("root/save_slot/@confirm"),
                                                            MessageScreen::Callback());
            screen_system().push_modal_screen(confirmation_.get());
        }
    }
    chosen_slot_ = -1;
}

void SaveGameScreen::on_enter()
{
    BasicScreen::on_enter();
    if (!confirmation_)
        return;
    MessageScreen::ButtonType answer = MessageScreen::no;
    if (confirmation_->result(answer) && answer == MessageScreen::yes &&
        is_listed(slot_awaiting_confirmation_))
        save(slot_awaiting_confirmation_);
    slot_awaiting_confirmation_ = -1;
    confirmation_.reset();
}

void SaveGameScreen::on_escape()
{
    screen_system().pop_screen();
}

void SaveGameScreen::on_draw(Zest::Graphics* graphics)
{
    title_text_->spot().draw(graphics);
    for (const auto& text : slot_texts_)
        text->spot().draw(graphics);
}

lumo::ScreenEffect* SaveGameScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
