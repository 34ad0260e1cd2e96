/*
 * Runs the map that lies beneath a game's towns and farms, and decides what is shown over it. The
 * constructor builds the buttons. on_enter frees the screens pushed earlier, rebuilds the town and
 * farm that the game's location state names, and has refresh_locations bring buttons, locks and
 * particles into line with the game. on_calculate then works through gained medals, hints,
 * balloons and ending comics step by step. The screen system is handed raw pointers to screens
 * owned by members here, so such a member must keep its screen for as long as it is on the stack.
 */
#include "sunvale/story/GlobalMapScreen.h"

#include "lumo/buttons/ImagePushButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/particles/StaticParticles.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/tooltips/TextTooltip.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/ComicsScreen.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/hints/PlaceBalloon.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/menus/HighScoresScreen.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/profiles/User.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/scores/ScoreEntry.h"
#include "sunvale/scores/ScoreTable.h"
#include "sunvale/scores/ScoreTables.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "sunvale/story/StoryBalloons.h"
#include "sunvale/story/TownScreen.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{
namespace
{

const char* const map_images = "data/game/global_map/";
const char* const map_group = "global_map";
const char* const map_game_complete = "game_complete";
const char* const map_game_win = "game_win";

// The four state pictures of a map button, in the order they are asked for.
const struct
{
    // A property of the button's skin entry, and the setter that receives the picture named there.
    const char* key;
    void (lumo::ImagePushButton::*set)(Zest::Image*);
} map_button_states[] = {
    {"normal_image", &lumo::ImagePushButton::set_normal_image},
    {"active_image", &lumo::ImagePushButton::set_active_image},
    {"selected_image", &lumo::ImagePushButton::set_selected_image},
    {"disabled_image", &lumo::ImagePushButton::set_disabled_image},
};

// A picture file named by data: plain names only, or nothing is loaded.
Zest::Image* map_picture(const std::string& file_name)
{
    if (file_name.empty() || !is_plain_name(file_name))
        return nullptr;
    return ResourceManager::instance()->get_image(map_group, map_images + file_name);
}

} // namespace

GlobalMapScreen::LocData::LocData() = default;
GlobalMapScreen::LocData::~LocData() = default;

std::string GlobalMapScreen::location_name(int number)
{
    return "location_" + std::to_string(number);
}

// The three checks follow each other on the level just reached, so one call can climb several
// steps. If each raise adds one level and can_rise agrees, a medal at 0 ends at 3 for place 0, at
// 2 for place 2, and at 1 for place -1.
bool GlobalMapScreen::raise_game_complete(Medal& medal, int place)
{
    const unsigned before = medal.level();
    if (medal.level() == 0 && medal.can_rise())
        medal.raise_level();
    // A result off the table (-1) is no place within the first three.
    if (medal.level() == 1 && place >= 0 && place <= 2 && medal.can_rise())
        medal.raise_level();
    if (medal.level() == 2 && place == 0 && medal.can_rise())
        medal.raise_level();
    return medal.level() > before;
}

GlobalMapScreen::GlobalMapScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), ""), session_(session), game_(session.game()),
      step_seconds_(static_cast<float>(session.app()->calculation_period()) / 1000.0f)
{
    // Numbers start at 1, so towns_[0] is "location_1". refresh_locations relies on this offset
    // when it turns an index back into a name.
    for (int n = 1; n <= location_count; ++n)
        towns_.push_back(make_button("root/global_map/town_" + std::to_string(n), n, true));
    for (int n = 1; n <= location_count; ++n)
        farms_.push_back(make_button("root/global_map/farm_" + std::to_string(n), n, false));
    // particles_ is still null here, so this call sets the buttons and locks and adds no emitters.
    // Those come with the refresh at the end of on_enter.
    refresh_locations();
    if (Zest::Image* back =
            ResourceManager::instance()->get_image(map_group, "data/game/global_map/global_map_back"))
    {
        control().set_background(back);
        control().set_dimensions({back->GetWidth(), back->GetHeight()});
    }
    particles_ = std::make_unique<lumo::StaticParticles>();
    // Read after the background has given the map its size, so the particle area covers the same
    // picture.
    particles_->set_dimensions(control().dimensions());
    control().add_child(particles_.get());
}

