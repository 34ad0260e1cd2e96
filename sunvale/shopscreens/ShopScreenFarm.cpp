/*
 * Runs the farm shop between two days: it refreshes the shop, shows medals, hints and the
 * start-day balloon, and decides whether the day may start. Opening first loads the farm, so bad
 * data is reported before a screen exists. Each calculation step handles one matter at a time and
 * stops early while another screen is on top. Pressing start-day checks for a first planting, then
 * for warnings; a yes/no answer is only stored by the message screen's callback and is acted on
 * when this screen is entered again.
 */
#include "sunvale/shopscreens/ShopScreenFarm.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/statics/StaticText.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/bouquetscreen/BouquetsScreenOpener.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmDataError.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/farmscreens/WhetherTimeControl.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/hints/HintBalloon.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/plants/RidgeRectangleHolder.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/UserSettings.h"
#include "sunvale/shell/App.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shopscreens/SellProductsControl.h"
#include "sunvale/towns/QuestManager.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/log/LogChannel.h"
#include "zest/graphics/Color.h"

#include <stdexcept>
#include <utility>

namespace tavok::sunvale
{
namespace
{
const std::string farm_shop_path = "root/shop_screen_farm";
constexpr int farm_shop_f1_key = 112;
// The ready balloon comes only while day() is below this number, so days 1 and 2 can show it and
// day 3 cannot.
constexpr int farm_shop_balloon_days = 3;
const char* const start_day_ready_text = "root/tutorial/@start_day_baloon";
const char* const start_day_refused_text = "root/tutorial/@start_day_no_seed";
const char* const first_vegetation_mark = "first_vegetation";

// Throws when there is no game or no current farm, so callers may use current_farm() on the result
// without a check of their own.
Game& farm_shop_game(GameSession& session)
{
    Game* game = session.game();
    if (!game || !game->current_farm())
        throw std::logic_error("The farm shop opened without a running game on a farm");
    return *game;
}

// The name is appended to the screen's path: "to_town" gives "root/shop_screen_farm/to_town".
std::unique_ptr<lumo::StringButton> farm_shop_button(lumo::Control* parent, const char* name,
                                                     const char* label)
{
    auto button = std::make_unique<lumo::StringButton>(parent, farm_shop_path + "/" + name,
                                                       "root/button_styles/normal", nullptr);
    button->set_text_path(label);
    return button;
}
} // namespace

lumo::EventAcceptance ShopScreenFarm::InputHandler::accepts_event(const lumo::events::Event* event)
{
    const bool wanted =
        dynamic_cast<const lumo::CursorEvent*>(event) || dynamic_cast<const lumo::KeyPressEvent*>(event);
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

lumo::EventProcessing ShopScreenFarm::InputHandler::process_event(const lumo::events::Event* event)
{
    // A press puts the full wait back, so the balloon comes only after a stretch without presses.
    if (dynamic_cast<const lumo::SelectPressEvent*>(event))
        screen_.balloon_countdown_ = screen_.balloon_period_;
    const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event);
    // The key works only while windowIsWindowed is set and the session has a game; otherwise it is
    // ignored here.
    if (key && key->key_code() == farm_shop_f1_key && screen_.session_.app()->windowIsWindowed)
        if (Game* game = screen_.session_.game())
            GameScreen::send_debug_save(*game, screen_);
    // The controls below still see every event.
    return {};
}

// Only reads the farm and its inventories, so it can be called without starting anything. Without
// a game, low_water stays false.
ShopScreenFarm::Warnings ShopScreenFarm::farm_warnings(Farm& farm)
{
    Warnings warnings;
    const int growing = farm.vegetation_count();
    if (Game* game = farm.game())
    {
        // A throwaway item, used only to find the right inventory and count its kind.
        const Water water;
        const int owned = game->inventory_for(&water)->count(&water);
        // Warns only when the player could do something about it. With 12 growing, 8 owned and a
        // capacity of 20 it is set; with 30 growing and 20 owned it is not, because no more water
        // fits.
        warnings.low_water =
            farm.buy_water_enabled() && !farm.has_well() && owned < growing && owned < farm.water_capacity();
    }
    const InventoryGroup* products = farm.inventory()->group("product");
    const int stored = products ? products->total_count() : 0;
    // Room for two products per growing plant is wanted. With a capacity of 50, 40 stored and 6
    // growing, the 10 free places are fewer than 12, so it is set. An empty store does not set it.
    warnings.low_storage_capacity = stored >= 1 && farm.product_capacity() - stored < 2 * growing;
    warnings.full_storage = stored == farm.product_capacity();
    return warnings;
}

// Full storage takes the place of the other texts, and low water comes before low capacity. With a
// full store and nothing growing, 0 < 0 is false, so low_storage_capacity stays unset and, unless
// water is low, no question is asked.
const char* ShopScreenFarm::warning_text(const Warnings& warnings)
{
    if (!warnings.low_water && !warnings.low_storage_capacity)
        return nullptr;
    if (warnings.full_storage)
        return "root/farm_warning/@full_storage";
    return warnings.low_water ? "root/farm_warning/@low_water" : "root/farm_warning/@low_storage_capacity";
}

namespace
{

// The bouquets screen sells single products through the farm shop's paged sell control.
class FarmShopSellPanel final : public BouquetsSellPanel
{
public:
    // The control reports plain inventory items while the bouquets screen expects products, so the
    // callback casts on the way. An item that is not a Product arrives as a null pointer. An empty
    // callback is skipped.
    FarmShopSellPanel(Game* game, Sold sold)
        : control_(game,
                   [sold = std::move(sold)](const std::shared_ptr<InventoryItem>& item)
                   {
                       if (sold)
                           sold(std::dynamic_pointer_cast<Product>(item));
                   })
    {
    }

