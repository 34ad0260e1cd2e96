/*
 * Shows the player's settings as sliders and boxes and writes them back. The constructor fills the
 * controls from the stored settings, and from the app for full screen, before it adds the
 * listeners. From then on the controls are the source: apply reads all of them, stores them and
 * puts them into effect, whether a box or OK called for it. Slider moves change the volume at once
 * but are stored only by the next apply. OK also saves the options and pops the screen, and Escape
 * and Enter take the same way.
 */
#include "sunvale/menus/OptionsScreen.h"

#include "lumo/buttons/ImageCheckButton.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/music/MusicFunctions.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/widgets/Slidebar.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/menus/CreditsScreen.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/ScreenProperties.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/UserSettings.h"
#include "sunvale/shell/App.h"

namespace tavok::sunvale
{
namespace
{

const char* const options_path = "root/options";
// Counted from 0 in label_paths: title, music, sound, then full screen at 3. It has to follow if
// the order there changes.
constexpr size_t full_screen_label_index = 3;
const char* const full_screen_forced_text = "root/options/@fullscreen_forced";
const char* const slider_sound = "root/sounds/slider";

// Each label's properties path and its text path, in drawing order.
constexpr std::array<std::pair<const char*, const char*>, 7> label_paths = {{
    {"root/options/title", "root/options/@title"},
    {"root/options/music_volume_text", "root/options/@music"},
    {"root/options/sound_volume_text", "root/options/@sound"},
    {"root/options/fullscreen_text", "root/options/@fullscreen"},
    {"root/options/acc_3d_text", "root/options/@acc_3d"},
    {"root/options/custom_cursor_text", "root/options/@custom_cursor"},
    {"root/options/game_warnings_text", "root/options/@game_warnings"},
}};

} // namespace

// The session's app must not be null: it is dereferenced before the body runs.
OptionsScreen::OptionsScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), options_path), music_volume_(get_music_volume()),
      sound_volume_(get_sound_volume()), full_screen_(get_full_screen()), acceleration_(get_acceleration()),
      custom_cursor_(get_custom_cursor()), game_warnings_(get_game_warnings()), session_(session)
{
    const std::string& path = skin_path();
    music_slider_ = std::make_unique<lumo::Slidebar>(control().impl(), path + "/music_volume");
    sound_slider_ = std::make_unique<lumo::Slidebar>(control().impl(), path + "/sound_volume");
    full_screen_box_ = std::make_unique<lumo::ImageCheckButton>(&control(), path + "/fullscreen");
    acceleration_box_ = std::make_unique<lumo::ImageCheckButton>(&control(), path + "/acceleration");
    custom_cursor_box_ = std::make_unique<lumo::ImageCheckButton>(&control(), path + "/custom_cursor");
    game_warnings_box_ = std::make_unique<lumo::ImageCheckButton>(&control(), path + "/game_warnings");
    ok_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/ok", menu_button_style, nullptr);
    credits_button_ =
        std::make_unique<lumo::StringButton>(&control(), path + "/credits", menu_button_style, nullptr);
    // The bound comes from texts_, and label_paths has the same 7 entries; a label added to one
    // needs a place in the other.
    for (size_t i = 0; i < texts_.size(); ++i)
    {
        texts_[i] = std::make_unique<lumo::TextSpotProp>(&control(), label_paths[i].first, "",
                                                         lumo::lang_property_manager_id);
        texts_[i]->set_text_path(label_paths[i].second);
    }
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), menu_fade_seconds);
    properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, false);
    // Each box also gets a holder with a properties path of its own. The rows go into box_holders_
    // by position, so their number must match its size of 4.
    const std::pair<lumo::ImageCheckButton*, const char*> holders[] = {
        {full_screen_box_.get(), "root/options/check_fullscreen"},
        {acceleration_box_.get(), "root/options/check_3d"},
        {custom_cursor_box_.get(), "root/options/check_custom_cursor"},
        {game_warnings_box_.get(), "root/options/check_game_warnings"},
    };
    for (size_t i = 0; i < box_holders_.size(); ++i)
        box_holders_[i] =
            std::make_unique<lumo::PropertyControlHolder>(holders[i].first, holders[i].second, false);

    const lumo::Skin& labels = *lumo::skin();
    ok_button_->set_text(labels.text("root/button/ok/@label"));
    credits_button_->set_text(labels.text("root/button/credits/@label"));

    // The box shows the display as it is, whatever changed it.
    set_full_screen(!session.app()->windowIsWindowed);
    // Read back, since the initialiser list copied the stored value before it was replaced.
    full_screen_ = get_full_screen();

    // The values go in before the listeners are added, so filling the controls cannot start a test
    // sound or an apply.
    music_slider_->set_value_percent(music_volume_);
    sound_slider_->set_value_percent(sound_volume_);
    full_screen_box_->set_checked(full_screen_);
    // A desktop with no room for the window keeps the game in full screen: the box says so
    // instead of taking a choice that would be neither applied nor kept.
    const App& app = *session.app();
    // In a window, with forcedFullScreen false, the choice stays open whatever the size of the
    // desktop. In full screen it is closed when the window would not fit, and forcedFullScreen
    // closes it in either state.
    if (app.forcedFullScreen || (!app.windowIsWindowed && !app.WindowFitsDesktop()))
    {
        full_screen_box_->disable();
        texts_[full_screen_label_index]->set_text_path(full_screen_forced_text);
    }
    acceleration_box_->set_checked(acceleration_);
    custom_cursor_box_->set_checked(custom_cursor_);
    game_warnings_box_->set_checked(game_warnings_);
    // The game warnings box has no listener here: its state is stored by the next apply, from OK
    // or from one of these three boxes.
    for (lumo::ImageCheckButton* box :
         {full_screen_box_.get(), custom_cursor_box_.get(), acceleration_box_.get()})
        box->add_check_listener([this](bool) { on_check_changed(true); });
    credits_button_->set_on_click([this] { on_credits(); });
    ok_button_->set_on_click([this] { on_ok(); });
    music_slider_->add_value_listener([this](int percent) { on_music_volume(percent); });
    sound_slider_->add_value_listener([this](int percent) { on_sound_volume(percent); });
    read_properties();
}