GlobalMapScreen::~GlobalMapScreen() = default;

// Builds one button whose place and pictures come from the properties at path. A town also gets
// its click, tooltip and lock area; for a farm these are left out, so its tooltip and lock_area
// stay null.
std::shared_ptr<GlobalMapScreen::LocData> GlobalMapScreen::make_button(const std::string& path, int number,
                                                                       bool is_town)
{
    auto data = std::make_shared<LocData>();
    data->button = std::make_shared<lumo::ImagePushButton>(&control(), "");
    if (is_town)
    {
        // The number is captured by value and turned into a name at the click, 3 becoming
        // "location_3".
        data->button->set_on_click([this, number] { on_town_click(location_name(number)); });
        data->tooltip = lumo::make_text_tooltip(
            "root/tooltip", Zest::StringToWString("root/global_map/@town_" + std::to_string(number)));
        data->button->set_tooltip(data->tooltip);
        data->lock_area = std::make_shared<lumo::Control>(&control(), "");
        // Hidden until refresh_locations gives it the button's place and size and shows it over a
        // closed town.
        data->lock_area->set_visible(false);
        const std::wstring town = lumo::skin()->text("root/global_map/@town_" + std::to_string(number));
        data->lock_area->set_tooltip(lumo::make_text_tooltip(
            "root/tooltip",
            lumo::skin()->formatted_text("root/global_map/@town_locked", {{L"%town%", town}})));
    }
    data->holder = std::make_shared<lumo::PropertyControlHolder>(data->button.get(), path, true);
    for (const auto& entry : map_button_states)
    {
        // The updater gets raw pointers and not data, so it adds no further owner to the button
        // and the holder it works on.
        lumo::ImagePushButton* button = data->button.get();
        lumo::PropertyControlHolder* holder = data->holder.get();
        const auto set = entry.set;
        data->holder->get_value(entry.key, "",
                                properties::make_property_updater<const std::string&>(
                                    [button, holder, set](const std::string& file_name)
                                    {
                                        // A null picture still goes to the setter but leaves the
                                        // size alone. Each picture found sets the size again, so
                                        // the last one to arrive decides it.
                                        Zest::Image* image = map_picture(file_name);
                                        (button->*set)(image);
                                        if (image)
                                            holder->set_dimensions({image->GetWidth(), image->GetHeight()});
                                    }));
    }
    return data;
}

void GlobalMapScreen::refresh_locations()
{
    // Emitters are added anew below, so the old ones have to go first or they would pile up with
    // each refresh.
    if (particles_)
        particles_->clear();
    for (size_t i = 0; i < towns_.size(); ++i)
    {
        lumo::ImagePushButton& button = *towns_[i]->button;
        const std::string location = location_name(static_cast<int>(i) + 1);
        // Without a game each town counts as closed: its button is disabled and its lock shown.
        const bool open = game_ && game_->is_location_open(location);
        button.set_enabled(open);
        if (lumo::Control* lock = towns_[i]->lock_area.get())
        {
            // The lock copies the button's place and size on each refresh, since those come from
            // properties and from the pictures.
            lock->set_position(button.position());
            lock->set_dimensions(button.dimensions());
            lock->set_visible(!open);
        }
        if (!open)
            continue;
        // An open location implies a game, so game_ needs no check here. A location without a town
        // object stays clickable but gets no emitter.
        const std::shared_ptr<SimpleTown> town = game_->town(location);
        if (!town)
            continue;
        // The quests are brought up to date first, because the choice of emitter below asks for
        // the active holders.
        town->quest_manager().update_quests();
        if (!particles_)
            continue;
        const math::Point2<int> at = button.absolute_position();
        const math::Dimensions2<int> size = button.dimensions();
        // The emitter sits at the button's centre: a button at (100, 200) of 60 by 40 gives (130,
        // 220).
        particles_->add_emitter(town->quest_manager().active_holders().empty()
                                    ? "root/particles/level-available"
                                    : "root/particles/level-available-quests",
                                math::Point2<int>(at.x() + size.width() / 2, at.y() + size.height() / 2));
    }
    for (const auto& farm : farms_)
        farm->button->set_enabled(false);
}

