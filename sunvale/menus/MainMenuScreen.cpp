/*
 * Builds the main menu from skin nodes and opens the other screens from its buttons. Each entry
 * first drops the screens opened earlier, then makes sure that a user is current, and only then
 * shows the name and closes a game that was left. Modal screens are owned by members here while
 * the stack works with plain pointers, so a member must not be reset while its screen is still on
 * the stack. A slot chosen for loading waits in the session until a calculation step finds the
 * menu on top.
 */
#include "sunvale/menus/MainMenuScreen.h"

#include "lumo/buttons/Button.h"
#include "lumo/buttons/PropertiesImagePushButton.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/shell/UrlOpener.h"
#include "sunvale/images/ImageSpotProp.h"
#include "sunvale/images/PublisherId.h"
#include "sunvale/menus/CreditsScreen.h"
#include "sunvale/menus/HighScoresScreen.h"
#include "sunvale/menus/OptionsScreen.h"
#include "sunvale/menus/PlayerNameText.h"
#include "sunvale/menus/SelectUserScreen.h"
#include "sunvale/menus/TrophyRoomScreen.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/GameMain.h"
#include "tavok/fs/Folders.h"
#include "tavok/log/LogChannel.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{

// The buttons' nodes lie below this path: with "/adventure" added, the first one reads
// "root/main_menu/adventure".
const char* const main_menu_path = "root/main_menu";

namespace
{

const char* const menu_style = "root/button_styles/menu";
const char* const version_style = "root/button_styles/version";
// Both starts the mode and selects the high scores, so the two agree on the name.
const char* const adventure_mode = "adventure";
const char* const forum_publisher = "vurozozida";
const char* const site_publisher = "larkhollow";
// The publishers' web addresses are data: the "url" value of the button's node.
const char* const url_key = "url";
const char* const website_file = "website.url";

} // namespace

MainMenuScreen::MainMenuScreen(GameSession& session) : MainMenuScreen(session, publisher_id()) {}

MainMenuScreen::MainMenuScreen(GameSession& session, const std::string& publisher)
    : BasicScreen(session.app()->screen_system(), main_menu_path), session_(session), publisher_(publisher)
{
    const std::string& path = skin_path();
    // Creates a button at the menu's path plus the name and ties its click to a member function.
    // The click handler copies the member pointer, because it outlives the parameter; it also
    // keeps this screen's address, which is valid as long as the screen owns the button.
    const auto menu_button = [&](const char* name, const char* style, void (MainMenuScreen::*click)())
    {
        auto button = std::make_unique<lumo::StringButton>(&control(), path + name, style, nullptr);
        button->set_on_click([this, click] { (this->*click)(); });
        return button;
    };
    adventure_button_ = menu_button("/adventure", menu_style, &MainMenuScreen::on_adventure);
    options_button_ = menu_button("/options", menu_style, &MainMenuScreen::on_options);
    highscores_button_ = menu_button("/highscores", menu_style, &MainMenuScreen::on_highscores);
    exit_button_ = menu_button("/exit", menu_style, &MainMenuScreen::on_exit);
    trophy_room_button_ = menu_button("/trophy_room", menu_style, &MainMenuScreen::on_trophy_room);
    version_button_ = menu_button("/version", version_style, &MainMenuScreen::on_version);
    change_user_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/logoff", "");
    change_user_button_->set_on_click([this] { on_change_user(); });
    logotype_ = std::make_unique<ImageSpotProp>(&control(), path + "/logotype", "common");

    adventure_button_->set_text_path("root/button/game_adventure/@label");
    options_button_->set_text_path("root/button/options/@label");
    highscores_button_->set_text_path("root/button/menu_highscores/@label");
    exit_button_->set_text_path("root/button/menu_exit/@label");
    trophy_room_button_->set_text_path("root/button/menu_trophy_room/@label");
    // The version comes from the application and not from the skin's texts, unlike the other
    // labels.
    version_button_->set_text(Zest::StringToWString(session_.app()->productVersion));

    if (publisher_ == forum_publisher)
    {
        forum_button_ = menu_button("/game_forum", menu_style, &MainMenuScreen::on_game_forum);
        forum_button_->set_text_path("root/button/menu_game_forum/@label");
        finch_button_ = std::make_unique<lumo::Button>(&control(), path + "/finch_button");
        finch_button_->add_click_listener([this] { on_finch_button(); });
        // The other controls draw over the publisher's logo.
        control().impl()->BringToBack(finch_button_->impl());
    }
    else if (publisher_ == site_publisher)
    {
        publisher_button_ =
            std::make_unique<lumo::PropertiesImagePushButton>(&control(), path + "/publisher_button");
        // Without its images the button is dropped before its size is read from the current image.
        // The pointer is then null, hence the second test before the click is set; the publisher's
        // text is created either way.
        if (publisher_button_->images_missing())
            publisher_button_.reset();
        else
            publisher_button_->set_dimensions({publisher_button_->current_image()->GetWidth(),
                                               publisher_button_->current_image()->GetHeight()});
        if (publisher_button_)
            publisher_button_->set_on_click([this] { on_publisher_button(); });
        publisher_text_ = std::make_unique<lumo::TextSpotProp>(
            &control(), path + "/publisher_text", "root/publisher/@label", lumo::lang_property_manager_id);
    }
    // The load screen goes back here.
    session_.set_return_screen(this);
}

