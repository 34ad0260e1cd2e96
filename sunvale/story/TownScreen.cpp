/*
 * Shows the people of a town who have quests, opens their dialogs, and leads through the farm shop
 * into a farm day and back. Callbacks and clicks mostly leave flags behind; on_enter acts on them
 * when the town is entered again, after freeing the finished screens. sync_holders matches
 * holders_ to the quest manager's active names, and choose_large_talker picks the person shown
 * large. replaced_holder_ and last_talked_holder_ point into holders_ without owning anything, so
 * they must be cleared before their holder is erased. on_calculate drives fades, balloons, medals
 * and the menu.
 */
#include "sunvale/story/TownScreen.h"

#include "lumo/buttons/ImagePushButton.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/tooltips/TextTooltip.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/hints/PlaceBalloon.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/questscreens/QuestDialogScreen.h"
#include "sunvale/questscreens/QuestHolderControl.h"
#include "sunvale/questscreens/QuestInfoScreen.h"
#include "sunvale/questscreens/QuestScreens.h"
#include "sunvale/questscreens/SelectQuestDialogScreen.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "sunvale/story/StoryBalloons.h"
#include "sunvale/towns/SimpleTown.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <set>
#include <vector>

namespace tavok::sunvale
{
namespace
{

const char* const town_path = "root/town_screen";
const int town_cursor_normal = 1;
const int town_cursor_talk = 9;
const int town_f1_key = 112;
// Tutorial flags kept on the user. The quest button's balloon waits until the talker's flag is set
// and goes once its own is.
const char* const town_talker_flag = "town_talker_large";
const char* const town_quest_button_flag = "quest_button_tt";

bool by_height(const std::shared_ptr<QuestHolderControl>& a, const std::shared_ptr<QuestHolderControl>& b)
{
    // Figures higher on the screen sort first, so stack_holders adds those standing lower after
    // them.
    return a->position().y() < b->position().y();
}

} // namespace

lumo::EventAcceptance TownScreen::InputHandler::accepts_event(const lumo::events::Event* event)
{
    const bool wanted = dynamic_cast<const lumo::SelectPressEvent*>(event) ||
                        dynamic_cast<const lumo::PositionEvent*>(event) ||
                        dynamic_cast<const lumo::KeyPressEvent*>(event);
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

lumo::EventProcessing TownScreen::InputHandler::process_event(const lumo::events::Event* event)
{
    // An event that some other control has already processed is left alone.
    if (event->processor())
        return {};
    App& app = *screen_.session_.app();
    // A pointer move that gets here was taken by no one else, so a talk cursor left over from a
    // figure goes back to normal.
    if (dynamic_cast<const lumo::PositionEvent*>(event))
    {
        if (app.cursor_manager().cursor() == town_cursor_talk)
            app.cursor_manager().set_cursor(town_cursor_normal);
        return lumo::EventProcessing::yes();
    }
    const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event);
    // The key works in windowed mode and with a game, which the call dereferences.
    if (key && key->key_code() == town_f1_key && app.windowIsWindowed && screen_.game_)
        GameScreen::send_debug_save(*screen_.game_, screen_);
    return {};
}

// town_ is a plain pointer taken from the game's shared one, so the game must keep the town for as
// long as this screen uses it.
TownScreen::TownScreen(GameSession& session, Callback go_to_farm, Callback release_game_screen)
    : BasicScreen(session.app()->screen_system(), town_path), session_(session), game_(session.game()),
      town_(game_ ? game_->current_town().get() : nullptr),
      step_seconds_(static_cast<float>(session.app()->calculation_period()) / 1000.0f),
      go_to_farm_(std::move(go_to_farm)), release_game_screen_(std::move(release_game_screen)),
      medals_(session)
{
    // town_ is null without a game as well as without a town, so this one check covers both
    // pointers used below.
    if (!town_)
        throw std::logic_error("the town screen needs a running game in a town");
    const std::string path = town_path;
    to_global_map_button_ =
        std::make_unique<lumo::StringButton>(&control(), path + "/to_global_map", menu_button_style, nullptr);
    to_farm_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/shop_screen_farm",
                                                           menu_button_style, nullptr);
    quest_info_button_ = std::make_unique<lumo::ImagePushButton>(&control(), path + "/quest_info");
    quest_info_holder_ =
        std::make_unique<lumo::PropertyControlHolder>(quest_info_button_.get(), path + "/quest_info", false);
    input_handler_ = std::make_shared<InputHandler>(*this);
    // Added ahead of the town's controls and the buttons, and as large as the whole screen.
    control().add_child(input_handler_.get());
    input_handler_->set_dimensions({800, 600});
    control().set_dimensions({800, 600});
    // Set before show, so the town has it from the start. It captures the session and not this
    // screen, because the town keeps the maker and may outlast the screen.
    town_->set_stat_panel_maker(
        [&session](lumo::Control* parent, Game& game)
        {
            auto panel = std::make_unique<ItemStatControl>(parent, &game);
            panel->set_level_up_factory([&session]
                                        { return std::make_shared<LevelUpScreen>(session, true); });
            return panel;
        });
    town_->show(&control());
    // The button takes the size of its picture; without one the size from the properties stays.
    if (const Zest::Image* image = quest_info_button_->current_image())
        quest_info_holder_->set_dimensions({image->GetWidth(), image->GetHeight()});
    for (lumo::Control* button : {static_cast<lumo::Control*>(quest_info_button_.get()),
                                  static_cast<lumo::Control*>(to_global_map_button_.get()),
                                  static_cast<lumo::Control*>(to_farm_button_.get())})
        control().add_child(button);
    to_global_map_button_->manage_hand_cursor();
    to_farm_button_->manage_hand_cursor();
    quest_info_button_->set_on_click([this] { on_quest_info_click(); });
    to_global_map_button_->set_on_click([this] { to_global_map(); });
    to_farm_button_->set_on_click([this] { on_to_farm_click(); });
    to_global_map_button_->set_text_path("root/button/town_to_global_map/@label");
    to_farm_button_->set_text_path("root/button/shop_screen_farm/@label");
    // release_finished_screens asks this again on later entries, since the answer can change
    // during the visit.
    to_farm_button_->set_enabled(game_->global_map_allowed(game_->location()));
    // sync_holders reads the active holders, so the quests are updated before it.
    town_->quest_manager().update_quests();
    quest_info_button_->set_visible(false);
    sync_holders();
}