// The order of the steps matters. The early returns keep the screens just pushed from being freed
// by the resets further down, and the town and farm are rebuilt only after the old ones are gone.
void GlobalMapScreen::on_enter()
{
    BasicScreen::on_enter();
    exit_.reset();
    // A pending slot other than -1 means a load is waiting, so nothing is freed or pushed for the
    // present game.
    if (session_.pending_load_slot() != -1 || !game_)
        return;
    // A map that is closing pushes nothing over itself.
    if (session_.quit_to_menu())
    {
        exit_.leave(*this);
        return;
    }
    // The end of a won game is spread over several entries. The first enters the score and pushes
    // the table, the next finds high_scores_screen_ set and replaces it with the closing message,
    // and the one after that goes on below. The "highscored" mark and the pointer carry the
    // progress between them.
    if (is_top_screen())
    {
        if (game_->has_mark("win") && !game_->has_mark("highscored"))
        {
            enter_score();
            return;
        }
        if (high_scores_screen_)
        {
            // Freeing the table also clears the condition of this branch, so the message is pushed
            // once.
            high_scores_screen_.reset();
            message_screen_ = std::make_unique<MessageScreen>(
                *session_.app(), MessageScreen::ok_set, "root/tutorial/@game_fin", MessageScreen::Callback());
            screen_system().push_modal_screen(message_screen_.get());
            return;
        }
        // The intro flag is set further down, so on a new game the balloon waits for an entry
        // after the intro comic.
        if (game_->intro_shown())
            show_first_town_balloon();
    }
    message_screen_.reset();
    high_scores_screen_.reset();
    medal_screen_.reset();
    // on_calculate holds back medals, hints and the town balloon while comics_screen_ is set, so a
    // finished comic has to be released here.
    if (game_->intro_shown())
        comics_screen_.reset();
    else
    {
        game_->set_intro_shown(true);
        // This is the mark on_town_click looks for, so after the intro the first click on town 1
        // opens no comic of its own.
        game_->set_mark("location_1_comix");
        open_comic("first_comics");
    }
    town_screen_.reset();
    game_screen_.reset();
    menu_screen_.reset();
    // TownScreen goes back to the map while this flag is set, so it is cleared before a town can
    // be opened again.
    if (game_->new_location_opened())
        game_->clear_new_location_opened();
    if (game_->location_state().in_town)
    {
        town_screen_ = std::make_unique<TownScreen>(
            session_, [this] { go_to_farm(); }, [this] { release_game_screen(); });
        screen_system().push_screen(town_screen_.get());
    }
    if (game_->location_state().on_farm)
    {
        if (town_screen_)
        {
            // The town's coming on_enter would free the shop opened on the next line, so the town
            // is told to pass over that one activation.
            town_screen_->skip_next_activation();
            town_screen_->open_farm_shop();
        }
        // The farm goes on last, over the town and its shop. Unlike go_to_farm, this path neither
        // prepares a day nor moves to the next one, because it continues a day already begun.
        game_->enter_farm();
        game_screen_ = std::make_unique<GameScreen>(session_);
        screen_system().push_screen(game_screen_.get());
    }
    refresh_locations();
}

