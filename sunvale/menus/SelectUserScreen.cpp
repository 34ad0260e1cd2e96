/*
 * Runs the profile list and passes the player's decisions to the user manager and the session.
 * on_enter steers it, both at the first entry and on the return from a dialog, and tells the cases
 * apart by has_user(), first_entry_ and delete_answered_. The selected line of the list box is the
 * one record of what is picked: on_ok, on_delete and the button states all read it. Dialogs opened
 * here belong to sub_screen_, while the stack gets a raw pointer. automatic_choice reaches the
 * decision of an automatic first entry from the user manager alone, without a screen.
 */
#include "sunvale/menus/SelectUserScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/widgets/ScrollBar.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/controls/ListBoxControl.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/menus/NewUserScreen.h"
#include "sunvale/menus/PlayerNameText.h"
#include "sunvale/menus/ScreenProperties.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <vector>

namespace tavok::sunvale
{
namespace
{

const char* const select_user_path = "root/select_user";

} // namespace

SelectUserScreen::SelectUserScreen(GameSession& session, bool automatic)
    : BasicScreen(session.app()->screen_system(), select_user_path), session_(session), automatic_(automatic)
{
    const std::string& path = skin_path();
    ok_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/ok", menu_button_style, nullptr);
    new_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/new", menu_button_style, nullptr);
    delete_button_ =
        std::make_unique<lumo::StringButton>(&control(), path + "/delete", menu_button_style, nullptr);
    list_ = std::make_unique<ListBoxControl>(control().impl(), path + "/list_box");
    title_ = std::make_unique<lumo::TextSpotProp>(&control(), path + "/title", "root/headers/@select_user",
                                                  lumo::lang_property_manager_id);
    screen_properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, false);
    list_properties_ = std::make_unique<lumo::LumoPropertyHolder>(path + "/list_box", false);

    ok_button_->set_on_click([this] { on_ok(); });
    new_button_->set_on_click([this] { on_new(); });
    delete_button_->set_on_click([this] { on_delete(); });
    list_->set_double_click_listener([this](int) { on_ok(); });
    lumo::Skin* texts = lumo::skin();
    ok_button_->set_text(texts->text("root/button/ok/@label"));
    new_button_->set_text(texts->text("root/button/new_user/@label"));
    delete_button_->set_text(texts->text("root/button/delete/@label"));
    // Comes after the list and both property holders have been created, because the bindings
    // dereference them.
    read_properties();
}

SelectUserScreen::~SelectUserScreen() = default;

void SelectUserScreen::read_properties()
{
    bind_screen_dimensions(*this, *screen_properties_);
    lumo::LumoPropertyHolder& list = *list_properties_;
    bind_widget_rect(*list_, list, {"list_box_x", "list_box_y", "list_box_width", "list_box_height"});
    // The property holds the font's path, by default the list's own path plus "/font"; the updater
    // looks the font up in the skin whenever the path changes.
    list.get_value("list_box_font", list_->path() + "/font",
                   properties::make_property_updater<const std::string&>(
                       [this](const std::string& font) { list_->mFont = lumo::skin()->font(font); }));
    // The order matters: a name's position is the colour index it sets in the list box, so
    // "text_color" sets entry 2 and "select_text_color" entry 5.
    const char* const colors[] = {"background_color", "border_color", "text_color",
                                  "highlight_color",  "select_color", "select_text_color"};
    for (int index = 0; index < 6; ++index)
    {
        // The list may hold fewer than six colours; an entry beyond its end gets black as the
        // default instead of a read past the vector.
        const size_t at = size_t(index);
        bind_widget_color(*list_, list, colors[index], index,
                          at < list_->mColors.size() ? list_->mColors[at] : Zest::Color(0, 0, 0));
    }
}

void SelectUserScreen::on_enter()
{
    list_->set_focus();
    BasicScreen::on_enter();
    if (session_.has_user())
    {
        // The new-profile dialog made one current.
        session_.users().set_last_user(session_.user()->name());
        screen_system().pop_screen();
    }
    else
    {
        // After a delete question the list is already right, since on_delete_confirmed removes the
        // line itself on Yes and changes nothing on No. After other returns it is filled afresh.
        if (!delete_answered_)
            fill_list();
        if (first_entry_)
        {
            // Cleared before a dialog opens or a profile is chosen. A return from the new-profile
            // dialog without a user then ends in the last branch and does not open the dialog
            // again.
            first_entry_ = false;
            if (list_->line_count() == 0)
                open_new_user_screen(true);
            else if (automatic_)
            {
                // A single profile is taken even if the last user's name differs. Among several,
                // select_last_user may find no match and change nothing; on_ok then does nothing
                // if no line is selected, and the player has to pick.
                if (list_->line_count() == 1)
                    list_->set_selection(0);
                else
                    select_last_user();
                on_ok();
            }
            else
                select_last_user();
        }
        else
            select_last_user();
    }
    // Counts for one entry only, so that the next one fills the list again.
    delete_answered_ = false;
}

