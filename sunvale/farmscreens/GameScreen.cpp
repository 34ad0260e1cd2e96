/*
 * Runs a farm day on screen: it builds the farm's controls, steps the farm, puts up hints, signs
 * and modal screens, and closes the day when its time is over. Control passes through
 * on_calculate, whose checks stand in order of precedence; the first that opens something ends the
 * step, so the farm waits behind it. The modal screens are held in members, and a held one goes on
 * blocking the farm until on_enter releases it. Signs and balloons are children added by bare
 * pointer, while this class owns them. The developer's debug save is written here too.
 */
#include "sunvale/farmscreens/GameScreen.h"

#include "lumo/controls/Tooltip.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenImage.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ContinueDayScreen.h"
#include "sunvale/farmscreens/PauseScreen.h"
#include "sunvale/farmscreens/StorageFullSignControl.h"
#include "sunvale/farmscreens/WellControl.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/hints/PlaceBalloon.h"
#include "sunvale/hints/SkillUpQueue.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/Water.h"
#include "sunvale/menus/PushScreens.h"
#include "sunvale/pests/BugAnimationLibrary.h"
#include "sunvale/pests/BugArriver.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/RidgeRectangleHolder.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/NumberFormat.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/io/OFStream.h"
#include "tavok/log/LogChannel.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/JpegCodec.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

const std::string game_screen_path = "root/game_screen";
const std::string game_first_flower = "first_flower";
constexpr float game_well_balloon_delay = 5.0f;
constexpr int game_space_key = 32;
constexpr int game_f1_key = 112;
constexpr int debug_screenshot_quality = 60;

// Throws instead of returning null, because the constructor keeps the address and the rest of the
// class uses it unchecked.
Game& running_game(GameSession& session)
{
    Game* game = session.game();
    if (!game)
        throw std::logic_error("The game screen opened without a running game");
    return *game;
}

Farm& running_farm(GameSession& session)
{
    const std::shared_ptr<Farm> farm = running_game(session).current_farm();
    if (!farm)
        throw std::logic_error("The game screen opened without a current farm");
    // The local shared pointer ends here, so the reference is good only while the game itself
    // keeps the farm. This screen must not outlast that.
    return *farm;
}

// The user's data folder: the parent of the profiles folder.
std::string user_data_file(const std::string& name)
{
    // parent_path needs the folder without a closing slash: data/profiles gives data, but
    // data/profiles/ would give data/profiles.
    return (std::filesystem::path(profiles_dir()).parent_path() / name).string();
}

} // namespace

// ---- input ----

GameScreen::InputHandler::InputHandler(lumo::Control* parent, App& app, Game& game)
    : Control(parent, ""), app_(app), game_(game)
{
}

lumo::EventAcceptance GameScreen::InputHandler::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::KeyPressEvent*>(event) != nullptr)};
}

lumo::EventProcessing GameScreen::InputHandler::process_event(const lumo::events::Event* event)
{
    const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event);
    // The space that ends a pause over this screen is the pause's.
    if (!key || event->processor())
        return {};
    // This only raises a flag in the app. The pause screen is made later, by update_pause in the
    // screen's next free step.
    if (key->key_code() == game_space_key)
        app_.set_pause_requested(true);
    else if (key->key_code() == game_f1_key && app_.windowIsWindowed)
    {
        // The pause always comes; the developer files only with the cheats setting.
        app_.set_pause_requested(true);
        // The pause screen for this request is not open yet, so the picture shows what the player
        // was looking at. A top screen of another kind, or none, gives null and no files are
        // written.
        if (auto* screen = dynamic_cast<lumo::BasicScreen*>(app_.screen_system().top_screen()))
            send_debug_save(game_, *screen);
    }
    // Other controls still see the key.
    return {};
}

// The event does not bring the sign up, it only makes it blink; update_no_water_sign owns the sign
// and carries the blink on.
void GameScreen::NoWaterListener::on_no_water_for_vegetation(Vegetation*)
{
    sign_.start_blink();
}