TownScreen::~TownScreen()
{
    // The shop and the dialogs go first: they may still refer to the town's controls.
    dialog_screen_.reset();
    farm_shop_screen_.reset();
    select_dialog_screen_.reset();
}

void TownScreen::push_modal(lumo::BasicScreen& screen)
{
    screen_system().push_modal_screen(&screen);
}

// Returns false when it has pushed the message or begun to leave, and on_enter must then stop. The
// mark keeps the message to one showing; it is removed once the quests are no longer all done, so
// the message can come again.
bool TownScreen::enter_checks()
{
    if (game_->all_quests_done())
    {
        if (!game_->has_mark("all_quests_done"))
        {
            message_screen_ =
                std::make_unique<MessageScreen>(*session_.app(), MessageScreen::ok_set,
                                                "root/tutorial/@game_quests_done", MessageScreen::Callback());
            push_modal(*message_screen_);
            game_->set_mark("all_quests_done");
            return false;
        }
    }
    else
        game_->remove_mark("all_quests_done");
    // A won game without an entered score goes back to the map, whose on_enter enters it and sets
    // "highscored".
    if (is_top_screen() && game_->has_mark("win") && !game_->has_mark("highscored"))
    {
        to_global_map();
        return false;
    }
    return true;
}

// Frees what was shown over the town. select_dialog_screen_ is left out on purpose:
// open_chosen_dialog still has to read the choice from it.
void TownScreen::release_finished_screens()
{
    dialog_screen_.reset();
    game_menu_screen_.reset();
    medals_.release();
    to_farm_button_->set_enabled(game_->global_map_allowed(game_->location()));
    if (farm_shop_screen_)
    {
        // A shop closed to the town means that the player wants to stay, so a pending reopening is
        // dropped. It must be asked before the shop is freed.
        if (farm_shop_screen_->closed_to_town())
            reopen_shop_pending_ = false;
        farm_shop_screen_.reset();
    }
}