void SelectUserScreen::on_calculate()
{
    BasicScreen::on_calculate();
    // Both buttons are set from the selection at each calculation, so no place that changes the
    // selection or removes a line has to update them.
    update_ok_button();
    update_delete_button();
}

void SelectUserScreen::on_draw(Zest::Graphics* graphics)
{
    title_->spot().draw(graphics);
}

std::string SelectUserScreen::selected_name() const
{
    // Callers must have checked that a line is selected. The text is converted back from the wide
    // form that fill_list gave it.
    return Zest::WStringToString(list_->line_text(list_->selection()));
}

void SelectUserScreen::on_ok()
{
    // The OK button, a double click and the automatic entry all arrive here. done_ stops a second
    // call before the screen is gone, which would load the profile and start the session again.
    if (done_ || list_->selection() < 0)
        return;
    done_ = true;
    choose(session_, selected_name());
    screen_system().pop_screen();
}

std::optional<std::string> SelectUserScreen::automatic_choice(GameSession& session)
{
    UserManager& users = session.users();
    std::vector<std::string> lines;
    // Spelled as a line of the list gives them back.
    for (const std::string& name : users.user_names())
        lines.push_back(Zest::WStringToString(Zest::StringToWString(name)));
    // Tested before the last user, in the same order as on_enter: with only "Ann" listed and "Bob"
    // as last user the result is "Ann", while with "Ann" and "Cid" it is none.
    if (lines.size() == 1)
        return lines.front();
    if (lines.empty())
        return std::nullopt;
    const std::string last = users.last_user();
    if (std::find(lines.begin(), lines.end(), last) == lines.end())
        return std::nullopt;
    return last;
}

void SelectUserScreen::choose(GameSession& session, const std::string& name)
{
    UserManager& users = session.users();
    users.set_last_user(name);
    session.start(users.load_user(name));
}

void SelectUserScreen::on_new()
{
    open_new_user_screen(false);
}

void SelectUserScreen::open_new_user_screen(bool no_effect)
{
    // The new dialog is built first, then the assignment destroys the one opened before. That one
    // must have left the stack by then, as the stack does not own it.
    sub_screen_ = std::make_unique<NewUserScreen>(screen_system(), session_, no_effect);
    screen_system().push_modal_screen(sub_screen_.get());
}

void SelectUserScreen::on_delete()
{
    if (list_->selection() < 0)
        return;
    sub_screen_ = std::make_unique<MessageScreen>(
        *session_.app(), MessageScreen::yes_no_set,
        text_with_player_name("root/delete_confirmation/@text", list_->line_text(list_->selection())),
        [this](MessageScreen::ButtonType answer) { on_delete_confirmed(answer); });
    screen_system().push_modal_screen(sub_screen_.get());
}

void SelectUserScreen::on_delete_confirmed(int answer)
{
    // The question does not remember its line: the selection at the time of the answer decides
    // which profile goes, so it is tested again here.
    if (answer == MessageScreen::yes && list_->selection() >= 0)
    {
        // Read before remove_line, since afterwards the selection no longer leads to this
        // profile's name.
        const std::string name = selected_name();
        list_->remove_line(list_->selection());
        session_.users().delete_user(name);
    }
    // Set for No as well as Yes, because in both cases the list needs no refill at the next
    // on_enter.
    delete_answered_ = true;
}

void SelectUserScreen::update_ok_button()
{
    ok_button_->set_enabled(list_->selection() >= 0);
}

void SelectUserScreen::update_delete_button()
{
    delete_button_->set_enabled(list_->selection() >= 0);
}

void SelectUserScreen::fill_list()
{
    list_->clear();
    for (const std::string& name : session_.users().user_names())
        list_->add_line(Zest::StringToWString(name));
}

void SelectUserScreen::select_last_user()
{
    // Names are compared in their narrow form, as in automatic_choice. If no line matches, or the
    // list is empty, the selection stays as it was.
    const std::string last = session_.users().last_user();
    for (int i = 0; i < list_->line_count(); ++i)
        if (Zest::WStringToString(list_->line_text(i)) == last)
        {
            list_->set_selection(i);
            // A list may have no scroll bar; one that exists is moved to the list's position, so
            // that the two agree after the selection.
            if (lumo::ScrollBar* bar = list_->scroll_bar())
                bar->SetValue(list_->mPosition);
            return;
        }
}

} // namespace tavok::sunvale