void GameScreen::NoRoomListener::on_no_room(Vegetation*, Product*)
{
    sign_.start_blink();
}

// ---- the screen ----

GameScreen::GameScreen(GameSession& session)
    : BasicScreen(session.app()->screen_system(), game_screen_path), session_(session),
      game_(&running_game(session)), farm_(&running_farm(session)),
      step_seconds_(static_cast<float>(session.app()->calculation_period()) / 1000.0f), medals_(session),
      input_handler_(std::make_shared<InputHandler>(&control(), *session.app(), *game_))
{
    // A pause asked for before this screen existed must not open over it.
    session.app()->set_pause_requested(false);
    farm_->create_controls(&control());
    stat_panel_ = std::make_unique<ItemStatControl>(&control(), game_);
    // The factory holds the session by reference, so the session has to outlive the panel.
    stat_panel_->set_level_up_factory([&session] { return std::make_shared<LevelUpScreen>(session, true); });
    farm_->set_stat_panel(stat_panel_.get());
    skill_ups_ = std::make_unique<SkillUpQueue>(control());
}

GameScreen::~GameScreen()
{
    // The game's event list outlives this screen. The listeners were built on the signs, so they
    // come off before the signs are freed below.
    if (no_water_listener_)
        game_->events().remove_listener(no_water_listener_.get());
    if (no_room_listener_)
        game_->events().remove_listener(no_room_listener_.get());
    RidgeRectangleHolder::set_game_screen_shown(false);
    release_balloons();
    // The farm holds only a bare pointer to the panel, which must be cleared before the panel
    // goes.
    farm_->set_stat_panel(nullptr);
    // The farm made these as children of this screen's control, so they are destroyed while that
    // control still stands.
    farm_->destroy_controls();
    release_modal_screens();
    skill_ups_.reset();
    stat_panel_.reset();
    no_water_sign_.reset();
    storage_full_sign_.reset();
}

// Besides freeing the screens, this reopens the way through on_calculate, which stops while one of
// them is held.
void GameScreen::release_modal_screens()
{
    pause_screen_.reset();
    medals_.release();
    level_up_screen_.reset();
    continue_day_screen_.reset();
    game_menu_screen_.reset();
}

void GameScreen::on_activate()
{
    BasicScreen::on_activate();
    load_bug_pictures();
    lumo::MusicPlayer& music = session_.app()->music_player();
    music.load_playlist("data/music/game_list.txt");
    music.set_mode(1);
    music.play();
}

void GameScreen::load_bug_pictures()
{
    const std::set<std::string> kinds = farm_->bug_arriver().bug_names_of_key();
    const std::shared_ptr<BugAnimationLibrary>& library = game_->bug_animations();
    // A day without pests gives an empty set, for which all_of is true, so no loading screen opens
    // then either.
    if (!library || std::all_of(kinds.begin(), kinds.end(),
                                [&](const std::string& kind) { return library->is_loaded(kind); }))
        return;
    // The lambda copies the shared pointer, so the library stays alive for as long as the loading
    // runs. Until that ends, bugs_loading_active holds the farm still.
    push_bugs_loading_screen(
        session_, kinds, [library](const std::string& kind, ResourceManager&) { library->prepare(kind); });
}

void GameScreen::on_deactivate()
{
    BasicScreen::on_deactivate();
    lumo::MusicPlayer& music = session_.app()->music_player();
    music.load_playlist("data/music/menu_list.txt");
    music.play();
}

void GameScreen::on_enter()
{
    BasicScreen::on_enter();
    RidgeRectangleHolder::set_game_screen_shown(true);
    // With a load waiting, the old modal screens and balloons are left as they are, and no hint is
    // started for a game about to be replaced.
    if (session_.pending_load_slot() != -1)
        return;
    release_modal_screens();
    day_over_handled_ = false;
    if (session_.quit_to_menu())
    {
        // FarmRoadScreen::on_enter answers the same quit flag by freeing this screen and closing
        // itself, so nothing here is touched after the pop.
        screen_system().pop_screen();
        return;
    }
    release_balloons();
    if (!session_.has_user())
        return;
    // This has to come before the check below: on day 2, for example, it marks the flower hint as
    // shown, and the balloon stays away.
    mark_tutorials_of_location();
    if (!session_.user()->tutorial_shown(game_first_flower))
        show_first_flower_balloon();
}