bool TownScreen::open_chosen_dialog()
{
    if (!select_dialog_screen_)
        return false;
    // The choice is read before its screen is freed and used afterwards, so the sub quest must not
    // belong to that screen.
    lumo::quests::SubQuest* chosen = select_dialog_screen_->selected();
    select_dialog_screen_.reset();
    if (!chosen)
        return false;
    dialog_screen_ = open_quest_dialog(*session_.app(), *chosen, *town_);
    return true;
}

// A farm day spans several entries. The shop's callback sets start_day_requested_; the next entry
// calls go_to_farm_ and sets both pending flags; the entry after the day releases the farm's
// screen and opens the shop again.
void TownScreen::run_day_cycle()
{
    if (release_pending_)
    {
        release_pending_ = false;
        if (release_game_screen_)
            release_game_screen_();
    }
    else if (game_->location_state().on_farm)
        release_pending_ = true;

    if (reopen_shop_pending_)
    {
        reopen_shop_pending_ = false;
        town_->quest_manager().update_quests();
        // The comparison is with the snapshots from on_to_farm_click. If the day changed a quest's
        // answers, the player stays in the town instead of going straight back to the shop.
        if (!town_->quest_manager().answers_changed())
            open_farm_shop();
    }
    else if (start_day_requested_)
    {
        start_day_requested_ = false;
        if (go_to_farm_)
            go_to_farm_();
        release_pending_ = true;
        reopen_shop_pending_ = true;
    }
}

void TownScreen::on_enter()
{
    BasicScreen::on_enter();
    exit_.reset();
    if (session_.pending_load_slot() != -1)
        return;
    // The map asks for this when it rebuilds a saved farm day: going on would free the shop just
    // opened over the town.
    if (skip_activation_)
    {
        skip_activation_ = false;
        return;
    }
    // A screen that is closing pushes nothing over itself.
    if (session_.quit_to_menu())
    {
        release_finished_screens();
        exit_.leave(*this);
        return;
    }
    if (!enter_checks())
        return;
    release_finished_screens();
    if (open_chosen_dialog())
        return;
    // A new location sends the player to the map, which clears the flag. A holder with an opened
    // sub quest comes first, because its dialog is still to be started below.
    if (game_->new_location_opened() && is_top_screen() && !has_opened_holder())
    {
        to_global_map();
        return;
    }
    run_day_cycle();
    // The day cycle may have changed the state of the quests, so they are updated again before the
    // figures are matched to them.
    town_->quest_manager().update_quests();
    sync_holders();
    // A new large figure is picked after a talk or when there is none. After a menu or a shop
    // visit last_talked_holder_ is null, so the present one stays.
    if (last_talked_holder_ || !large_talker_)
        choose_large_talker();
    // on_holder_click hides the small and the large figure for the dialog; both return here.
    if (last_talked_holder_)
        last_talked_holder_->set_visible(true);
    if (large_talker_)
        large_talker_->set_visible(true);
}

void TownScreen::on_leave()
{
    BasicScreen::on_leave();
    remove_balloon(farm_balloon_);
    remove_balloon(talker_balloon_);
    // The farm balloon waits a full period again after each leave. The quest button's balloon is
    // not removed here, as its own tutorial flag decides that.
    balloon_countdown_ = balloon_period_;
}

void TownScreen::on_escape()
{
    // Only leaves a mark on the town. on_calculate opens the menu and clears the mark once nothing
    // else is being shown or pushed.
    town_->set_finished();
}

void TownScreen::on_calculate()
{
    BasicScreen::on_calculate();
    // While a medal or another screen has the floor, or screen commands are waiting, the whole
    // step is dropped, so fades and countdowns pause too.
    if (medals_.screen() || !exit_.may_push_over(*this) || !screen_system().no_pending_commands())
        return;
    if (medals_.present(*this))
        return;
    if (town_->is_finished())
    {
        town_->reset_finished();
        game_menu_screen_ = std::make_unique<GameMenuScreen>(session_);
        push_modal(*game_menu_screen_);
        return;
    }
    update_balloons();
    town_->update_quest_info(step_seconds_);
    if (large_talker_)
    {
        large_talker_->update(step_seconds_);
        // The balloon waits for the end of the fade. The question is asked on each step until a
        // balloon exists, and show_talker_balloon refuses it when the tutorial is over.
        if (large_talker_->is_fully_shown() && !talker_balloon_)
            show_talker_balloon();
    }
    update_quest_button_balloon();
    for (const auto& holder : holders_)
        holder->update(step_seconds_);
}