OptionsScreen::~OptionsScreen() = default;

const std::string& OptionsScreen::full_screen_label() const
{
    return texts_[full_screen_label_index]->text_path();
}

void OptionsScreen::read_properties()
{
    bind_screen_dimensions(*this, *properties_);
    // The properties alone place the sliders: without them a slider lies at 0, 0 with no size.
    music_slider_->Resize(0, 0, 0, 0);
    sound_slider_->Resize(0, 0, 0, 0);
    bind_widget_rect(*music_slider_, *properties_,
                     {"music_slider_x", "music_slider_y", "music_slider_width", "music_slider_height"});
    bind_widget_rect(*sound_slider_, *properties_,
                     {"sound_slider_x", "sound_slider_y", "sound_slider_width", "sound_slider_height"});
}

void OptionsScreen::apply()
{
    set_music_volume(music_slider_->value_percent());
    set_sound_volume(sound_slider_->value_percent());
    set_full_screen(full_screen_box_->is_checked());
    set_acceleration(acceleration_box_->is_checked());
    set_custom_cursor(custom_cursor_box_->is_checked());
    set_game_warnings(game_warnings_box_->is_checked());
    // Called once all six values are stored, so that one pass covers every option.
    apply_user_settings(*session_.app());
}

void OptionsScreen::on_check_changed(bool)
{
    // The new state is not needed: apply reads the boxes themselves, and the sliders with them, so
    // ticking a box also stores a volume changed just before.
    apply();
}

void OptionsScreen::on_ok()
{
    // Escape and Enter come here without a click, so the button's state has to be tested.
    if (!ok_button_->is_enabled())
        return;
    apply();
    // Written now, so that a run that never reaches its normal end keeps them too.
    session_.app()->save_options();
    screen_system().pop_screen();
}

void OptionsScreen::on_credits()
{
    push_credits_screen(session_);
}

void OptionsScreen::on_sound_volume(int percent)
{
    // The volume is set first, so that the test sound starts at the new level. In a quick drag
    // from 40 to 60 the first step starts the sound, and later steps only change the volume until
    // it ends.
    lumo::set_sfx_volume_percent(percent);
    // A test sound is not restarted while it plays.
    if (test_sound_ != -1 && lumo::is_sound_playing(test_sound_))
        return;
    // The handle is kept so that the next move can ask whether this sound still plays; -1 means
    // none was started yet.
    test_sound_ = lumo::play_sound(lumo::skin()->resource_path(slider_sound), false);
}

void OptionsScreen::on_music_volume(int percent)
{
    lumo::set_music_volume_percent(percent);
    const lumo::MusicPlayer& player = session_.app()->music_player();
    // Music that is already heard shows the new volume by itself; with the player stopped or
    // paused, the test tune has to do it.
    if (player.is_playing() && !player.is_paused())
        return;
    // Loaded when first needed and kept for later moves. Its path is that of the slider sound with
    // .ogg added.
    if (test_music_ == -1)
        test_music_ = lumo::load_music(lumo::skin()->resource_path(slider_sound) + ".ogg");
    if (!lumo::is_music_playing(test_music_))
        lumo::play_music(test_music_, 0, true);
}

void OptionsScreen::on_escape()
{
    // Escape keeps the changes instead of dropping them, as slider moves have taken effect before
    // it is pressed.
    on_ok();
}

void OptionsScreen::on_enter_key()
{
    on_ok();
}

void OptionsScreen::on_draw(Zest::Graphics* graphics)
{
    for (const auto& text : texts_)
        text->spot().draw(graphics);
}

lumo::ScreenEffect* OptionsScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