void GameScreen::on_leave()
{
    RidgeRectangleHolder::set_game_screen_shown(false);
    release_balloons();
}

void GameScreen::release_balloons()
{
    // The parent knows a balloon only by the bare pointer given to add_child, so the balloon is
    // taken out before it is freed.
    for (std::shared_ptr<lumo::Tooltip>* balloon : {&first_flower_balloon_, &well_balloon_})
        if (*balloon)
        {
            (*balloon)->remove_from_parent();
            balloon->reset();
        }
    // The well's balloon has to wait its full five seconds again after each entry or leave.
    well_balloon_delay_ = game_well_balloon_delay;
}

void GameScreen::mark_tutorials_of_location()
{
    User& user = *session_.user();
    // These hints belong to the first location only.
    if (game_->location() != "location_1")
        for (const char* hint : {"first_no_water", "first_no_room", "first_vegetation_dead"})
            user.mark_tutorial_shown(hint);
    // Marking a hint as shown is how it is switched off. The flower hint is left open only on the
    // first day and with hints enabled.
    if (game_->day() > 1 || !game_->hints().enabled())
        user.mark_tutorial_shown(game_first_flower);
}

void GameScreen::show_first_flower_balloon()
{
    // Takes the first ridge whose plant has no products yet. If there is none, no balloon comes,
    // and as nothing is marked here, the next entry tries again.
    for (const std::shared_ptr<Ridge>& ridge : farm_->ridges())
    {
        Vegetation* vegetation = ridge->vegetation();
        if (!vegetation || vegetation->has_products())
            continue;
        // A flower grows soon on the plant the balloon points at.
        vegetation->set_product_timer(4.0f);
        lumo::LumoPropertyHolder place("root/tutorial/first_flower", lumo::lang_property_manager_id);
        // Without an offset in the data the point is 80 pixels above the ridge's position: a ridge
        // at (300, 400) gives (300, 320).
        const math::Point2<int> at = ridge->position() + place.get_point("offset", {0, -80});
        first_flower_balloon_ = make_tutorial_balloon("root/tutorial/@first_flower", false, false);
        place_balloon(*first_flower_balloon_, at.x(), at.y(), 20);
        control().add_child(first_flower_balloon_.get());
        return;
    }
}

void GameScreen::update_well_balloon()
{
    const WellControl* well = farm_->well_control();
    if (!well)
        return;
    // Serves only as a key: it finds the inventory that holds water and the count in it.
    const Water sample;
    const InventoryManager* inventory = game_->inventory_for(&sample);
    const int held = inventory ? inventory->count(&sample) : 0;
    const int water = well->available_water();
    // The balloon is for a full well whose whole content still fits the storage. With 10 in a full
    // well and room for 25, holding 15 leaves 10 and passes, holding 18 leaves 7 and does not.
    if (water != well->capacity() || farm_->water_capacity() - held < water)
    {
        if (well_balloon_)
            well_balloon_->remove_from_parent();
        well_balloon_.reset();
        // Starting the delay over means the well must stay ready for five seconds without a break
        // before the balloon comes.
        well_balloon_delay_ = game_well_balloon_delay;
        return;
    }
    if (well_balloon_)
        return;
    if (well_balloon_delay_ > 0.0f)
    {
        well_balloon_delay_ -= step_seconds_;
        return;
    }
    lumo::LumoPropertyHolder place("root/tutorial/well_tt", lumo::lang_property_manager_id);
    const math::Point2<int> at =
        well->absolute_position() +
        math::Point2<int>(well->dimensions().width() / 2, well->dimensions().height() / 2) +
        place.get_point("offset", {0, -20});
    // The data may hang it below its point: a farm's beds may leave no room beside the well.
    well_balloon_ =
        make_tutorial_balloon("root/tutorial/@well_tt", false, place.get_bool("hang_below", false));
    place_balloon(*well_balloon_, at.x(), at.y(), 20);
    control().add_child(well_balloon_.get());
}