    lumo::Control& control() override { return control_; }
    void refresh() override { control_.refresh(); }
    void next_page() override { control_.next_page(); }
    void prev_page() override { control_.prev_page(); }
    bool has_next_page() const override { return control_.has_next_page(); }
    bool has_prev_page() const override { return control_.has_prev_page(); }

private:
    SellProductsControl control_;
};

} // namespace

// farm_shop_game throws in the initializer list, before the shop control is built, when there is
// no game on a farm. The lambdas given to the panels keep a reference to the session, which must
// therefore outlive this screen. The calculation period is divided by 1000 to get seconds: 20
// becomes 0.02.
ShopScreenFarm::ShopScreenFarm(GameSession& session, std::function<void()> on_start_day)
    : BasicScreen(session.app()->screen_system(), farm_shop_path), session_(session),
      shop_control_(std::make_unique<ShopControl>(&farm_shop_game(session))),
      step_seconds_(static_cast<float>(session.app()->calculation_period()) / 1000.0f), medals_(session),
      on_start_day_(std::move(on_start_day)), input_handler_(std::make_shared<InputHandler>(*this))
{
    Game& game = farm_shop_game(session);
    control().add_child(shop_control_.get());
    const math::Dimensions2<int> area = control().dimensions();
    const math::Dimensions2<int> size = shop_control_->dimensions();
    // Centres the shop when the screen has a size: an 800 by 600 shop on 1024 by 768 goes to (112,
    // 84). With a zero width or height the position is left as it was.
    if (area.width() > 0 && area.height() > 0)
        shop_control_->set_position({(area.width() - size.width()) / 2, (area.height() - size.height()) / 2});
    stat_panel_ = std::make_unique<ItemStatControl>(shop_control_.get(), &game);
    stat_panel_->set_level_up_factory([&session] { return std::make_shared<LevelUpScreen>(session, true); });
    shop_control_->set_cursor_handler([&session](int kind)
                                      { session.app()->cursor_manager().set_cursor(kind); });
    weather_dial_ =
        std::make_unique<WhetherTimeControl>(shop_control_.get(), "root/game_screen/whether_time_ctrl");
    weather_dial_->set_small(true);
    to_town_button_ = farm_shop_button(&control(), "to_town", "root/button/to_town_from_shop/@label");
    start_day_button_ = farm_shop_button(&control(), "start_day", "root/button/start_new_day/@label");
    control().add_child(input_handler_.get());
    to_town_button_->set_on_click([this] { close_to_town(); });
    start_day_button_->set_on_click([this] { press_start_day(); });
    shop_control_->set_bouquets_opener(make_bouquets_opener(
        session_,
        [](Game* game, BouquetsSellPanel::Sold sold) -> std::unique_ptr<BouquetsSellPanel>
        { return std::make_unique<FarmShopSellPanel>(game, std::move(sold)); }));
    shop_control_->fill();
    weather_dial_->set_weather(game.current_farm()->whether_kind());
}

// Returns null after bad farm data, so the caller must check before pushing the screen. Without a
// game the load is skipped and the constructor throws instead.
std::unique_ptr<ShopScreenFarm> ShopScreenFarm::open(GameSession& session, std::function<void()> on_start_day)
{
    if (Game* game = session.game())
    {
        try
        {
            // Called for its effect alone: data errors surface here, where they can be shown, and
            // not in the middle of the constructor. Only FarmDataError is handled; other
            // exceptions pass through.
            game->farm(game->location());
        }
        catch (const FarmDataError& error)
        {
            platform::MessageBoxRequest request;
            request.text = error.what();
            request.caption = "Farm";
            request.icon = platform::MessageIcon::warning;
            platform::message_box().show(request);
            default_error_log.line() << error.what();
            return nullptr;
        }
    }
    return std::make_unique<ShopScreenFarm>(session, std::move(on_start_day));
}

// The shown flag is static and outlives this object, so it is cleared here too, in case the screen
// goes without on_leave.
ShopScreenFarm::~ShopScreenFarm()
{
    RidgeRectangleHolder::set_shop_screen_shown(false);
    drop_start_day_balloon();
}

void ShopScreenFarm::close_to_town()
{
    // Set before the pop, so the flag is already true when the screen below looks at it.
    closed_to_town_ = true;
    screen_system().pop_screen();
}

void ShopScreenFarm::on_escape()
{
    close_to_town();
}

// Also runs when a screen pushed from here closes, so it first works out why it was entered. A
// pending load or a quit to the menu ends it early; then comes the answer to the day-start
// question; otherwise a refresh is asked for.
void ShopScreenFarm::on_enter()
{
    BasicScreen::on_enter();
    RidgeRectangleHolder::set_shop_screen_shown(true);
    // Here -1 means that no load is waiting. With a load pending, the pushed screens and flags are
    // left untouched.
    if (session_.pending_load_slot() != -1)
        return;
    game_menu_screen_.reset();
    medals_.release();
    if (session_.quit_to_menu())
    {
        screen_system().pop_screen();
        return;
    }
    // A remaining message screen means the player has just answered. Yes starts the day, with the
    // answer cleared first so it counts once; no falls through to the normal refresh.
    if (warning_screen_)
    {
        warning_screen_.reset();
        if (warning_answer_yes_)
        {
            warning_answer_yes_ = false;
            start_day();
            return;
        }
    }
    // Only noted here: on_calculate refills the shop once no medal, menu or other screen comes
    // first.
    refresh_pending_ = true;
}

void ShopScreenFarm::on_leave()
{
    BasicScreen::on_leave();
    RidgeRectangleHolder::set_shop_screen_shown(false);
    drop_start_day_balloon();
}

// The shop and the statistics panel are updated even under another screen; everything after the
// top-screen check waits. The order sets the priority: medals, then the menu, then hints, refresh
// and balloon.
void ShopScreenFarm::on_calculate()
{
    BasicScreen::on_calculate();
    shop_control_->update(step_seconds_);
    stat_panel_->update(step_seconds_);
    if (medals_.screen() || screen_system().top_screen() != this)
        return;
    // One thing at a time: the shop's hint balloons wait under the medal.
    if (medals_.present(*this, shop_control_->hint_balloons()))
        return;
    if (stat_panel_->menu_requested())
    {
        // Cleared before the menu is pushed, or the same request would open another menu after
        // this one closes.
        stat_panel_->clear_menu_request();
        game_menu_screen_ = std::make_shared<GameMenuScreen>(session_);
        screen_system().push_modal_screen(game_menu_screen_.get());
        return;
    }
    Game& game = farm_shop_game(session_);
    // One offer explained a visit: the player acts on it before the next comes.
    if (!hint_shown_)
        hint_shown_ = game.hints().show_next(&session_, "shop_" + game.location());
    // One refill serves however many entries asked for it since the last step.
    if (refresh_pending_)
    {
        refresh_pending_ = false;
        shop_control_->fill();
        weather_dial_->set_weather(game.current_farm()->whether_kind());
    }
    // The refusal has said its piece once the seed is in.
    if (start_day_refused_ && game.has_mark(first_vegetation_mark))
        drop_start_day_balloon();
    // One balloon at a time: the selling hint waits for its answer before this one comes.
    if (!start_day_balloon_ && game.has_mark(first_vegetation_mark) &&
        !shop_control_->sell_products_balloon())
    {
        // Counts only while no start-day balloon is up and a first planting is marked. From 10
        // seconds, steps of 0.02 take about 500 calculations.
        balloon_countdown_ -= step_seconds_;
        if (balloon_countdown_ <= 0.0f && game.day() < farm_shop_balloon_days)
        {
            balloon_countdown_ = balloon_period_;
            show_start_day_balloon(start_day_ready_text);
        }
    }
}

// Replaces any balloon already up. Dropping the old one also clears start_day_refused_, so a
// caller that shows the refusal must set that flag afterwards.
void ShopScreenFarm::show_start_day_balloon(const char* text_path)
{
    drop_start_day_balloon();
    start_day_balloon_ = std::make_shared<HintBalloon>(text_path, "root/tutorial/baloon");
    lumo::LumoPropertyHolder place(farm_shop_path + "/show_start_tt", lumo::lang_property_manager_id);
    auto text = std::make_shared<lumo::StaticText>();
    lumo::Skin* skin = lumo::skin();
    text->set_text(skin->text(text_path));
    text->set_font(skin->font_or_null(place.get_value("font", std::string())));
    text->set_color(place.get_color("color", Zest::Color(0, 0, 0, 255)));
    text->set_dimensions({800, 0});
    // Fitting comes after the text, font and width of 800 are set, since the result depends on
    // them.
    text->fit_to_text();
    start_day_balloon_->flip_vertical();
    start_day_balloon_->set_content(text);
    start_day_balloon_->set_position(place.get_point("position", {0, 0}));
    control().add_child(start_day_balloon_.get());
}

// Detaches the balloon before releasing it, because the parent was given a raw pointer. Does no
// harm when no balloon is up, apart from clearing the refused flag.
void ShopScreenFarm::drop_start_day_balloon()
{
    if (start_day_balloon_)
        start_day_balloon_->remove_from_parent();
    start_day_balloon_.reset();
    start_day_refused_ = false;
}

// Three outcomes: without a first planting the press is refused with a balloon; with warnings
// switched off or none to give, the day starts at once; otherwise a yes/no question is pushed and
// the day waits for on_enter.
void ShopScreenFarm::press_start_day()
{
    shop_control_->start_first_vegetation_blink();
    if (!shop_control_->has_first_vegetation())
    {
        // Said at the button the player pressed, not only by the bed's balloon.
        show_start_day_balloon(start_day_refused_text);
        // Must follow the call above, which resets it. While it is set, on_calculate takes the
        // balloon away as soon as the first planting is marked.
        start_day_refused_ = true;
        return;
    }
    drop_start_day_balloon();
    const char* question = warning_text(farm_warnings(*farm_shop_game(session_).current_farm()));
    if (!get_game_warnings() || !question)
    {
        start_day();
        return;
    }
    // Reset before asking, so an earlier yes cannot stand in for an answer the player has not
    // given.
    warning_answer_yes_ = false;
    warning_screen_ = std::make_shared<MessageScreen>(
        *session_.app(), MessageScreen::yes_no_set, question,
        [this](MessageScreen::ButtonType pressed) { warning_answer_yes_ = pressed == MessageScreen::yes; });
    screen_system().push_modal_screen(warning_screen_.get());
}

void ShopScreenFarm::start_day()
{
    // With no callback nothing happens at all: no quest actions run and the screen stays.
    if (!on_start_day_)
        return;
    // Once per day start: a "no" to the warning does not run them again at the next press.
    if (const std::shared_ptr<SimpleTown> town = farm_shop_game(session_).current_town())
        town->quest_manager().run_quest_actions("befor_start_day");
    // The screen leaves the stack before the callback runs, so whatever the callback pushes does
    // not land on top of the shop. The callback is a member, so the owner must keep this object
    // alive through the pop.
    screen_system().pop_screen();
    on_start_day_();
}

} // namespace tavok::sunvale