void GlobalMapScreen::enter_score()
{
    // on_enter asks for this mark, so the score of a game is entered once.
    game_->set_mark("highscored");
    ScoreEntry entry;
    // Without a user the entry is stored under an empty name, and the medals below are passed
    // over.
    entry.name = session_.user() ? session_.user()->name() : std::string();
    entry.days = game_->day();
    entry.money = game_->money_earned_in_game();
    entry.is_new = false;
    const int place = score_table(game_->score_key()).insert(entry);
    high_scores_screen_ = std::make_unique<HighScoresScreen>(
        *session_.app(), game_->name(), static_cast<int>(game_->difficult()), place, entry);
    screen_system().push_modal_screen(high_scores_screen_.get());
    if (!session_.user())
        return;
    const Medals& medals = session_.user()->medals();
    // This medal rises at once, since its level depends on the place known here. The queue then
    // serves to show it, and show_queued_medal leaves its level alone.
    if (const std::shared_ptr<Medal> complete = find_medal(medals, map_game_complete))
        if (raise_game_complete(*complete, place))
            game_->push_gained_medal(map_game_complete);
    // This one is only queued, while it still stands at level 0, and rises when show_queued_medal
    // shows it.
    if (const std::shared_ptr<Medal> win = find_medal(medals, map_game_win); win && win->level() == 0)
        game_->push_gained_medal(map_game_win);
}

void GlobalMapScreen::open_comic(const std::string& name)
{
    // The assignment destroys the comic held before, so that one must be off the screen stack by
    // now.
    comics_screen_ = std::make_unique<ComicsScreen>(session_, name);
    screen_system().push_modal_screen(comics_screen_.get());
}

// Takes at most two names a call from the queue and shows the first that matches one of the user's
// medals; a name without a medal is dropped. After two unknown names a third waits for the next
// call. Returns true when a screen was pushed; without a user the queue stays as it is.
bool GlobalMapScreen::show_queued_medal()
{
    if (!session_.user())
        return false;
    for (int tries = 0; tries < 2 && game_->has_gained_medals(); ++tries)
    {
        std::string name;
        game_->pop_gained_medal(name);
        const std::shared_ptr<Medal> medal = find_medal(session_.user()->medals(), name);
        if (!medal)
            continue;
        // "game_complete" rose at the end of the game already.
        if (name != map_game_complete)
            medal->raise_level();
        medal_screen_ = std::make_shared<GainMedalScreen>(session_, medal);
        screen_system().push_modal_screen(medal_screen_.get());
        return true;
    }
    return false;
}

void GlobalMapScreen::show_ending(const char* variant, const char* comic)
{
    // An ending needs its variant and "win"; the comic's own name doubles as the mark that it has
    // been played.
    if (!game_->has_mark(variant) || !game_->has_mark("win") || game_->has_mark(comic))
        return;
    // One comic at a time: the other ending waits until this one is closed and released.
    if (comics_screen_ && screen_system().contains_screen(comics_screen_.get()))
        return;
    // Set at once, because on_calculate asks again on each step. The refusal above leaves the mark
    // unset, so a waiting ending gets another try.
    game_->set_mark(comic);
    open_comic(comic);
}

void GlobalMapScreen::on_calculate()
{
    BasicScreen::on_calculate();
    if (!game_)
        return;
    // Both pointers are released in on_enter, so medals, hints and the balloon countdown rest
    // until the map has been entered again after a comic or medal.
    if (exit_.may_push_over(*this) && !comics_screen_ && !medal_screen_)
    {
        if (game_->has_gained_medals() && show_queued_medal())
            return;
        game_->hints().show_next(&session_, "global_map");
        if (!town_balloon_ && !first_town_balloon_)
        {
            // The countdown stands still while a balloon is up. With a step of 0.02 s, 10 s take
            // about 500 steps.
            balloon_countdown_ -= step_seconds_;
            if (balloon_countdown_ <= 0.0f)
            {
                balloon_countdown_ = balloon_period_;
                show_town_balloon();
            }
        }
    }
    // This check is looser than the one above: the map must not be closing, but may_push_over is
    // not asked. show_ending itself looks for a comic still on the stack.
    if (!exit_.leaving())
    {
        show_ending("win_var_1", "win_var_1_comics");
        show_ending("win_var_2", "win_var_2_comics");
    }
    if (const std::shared_ptr<SimpleTown> town = game_->current_town())
        game_->quests_info().update_from(town->quests(), game_->location());
    particles_->calculate(step_seconds_);
}