// Members go in reverse order of declaration, the open profile choice before the buttons.
MainMenuScreen::~MainMenuScreen()
{
    // The session holds a plain pointer to this screen, which would dangle once the menu is gone.
    session_.set_return_screen(nullptr);
}

void MainMenuScreen::on_enter()
{
    BasicScreen::on_enter();
    // The screens it opened have left the stack by now.
    select_user_screen_.reset();
    options_screen_.reset();
    highscores_screen_.reset();
    trophy_room_screen_.reset();
    if (!session_.has_user())
    {
        // The profile choice is built only when it would be seen: when it can choose alone it
        // would close again before its first frame.
        if (const std::optional<std::string> name = SelectUserScreen::automatic_choice(session_))
            SelectUserScreen::choose(session_, *name);
        else
        {
            // The return below skips the code that reads the user's name, as there is no user yet.
            // It also leaves the quit-to-menu flag as it is, so a game that was left is closed
            // only on a later entry with a user.
            open_select_user_screen(true);
            change_user_button_->hide();
            return;
        }
    }
    change_user_button_->set_plain_text(
        text_with_player_name("root/main_change_user/@text", Zest::StringToWString(session_.user()->name())));
    change_user_button_->set_visible(true);
    // The player left a game through the in-game menu: it is saved, then dropped.
    if (session_.quit_to_menu())
    {
        // Cleared so that the next entry does not close a game again.
        session_.set_quit_to_menu(false);
        session_.close_game();
    }
}

void MainMenuScreen::on_calculate()
{
    BasicScreen::on_calculate();
    // A slot chosen on the load screen loads once every other screen has left.
    if (session_.pending_load_slot() != -1 && screen_system().top_screen() == this)
    {
        // A pending slot of -1 means none. With slot 2 pending and the menu on top, slot 2 is
        // loaded and the value goes back to -1, so the next step does not load it again.
        session_.load_game(session_.pending_load_slot());
        session_.set_pending_load_slot(-1);
    }
}

void MainMenuScreen::on_draw(Zest::Graphics* graphics)
{
    logotype_->spot()->draw(graphics);
    // Null unless the publisher is the one with a site button.
    if (publisher_text_)
        publisher_text_->spot().draw(graphics);
}

void MainMenuScreen::on_adventure()
{
    session_.start_mode(adventure_mode);
}

void MainMenuScreen::on_options()
{
    // The member owns the new screen before the stack gets its address, and keeps it until the
    // menu is entered again.
    options_screen_ = std::make_unique<OptionsScreen>(session_);
    screen_system().push_modal_screen(options_screen_.get());
}

void MainMenuScreen::on_highscores()
{
    highscores_screen_ = std::make_unique<HighScoresScreen>(*session_.app(), adventure_mode);
    screen_system().push_modal_screen(highscores_screen_.get());
}

void MainMenuScreen::on_trophy_room()
{
    // The screen is built from the user's medals, so without a user the click does nothing.
    if (!session_.has_user())
        return;
    trophy_room_screen_ = std::make_unique<TrophyRoomScreen>(session_, session_.user()->medals());
    screen_system().push_modal_screen(trophy_room_screen_.get());
}

void MainMenuScreen::on_version()
{
    push_credits_screen(session_);
}

void MainMenuScreen::on_exit()
{
    screen_system().pop_screen();
}

void MainMenuScreen::on_change_user()
{
    // Saving comes first, while the session still has the user being left; the start with null
    // follows, and then the choice opens. It passes false because the player asked for it, whereas
    // entering the menu without a user passes true.
    session_.save();
    session_.start(nullptr);
    open_select_user_screen(false);
}

void MainMenuScreen::on_game_forum()
{
    // The address is read from the skin at the click, and the link check decides whether it is
    // opened.
    open_link(lumo::skin()->string_value(skin_path() + "/game_forum", url_key));
}

void MainMenuScreen::on_finch_button()
{
    open_link(lumo::skin()->string_value(skin_path() + "/finch_button", url_key));
}

// Uses the shortcut file instead of the skin's "url" value; without the file a click does nothing.
void MainMenuScreen::on_publisher_button()
{
    // The shortcut's address alone is opened; the file itself is never handed to the desktop.
    if (file_exists(website_file))
        open_link(read_url_file(website_file));
}

void MainMenuScreen::open_select_user_screen(bool automatic)
{
    // The flag tells the screen whether the menu opened it by itself (true) or the player did
    // (false).
    select_user_screen_ = std::make_unique<SelectUserScreen>(session_, automatic);
    screen_system().push_modal_screen(select_user_screen_.get());
}

void MainMenuScreen::open_link(const std::string& url) const
{
    platform::UrlOpener* opener = session_.app()->services.urls.get();
    // An address that is not acceptable and a missing opener end the same way: one warning with
    // the address, and nothing is opened. The forum, finch and publisher links all pass through
    // here, so none of them needs a check of its own.
    if (!platform::UrlOpener::acceptable(url) || !opener)
    {
        default_warning_log.line_named("menus")
            << "main menu: \"" << url << "\" is no web address: not opened";
        return;
    }
    opener->open(url);
}

} // namespace tavok::sunvale