void TownScreen::update_balloons()
{
    // A hint shown in this step takes precedence, and the balloons wait.
    if (game_->hints().show_next(&session_, "town_" + town_->name()))
        return;
    User* user = session_.user().get();
    // After the talker's tutorial the farm balloon comes without waiting for the countdown, but
    // not before the quest button's tutorial is done as well. Clearing the flag makes this happen
    // once.
    if (talker_tutorial_done_ && user && user->tutorial_shown(town_quest_button_flag))
    {
        talker_tutorial_done_ = false;
        show_farm_balloon();
    }
    if (!farm_balloon_ && !talker_balloon_ && to_farm_button_->is_enabled())
    {
        balloon_countdown_ -= step_seconds_;
        if (balloon_countdown_ <= 0.0f)
        {
            balloon_countdown_ = balloon_period_;
            show_farm_balloon();
        }
    }
}

void TownScreen::update_quest_button_balloon()
{
    User* user = session_.user().get();
    if (!user)
        return;
    // Checked on each step, so the balloon goes as soon as the flag is set; remove_balloon accepts
    // a null one.
    if (user->tutorial_shown(town_quest_button_flag))
    {
        remove_balloon(quest_button_balloon_);
        return;
    }
    // The holders' fades run on while the hints are off.
    if (!user->tutorial_shown(town_talker_flag) || !game_->hints().enabled() || quest_button_balloon_)
        return;
    quest_button_balloon_ = make_plain_balloon("root/tutorial/@quest_tooltip", "root/tutorial/quest_tooltip",
                                               {800, 800}, true, true);
    control().add_child(quest_button_balloon_.get());
    // The anchor comes from the same language look as font and colour, so a language can place the
    // pointer itself. Without an entry it is (0, 0).
    lumo::LumoPropertyHolder look("root/tutorial/quest_tooltip", std::string(lumo::lang_property_manager_id));
    const math::Point2<int> anchor = look.get_point("position", {0, 0});
    place_balloon(*quest_button_balloon_, anchor.x(), anchor.y(), 20);
}

// The flag is not set here but in on_holder_click, so the balloon returns on later visits until a
// figure has been clicked while it was up.
void TownScreen::show_talker_balloon()
{
    User* user = session_.user().get();
    if (!game_->hints().enabled() || !user || user->tutorial_shown(town_talker_flag) || !large_talker_)
        return;
    talker_balloon_ = make_tutorial_balloon("root/tutorial/@town_talker_large", false, false);
    control().add_child(talker_balloon_.get());
    const math::Point2<int> at = large_talker_->position();
    place_balloon(*talker_balloon_, at.x() + large_talker_->dimensions().width() / 2, at.y(), 20);
}

void TownScreen::show_farm_balloon()
{
    farm_balloon_ = make_plain_balloon("root/tutorial/@town_show_farm_baloon",
                                       "root/town_screen/show_farm_tt", {800, 200}, false, true);
    control().add_child(farm_balloon_.get());
    const math::Point2<int> at = to_farm_button_->absolute_position();
    const math::Dimensions2<int> size = to_farm_button_->dimensions();
    // Aims 30 below the button's centre: a button at (600, 500) of 100 by 40 gives (650, 550).
    place_balloon(*farm_balloon_, at.x() + size.width() / 2, at.y() + size.height() / 2 + 30, 20);
}

// Gives null when no holder has the name, which callers must check.
QuestHolderControl* TownScreen::find_holder(const std::string& name) const
{
    for (const auto& holder : holders_)
        if (holder->name() == name)
            return holder.get();
    return nullptr;
}