void GlobalMapScreen::on_town_click(const std::string& location)
{
    if (!exit_.may_push_over(*this) || !game_)
        return;
    // The location is named first, then entered, and the screen built last, because TownScreen's
    // constructor throws when the game has no current town.
    game_->set_location(location);
    game_->enter_town();
    town_screen_ = std::make_unique<TownScreen>(
        session_, [this] { go_to_farm(); }, [this] { release_game_screen(); });
    screen_system().push_screen(town_screen_.get());
    // Mark and comic share one name, such as "location_3_comix", so a town's comic plays on the
    // first visit of a game. It is pushed after the town and so lies over it.
    const std::string mark = location + "_comix";
    if (!game_->has_mark(mark))
    {
        game_->set_mark(mark);
        open_comic(mark);
    }
}

// The town calls this from its on_enter after the player asked for a new day. The farm is entered
// and prepared before its screen is built, and next_day comes last.
void GlobalMapScreen::go_to_farm()
{
    const std::shared_ptr<Farm> farm = game_->enter_farm();
    if (farm)
        farm->prepare_day();
    // Resetting first destroys the old screen before the new one is built; the assignment alone
    // would have both alive for a moment.
    game_screen_.reset();
    game_screen_ = std::make_unique<GameScreen>(session_);
    screen_system().push_screen(game_screen_.get());
    game_->next_day();
}

// The town calls this when it is entered again after the farm day. Without a farm screen it does
// nothing.
void GlobalMapScreen::release_game_screen()
{
    game_screen_.reset();
}

void GlobalMapScreen::on_escape()
{
    if (!exit_.may_push_over(*this))
        return;
    menu_screen_ = std::make_unique<GameMenuScreen>(session_);
    screen_system().push_modal_screen(menu_screen_.get());
}

void GlobalMapScreen::on_leave()
{
    BasicScreen::on_leave();
    // Clearing the pointers also lets the countdown in on_calculate run on, as it waits while
    // either is set. The time left is kept.
    remove_balloon(town_balloon_);
    remove_balloon(first_town_balloon_);
}

void GlobalMapScreen::show_first_town_balloon()
{
    User* user = session_.user().get();
    if (!user || user->tutorial_shown("first_town") || towns_.empty())
        return;
    // Marked before the hints are checked, so with hints switched off the balloon counts as shown
    // and does not turn up later.
    user->mark_tutorial_shown("first_town");
    if (!game_->hints().enabled())
        return;
    first_town_balloon_ = make_tutorial_balloon("root/tutorial/@first_town", false, false);
    const lumo::ImagePushButton& first = *towns_.front()->button;
    control().add_child(first_town_balloon_.get());
    // The target is the middle of the button's top edge: x 100 and width 60 give 130.
    place_balloon(*first_town_balloon_, first.absolute_position().x() + first.dimensions().width() / 2,
                  first.absolute_position().y(), 20);
}

// Searches from the last town backwards, so the balloon points at the open town with the highest
// number: with towns 1 to 3 open, at the third. With none open no balloon is made.
void GlobalMapScreen::show_town_balloon()
{
    for (auto it = towns_.rbegin(); it != towns_.rend(); ++it)
    {
        const lumo::ImagePushButton& button = *(*it)->button;
        if (!button.is_enabled())
            continue;
        town_balloon_ = make_plain_balloon("root/tutorial/@global_map_show_town_baloon",
                                           "root/global_map/show_town_tt", {800, 0}, false);
        control().add_child(town_balloon_.get());
        // From above the town's top edge, as the first town's balloon: from its centre the balloon
        // would hide the town it asks the player to click.
        place_balloon(*town_balloon_, button.absolute_position().x() + button.dimensions().width() / 2,
                      button.absolute_position().y(), 20);
        return;
    }
}

} // namespace tavok::sunvale