void GameScreen::on_escape()
{
    open_game_menu();
}

void GameScreen::open_game_menu()
{
    game_menu_screen_ = std::make_unique<GameMenuScreen>(session_);
    screen_system().push_modal_screen(game_menu_screen_.get());
}

void GameScreen::on_calculate()
{
    BasicScreen::on_calculate();
    // The panel is stepped even while the farm stands still. The step is a fixed length taken from
    // the app's calculation period, 20 ms giving 0.02, and not measured time.
    stat_panel_->update(step_seconds_);
    if (pause_screen_ || continue_day_screen_ || game_menu_screen_ || lumo::visual_holders_active() ||
        bugs_loading_active())
        return;
    update_pause();
    // The pause is looked at before this test, but a pause asked for under one of these screens
    // waits, since update_pause opens it only over the top screen.
    if (level_up_screen_ || medals_.screen() || !is_top_screen())
        return;
    if (stat_panel_->menu_requested())
    {
        // Cleared before the menu opens; left standing, the request would open it again as soon as
        // it closed.
        stat_panel_->clear_menu_request();
        open_game_menu();
        return;
    }
    // Evaluation stops at the first true, so a hint goes before a medal and a medal before a
    // level-up. What is passed over gets its turn in a later step.
    if (game_->hints().show_next(&session_, "farm_" + farm_->location_name()) || show_gained_medal() ||
        update_skill_points() || day_over_handled_)
        return;
    if (!farm_->is_day_over())
    {
        // The signs are brought up to date before the farm moves, so they show the stocks as the
        // previous step left them.
        update_no_water_sign();
        update_storage_full_sign();
        farm_->update(step_seconds_);
        update_well_balloon();
        return;
    }
    finish_day();
}

bool GameScreen::show_gained_medal()
{
    return is_top_screen() && medals_.present(*this);
}

// True only when a level-up screen was opened, which ends the caller's step. The queue of skill
// messages moves on only while no points wait.
bool GameScreen::update_skill_points()
{
    if (game_->skill_points() <= 0)
    {
        skill_ups_->update(*game_, step_seconds_);
        return false;
    }
    if (!game_->skills().can_raise_any())
    {
        // Nothing left to raise: the point goes unused.
        game_->spend_skill_points(1);
        return false;
    }
    level_up_screen_ = std::make_unique<LevelUpScreen>(session_, false);
    screen_system().push_modal_screen(level_up_screen_.get());
    return true;
}

void GameScreen::finish_day()
{
    skill_ups_->clear();
    // Listeners hear of the day's end while the inventories are still unpurged.
    game_->events().day_end();
    game_->purge_inventories();
    // Keeps on_calculate from ending the same day twice; on_enter clears it.
    day_over_handled_ = true;
    farm_->prepare_day();
    continue_day_screen_ = std::make_unique<ContinueDayScreen>(session_);
    screen_system().push_modal_screen(continue_day_screen_.get());
    if (const std::shared_ptr<SimpleTown> town = game_->current_town())
    {
        QuestManager& quests = town->quest_manager();
        // The notes are collected last, so they cover what the update, the answers and the
        // end-of-day actions did. The box they go to was made above, and without a current town it
        // gets none.
        quests.update_quests();
        quests.run_action_answers();
        quests.run_quest_actions("on_end_day");
        // The day's end box is the one thing on screen now: it tells what the day's end did.
        continue_day_screen_->tell_day_end_notes(quests.take_day_end_notes());
    }
}

void GameScreen::update_pause()
{
    App& app = *session_.app();
    if (!app.pause_requested())
    {
        pause_screen_.reset();
        return;
    }
    // At most one pause screen, and only over this one. The request is not cleared here, so it can
    // still be met in a later step.
    if (pause_screen_ || !is_top_screen())
        return;
    pause_screen_ = std::make_unique<PauseScreen>(app);
    screen_system().push_modal_screen(pause_screen_.get());
}