// Works by striking out. Each holder that is still active takes its name off the set, a holder
// without a name there is removed, and the names left over get new holders. With A and B present
// and B and C active, A goes, B stays and C is made.
void TownScreen::sync_holders()
{
    std::set<std::string> names = town_->quest_manager().active_holders();
    holders_.sort(by_height);
    for (auto it = holders_.begin(); it != holders_.end();)
    {
        QuestHolderControl* holder = it->get();
        if (names.erase(holder->name()))
        {
            ++it;
            continue;
        }
        // The large figure stands for this holder, so both go together, and on_enter then picks a
        // new one because large_talker_ is null.
        if (holder == replaced_holder_)
        {
            replaced_holder_ = nullptr;
            if (large_talker_)
                large_talker_->remove_from_parent();
            large_talker_.reset();
        }
        if (holder == last_talked_holder_)
            last_talked_holder_ = nullptr;
        holder->remove_from_parent();
        it = holders_.erase(it);
    }
    CursorManager* cursors = &session_.app()->cursor_manager();
    for (const std::string& name : names)
        holders_.push_back(std::make_shared<QuestHolderControl>(
            cursors, town_->name(), name, [this](const std::string& n) { on_holder_click(n); }));
    // New holders were appended at the end, so the list is sorted again before it is stacked.
    holders_.sort(by_height);
    stack_holders();
}

// Adds the controls in their stacking order: holders by height, the large figure, the town's own
// control and last the quest button's balloon. Holders added earlier are passed again, so the
// order covers old and new alike.
void TownScreen::stack_holders()
{
    for (const auto& holder : holders_)
        control().add_child(holder.get());
    if (large_talker_)
        control().add_child(large_talker_.get());
    town_->create_control(&control());
    User* user = session_.user().get();
    if (quest_button_balloon_ && user && !user->tutorial_shown(town_quest_button_flag))
        control().add_child(quest_button_balloon_.get());
}

void TownScreen::show_large_talker(QuestHolderControl& holder, int active_count)
{
    // A new figure is built when just one holder is active, when none exists yet or when the name
    // differs. Otherwise the present one is merely shown again.
    if (active_count == 1 || !large_talker_ || large_talker_->name() != holder.name())
    {
        auto talker =
            std::make_shared<LargeQuestHolderControl>(&session_.app()->cursor_manager(), holder.name(),
                                                      [this](const std::string& n) { on_holder_click(n); });
        talker->set_tooltip(lumo::make_text_tooltip(
            "root/tooltip", Zest::StringToWString("root/characters/@" + holder.name())));
        talker->set_alpha(0.0f);
        talker->fade_in();
        // The figure starts transparent and fades in, but someone just talked to appears at full
        // strength at once.
        if (&holder == last_talked_holder_)
            talker->set_alpha(1.0f);
        if (large_talker_)
            large_talker_->remove_from_parent();
        large_talker_ = talker;
        control().add_child(large_talker_.get());
        holder.fade_out();
        // The former talker's small figure comes back as the new one's fades out. When the same
        // holder is chosen again it must stay faded out, hence the comparison, which has to come
        // before the pointer is replaced.
        if (replaced_holder_ && replaced_holder_ != &holder)
            replaced_holder_->fade_in();
        replaced_holder_ = &holder;
    }
    large_talker_->set_visible(true);
}

void TownScreen::choose_large_talker()
{
    if (holders_.empty())
        return;
    const QuestManager& quests = town_->quest_manager();
    QuestManager::SubQuestSet found;
    // Counts the holders that have sub quests at present; the set itself is not used further.
    const int active_count = static_cast<int>(
        std::count_if(holders_.begin(), holders_.end(),
                      [&](const auto& holder) { return quests.sub_quests_of(holder->name(), found); }));
    // Each holder moves to the back before it is tested, so the next search starts behind the one
    // chosen. With A, B, C and A last talked to, A is passed over, B is chosen and the list ends
    // as C, A, B. The last one talked to is taken again only if it is the sole active holder.
    for (size_t i = 0, n = holders_.size(); i < n; ++i)
    {
        const std::shared_ptr<QuestHolderControl> holder = holders_.front();
        holders_.pop_front();
        holders_.push_back(holder);
        QuestManager::SubQuestSet steps;
        const bool candidate = holder.get() != last_talked_holder_ || active_count == 1;
        if (candidate && quests.sub_quests_of(holder->name(), steps))
        {
            show_large_talker(*holder, active_count);
            break;
        }
    }
    // A sub quest marked as opened starts its dialog without a click. The break keeps it to one
    // holder per entry.
    for (const auto& holder : holders_)
        if (quests.has_opened_sub_quest(holder->name()))
        {
            on_holder_click(holder->name());
            break;
        }
    // The large figure may just have been added as a child, so the town's control and the balloon
    // are put in after it again, as in stack_holders.
    town_->create_control(&control());
    User* user = session_.user().get();
    if (quest_button_balloon_ && user && !user->tutorial_shown(town_quest_button_flag))
        control().add_child(quest_button_balloon_.get());
}

bool TownScreen::has_opened_holder() const
{
    return std::any_of(holders_.begin(), holders_.end(),
                       [this](const auto& holder)
                       { return town_->quest_manager().has_opened_sub_quest(holder->name()); });
}

void TownScreen::on_holder_click(const std::string& name)
{
    if (!exit_.may_push_over(*this))
        return;
    // A click on any figure while the balloon is up completes the talker's tutorial, and
    // talker_tutorial_done_ tells update_balloons to follow with the farm balloon.
    if (talker_balloon_)
    {
        if (session_.user())
            session_.user()->mark_tutorial_shown(town_talker_flag);
        talker_tutorial_done_ = true;
        remove_balloon(talker_balloon_);
    }
    QuestManager::SubQuestSet steps;
    if (!town_->quest_manager().sub_quests_of(name, steps))
        return;
    // A single step opens its dialog directly. Several lead to a choice, which open_chosen_dialog
    // picks up on the next entry.
    if (steps.size() == 1)
    {
        lumo::quests::SubQuest* step = *steps.begin();
        dialog_screen_ = open_quest_dialog(*session_.app(), *step, *town_);
        if (step->is_opened())
        {
            // Left set, the mark would make choose_large_talker start this dialog again.
            step->set_opened(false);
            if (QuestHolderControl* holder = find_holder(name))
            {
                holder->set_visible(false);
                holder->clear_alpha();
            }
        }
    }
    else
        select_dialog_screen_ = open_quest_choice(*session_.app(), {steps.begin(), steps.end()});
    if (large_talker_)
        large_talker_->set_visible(false);
    // Remembered so that the next on_enter shows the figure again and picks someone else for the
    // large place if it can.
    last_talked_holder_ = find_holder(name);
    if (last_talked_holder_)
        last_talked_holder_->set_visible(false);
}

void TownScreen::on_to_farm_click()
{
    if (!exit_.may_push_over(*this))
        return;
    // Taken before the shop opens, so that run_day_cycle can tell after the farm day whether any
    // answers changed.
    town_->quest_manager().take_answer_snapshots();
    open_farm_shop();
}

void TownScreen::open_farm_shop()
{
    farm_shop_screen_ = ShopScreenFarm::open(session_, [this] { on_start_day(); });
    // open may give no screen, and then nothing is pushed and the last talk stays remembered.
    if (!farm_shop_screen_)
        return;
    screen_system().push_screen(farm_shop_screen_.get());
    last_talked_holder_ = nullptr;
}

void TownScreen::on_start_day()
{
    // Called by the shop, so it just notes the request. run_day_cycle starts the day once the town
    // is entered again and the shop has been freed.
    start_day_requested_ = true;
    last_talked_holder_ = nullptr;
}

void TownScreen::on_quest_info_click()
{
    if (!exit_.may_push_over(*this))
        return;
    dialog_screen_ = open_quest_info(*session_.app(), *town_);
    last_talked_holder_ = nullptr;
}

void TownScreen::to_global_map()
{
    // Several paths lead here, so a second call during the exit is ignored; the town is hidden and
    // left once.
    if (exit_.leaving())
        return;
    town_->hide();
    game_->leave_town();
    exit_.leave(*this);
    last_talked_holder_ = nullptr;
}

} // namespace tavok::sunvale