void GameScreen::update_no_water_sign()
{
    const Water sample;
    const InventoryManager* inventory = game_->inventory_for(&sample);
    // No inventory for water counts as having none, so the sign comes up in that case too.
    const bool has_water = inventory && inventory->count(&sample) > 0;
    if (no_water_sign_)
    {
        if (!has_water)
        {
            no_water_sign_->update_blink(step_seconds_);
            return;
        }
        // The listener was built on the sign, so it leaves the event list and is freed before the
        // sign. The next time the water runs out, both are made anew.
        game_->events().remove_listener(no_water_listener_.get());
        no_water_listener_.reset();
        no_water_sign_.reset();
        return;
    }
    if (has_water)
        return;
    no_water_sign_ = std::make_unique<StorageFullSignControl>(farm_->location_name(), "no_water_sign");
    control().add_child(no_water_sign_.get());
    // Sign first, then listener, because the listener takes the sign. The event list gets a bare
    // pointer, and no_water_listener_ keeps the object alive.
    no_water_listener_ = std::make_shared<NoWaterListener>(*no_water_sign_);
    game_->events().add_listener(no_water_listener_.get());
}

void GameScreen::update_storage_full_sign()
{
    InventoryGroup* products = farm_->inventory()->group("product");
    // Without a product group the fullness is unknown, and a sign already up stays as it is.
    if (!products)
        return;
    // With a capacity of 40, the fortieth product brings the sign up and dropping to 39 takes it
    // down.
    const bool full = products->total_count() == farm_->product_capacity();
    if (storage_full_sign_)
    {
        if (full)
        {
            storage_full_sign_->update_blink(step_seconds_);
            return;
        }
        game_->events().remove_listener(no_room_listener_.get());
        no_room_listener_.reset();
        storage_full_sign_.reset();
        return;
    }
    if (!full)
        return;
    storage_full_sign_ =
        std::make_unique<StorageFullSignControl>(farm_->location_name(), "storage_full_sign");
    control().add_child(storage_full_sign_.get());
    no_room_listener_ = std::make_shared<NoRoomListener>(*storage_full_sign_);
    game_->events().add_listener(no_room_listener_.get());
}

// ---- the developer's debug save ----

std::string GameScreen::debug_save_path()
{
    return user_data_file("dbg_game.sav");
}

std::string GameScreen::debug_screenshot_path()
{
    return user_data_file("save_screen.jpg");
}

// Writes the save first and the picture second, and gives true only when both are on disk. A
// failure with the picture leaves the finished save in place.
bool GameScreen::send_debug_save(Game& game, lumo::BasicScreen& screen)
{
    if (!cheats_enabled())
        return false;
    // Nothing leaves the machine: the two files stay in the user's data folder for the developer.
    io::OFStream out(debug_save_path());
    Game::write(out, game);
    // Closed before the check, so that ok() is asked only once writing has ended.
    out.close();
    if (!out.ok())
    {
        default_warning_log.line_named("field") << "cannot write the debug save " << debug_save_path();
        return false;
    }
    const std::unique_ptr<Zest::MemoryImage> picture = lumo::create_screen_image(screen);
    // An empty picture would leave nothing to encode, so it counts as a failure, though without a
    // warning.
    if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0)
        return false;
    ImageLib::Image copy(picture->GetWidth(), picture->GetHeight());
    const uint32_t* bits = picture->GetBits();
    // Both images hold one 32-bit value per pixel, row after row, so a single copy does: 800 x 600
    // is 480000 values. The cast comes before the multiplication, which is therefore done in
    // size_t and not in int.
    std::copy(bits, bits + static_cast<std::size_t>(picture->GetWidth()) * picture->GetHeight(),
              copy.GetBits());
    if (!ImageLib::SaveJPEG(debug_screenshot_path(), copy, debug_screenshot_quality))
    {
        default_warning_log.line_named("field")
            << "cannot write the debug screenshot " << debug_screenshot_path();
        return false;
    }
    return true;
}

} // namespace tavok::sunvale
