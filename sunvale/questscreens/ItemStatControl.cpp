/*
 * Draws the statistics panel and keeps its figures in step with the game. Water and product counts
 * arrive through inventory listeners, while money, day and experience are polled at each draw;
 * counter texts go through set_counter, which starts a particle effect when a shown figure
 * changes. Clicks open the quest and level-up screens or request the menu, and key presses switch
 * the capacity display or run the cheats. The panel must unhook its listeners before it dies, and
 * it keeps the screens it pushes alive.
 */
#include "sunvale/questscreens/ItemStatControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/KeyboardEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/particles/StaticParticles.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/StringSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/controls/ProgressAnimSpot.h"
#include "sunvale/farm/EffectsObject.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/ImageSpotProp.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/profiles/User.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/questscreens/QuestScreen.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/NumberFormat.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tavok::sunvale
{
namespace
{
const std::string stat_path = "root/game_screen/item_stat";
const std::string crystals_location = "location_5";
// In seconds, the unit in which update() counts down.
constexpr float quest_blink_period = 0.2f;

// Of these keys, key_capacity works at any time; the others need cheats_enabled().
enum StatKey : int
{
    key_capacity = 67,     // C
    key_experience = 69,   // E
    key_money = 77,        // M
    key_reset_quests = 82, // R
    key_zero_money = 90,   // Z
};

// The constructor cannot build the panel without a skin, so a missing one throws here, whereas the
// code that runs later tests for null and carries on.
lumo::Skin& stat_skin()
{
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw_runtime_error(SourceLocation::here(), "Statistics panel: no skin has been created");
    return *skin;
}

std::unique_ptr<lumo::TextSpotProp> stat_text(lumo::Control* owner, const std::string& name)
{
    auto text = std::make_unique<lumo::TextSpotProp>(owner, stat_path + "/" + name, "",
                                                     lumo::lang_property_manager_id);
    text->spot().set_block_alignment(1);
    return text;
}

std::shared_ptr<lumo::ImageSpot> hidden_icon(lumo::Skin& skin, const std::string& id)
{
    auto spot = std::make_shared<lumo::ImageSpot>();
    spot->set_image(skin.image(id));
    // The size comes from the image, so the image has to be set first.
    spot->set_dimensions(spot->image_size());
    spot->hide();
    return spot;
}

} // namespace

ItemStatControl::StatViewButton::StatViewButton(lumo::Control* parent)
    : Control(parent, ""),
      holder_(std::make_unique<lumo::PropertyControlHolder>(this, stat_path + "/view_button", false))
{
    set_hand_cursor();
}

ItemStatControl::StatViewButton::~StatViewButton() = default;

lumo::EventAcceptance ItemStatControl::StatViewButton::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::SelectPressEvent*>(event) != nullptr)};
}

lumo::EventProcessing ItemStatControl::StatViewButton::process_event(const lumo::events::Event* event)
{
    const auto* press = dynamic_cast<const lumo::SelectPressEvent*>(event);
    // A press outside the button gets the default result instead of yes(), although accepts_event
    // takes presses at any position.
    if (!press || !hit_test(press->position()))
        return {};
    if (on_click_)
    {
        // The copy keeps the function alive during the call even if the callback replaces
        // on_click_ or destroys this button; no member is touched afterwards.
        const std::function<void()> callback = on_click_;
        callback();
    }
    return lumo::EventProcessing::yes();
}

ItemStatControl::ItemStatControl(lumo::Control* parent, Game* game) : Control(parent, stat_path), game_(game)
{
    lumo::Skin& skin = stat_skin();
    // The item is only a sample to look up the inventory by and is gone after this statement.
    // Either inventory pointer may be null, which the code below and the destructor test for.
    water_inventory_ = game->inventory_for(std::make_shared<Water>().get());
    product_inventory_ = game->inventory_for(std::make_shared<Product>().get());
    background_ = skin.image("root/stat_back");

    day_count_ = stat_text(this, "day_count");
    money_title_ = stat_text(this, "money_title");
    storage_title_ = stat_text(this, "storage_title");
    water_title_ = stat_text(this, "water_title");
    day_title_ = stat_text(this, "day_title");
    girl_ = std::make_unique<ImageSpotProp>(this, stat_path + "/girl", "common");
    girl_with_helper_ = std::make_unique<ImageSpotProp>(this, stat_path + "/girl_with_helper", "common");
    water_count_ = std::make_shared<lumo::StringSpot>();
    product_count_ = std::make_shared<lumo::StringSpot>();
    money_count_ = std::make_shared<lumo::StringSpot>();
    const std::pair<lumo::StringSpot*, const char*> counters[] = {{water_count_.get(), "/water_count"},
                                                                  {product_count_.get(), "/product_count"},
                                                                  {money_count_.get(), "/money_count"}};
    for (const auto& [counter, name] : counters)
    {
        // The holders are kept in a member so that they outlive the constructor and the counters
        // go on following their properties.
        counter_holders_.push_back(std::make_unique<lumo::PropertySpotHolder>(
            *counter, this, stat_path + name, true, lumo::lang_property_manager_id));
        bind_counter(*counter, *counter_holders_.back());
    }
    particles_ = std::make_unique<lumo::StaticParticles>();
    menu_button_ = std::make_unique<lumo::StringButton>(this, stat_path + "/menu",
                                                        "root/button_styles/menu_small", nullptr);
    quest_button_ = std::make_unique<lumo::StringButton>(this, stat_path + "/quest_button",
                                                         "root/button_styles/quest_small", nullptr);
    experience_ = std::make_unique<ProgressAnimSpot>(this, "experience_progress");
    experience_holder_ = std::make_unique<lumo::PropertySpotHolder>(
        *experience_, this, stat_path + "/experience", false, lumo::lang_property_manager_id);
    view_button_ = std::make_shared<StatViewButton>(this);

    // This one location counts crystals: it swaps the background loaded above and picks another
    // title for the money counter.
    const bool crystals = game->location() == crystals_location;
    if (crystals)
        background_ = skin.image("root/stat_back_loc5");
    // The label is one of two letters, "q" at rest and "w" in the other blink phase; update()
    // compares against exactly these.
    quest_button_->set_text(L"q");
    quest_button_->set_on_click([this] { open_quests(); });
    menu_button_->set_on_click([this] { request_menu(); });
    menu_button_->set_text(skin.text("root/button/game_menu/@label"));
    money_title_->spot().set_text(
        skin.text(crystals ? "root/stats/@crystals_title" : "root/stats/@money_title"));
    storage_title_->spot().set_text(skin.text("root/stats/@storage_title"));
    water_title_->spot().set_text(skin.text("root/stats/@water_title"));
    day_title_->spot().set_text(skin.text("root/stats/@day_title"));
    water_icon_ = hidden_icon(skin, "root/shop_items/water");
    product_icon_ = hidden_icon(skin, "root/shop_items/p_romashka_1");

    // The lambdas capture this, so the returned ids are stored for the destructor to remove the
    // listeners by. Adding a listener does not replace the first fill further down.
    if (water_inventory_)
        water_listener_ = water_inventory_->add_listener([this](const InventoryManager& inventory)
                                                         { update_water(inventory); });
    if (product_inventory_)
        product_listener_ = product_inventory_->add_listener([this](const InventoryManager& inventory)
                                                             { update_products(inventory); });
    level_position_ = skin.position(stat_path + "/exp");
    level_size_ = skin.dimensions(stat_path + "/exp");
    view_button_->set_on_click([this] { open_level_up(); });
    experience_->set_progress_image(
        ResourceManager::instance()->get_image("common", "data/game/level_up/exp_progress"));

    // Without a farm there is nothing stored: the counters start at 0.
    if (water_inventory_)
        update_water(*water_inventory_);
    else
        show_water(0);
    if (product_inventory_)
        update_products(*product_inventory_);
    else
        show_products(0);
    update_money();
    update_day();

    particles_->set_dimensions({200, 600});
    particles_->set_position({0, 0});
    particles_->set_self_timed(true);
    add_child(particles_.get());
}

// The listeners go first, so that no inventory change can call into a panel that is partly taken
// down.
ItemStatControl::~ItemStatControl()
{
    if (water_inventory_)
        water_inventory_->remove_listener(water_listener_);
    if (product_inventory_)
        product_inventory_->remove_listener(product_listener_);
    quest_screen_.reset();
    level_up_screen_.reset();
    view_button_.reset();
}

// Ties the counter's font, colour and angle to its properties. The updaters hold a bare pointer to
// the counter, so the counter must live for as long as the holder can call them.
void ItemStatControl::bind_counter(lumo::StringSpot& counter, lumo::PropertySpotHolder& holder)
{
    using properties::make_property_updater;
    lumo::StringSpot* spot = &counter;
    holder.get_value("font", "root/button/shop/font",
                     make_property_updater<const std::string&>(
                         [spot](const std::string& id)
                         {
                             // The skin is looked up at each call instead of being captured; while
                             // there is none, the counter keeps the font it had.
                             if (const lumo::Skin* skin = lumo::skin())
                                 spot->set_font(skin->font_or_null(id));
                         }));
    holder.get_color("color", Zest::Color(0, 0, 0, 255),
                     make_property_updater<const Zest::Color&>([spot](const Zest::Color& color)
                                                               { spot->set_color(color); }));
    holder.get_float("angle", 0.0f,
                     make_property_updater<float>([spot](float angle) { spot->set_angle(angle); }));
    counter.set_centered();
}

// Common path for the water, product and money counters. Equal text returns early, so a repeated
// notice with the same figure starts neither an effect nor a redraw.
void ItemStatControl::set_counter(lumo::StringSpot& counter, const std::wstring& text,
                                  const std::string& effect)
{
    if (counter.text() == text)
        return;
    // Must be read before set_text, after which the old text is lost.
    const bool first = counter.text().empty();
    counter.set_text(text);
    counter.set_dimensions(counter.text_size());
    // The first fill shows no effect.
    if (!first)
        particles_->add_emitter(effect, counter.position());
    mark_dirty();
}

void ItemStatControl::update_water(const InventoryManager& inventory)
{
    const auto sample = std::make_shared<Water>();
    show_water(inventory.count(sample.get()));
}

// With the capacity display on, 7 units and room for 20 give "7/20", and "7/0" without a farm.
// Since set_counter compares whole texts, switching the display from "7" to "7/20" also plays the
// effect.
void ItemStatControl::show_water(int count)
{
    std::wstring text = std::to_wstring(count);
    if (lumo::show_capacity() != 0)
    {
        const std::shared_ptr<Farm> farm = game_->current_farm();
        text += L"/" + std::to_wstring(farm ? farm->water_capacity() : 0);
    }
    set_counter(*water_count_, text, "root/particles/water-changes");
}

void ItemStatControl::update_products(const InventoryManager& inventory)
{
    // The count is the total of the whole "product" group, not of a single kind as with water.
    const auto found = inventory.groups().find("product");
    // A farm without products has no group yet: none stored.
    show_products(found == inventory.groups().end() ? 0 : found->second.total_count());
}

void ItemStatControl::show_products(int count)
{
    std::wstring text = std::to_wstring(count);
    // The capacity is read only when the text is built, so a new capacity appears with the next
    // inventory notice or refresh_storages() call, not with the next draw.
    if (lumo::show_capacity() != 0)
    {
        const std::shared_ptr<Farm> farm = game_->current_farm();
        text += L"/" + std::to_wstring(farm ? farm->product_capacity() : 0);
    }
    set_counter(*product_count_, text, "root/particles/products-changes");
}

// Runs at every draw, so the cached amount spares the formatting and the skin lookup while the
// money stands still. Without a skin the delimiter is empty.
void ItemStatControl::update_money()
{
    const int money = game_->money();
    if (money == cached_money_)
        return;
    cached_money_ = money;
    const lumo::Skin* skin = lumo::skin();
    set_counter(*money_count_,
                format_number(money, skin ? skin->text("root/delimiter/@text") : std::wstring()),
                "root/particles/money-changes");
}

void ItemStatControl::update_day()
{
    // The panel shows no day below 1: day 0 appears as "1".
    const int day = std::max(game_->day(), 1);
    if (day == cached_day_)
        return;
    cached_day_ = day;
    lumo::TextSpot& spot = day_count_->spot();
    const std::wstring text = std::to_wstring(day);
    if (spot.text() == text)
        return;
    spot.set_text(text);
    spot.set_dimensions({80, 30});
    mark_dirty();
}

// Blinks the quest button while the log has news. Once the flag is cleared, a label caught at "w"
// goes back to "q", so the button never rests in the wrong phase.
void ItemStatControl::update(float seconds)
{
    // This is a reference, so the label may change with set_text; each branch therefore reads it
    // before setting the new text and not after.
    const std::wstring& label = quest_button_->text();
    if (game_->quests_info().is_changed())
    {
        // After a swap the countdown restarts at 0.2, so updates of 0.1 seconds swap the label at
        // every second call. One long update of a second swaps it once, not five times.
        quest_blink_ -= seconds;
        if (quest_blink_ <= 0)
        {
            quest_button_->set_text(label == L"q" ? L"w" : L"q");
            quest_blink_ = quest_blink_period;
        }
    }
    else if (label == L"w")
        quest_button_->set_text(L"q");
}

const std::wstring& ItemStatControl::day_shown() const
{
    return day_count_->spot().text();
}

const std::wstring& ItemStatControl::quest_label() const
{
    return quest_button_->text();
}

lumo::TextSpot& ItemStatControl::money_title()
{
    return money_title_->spot();
}

// This is the place of the money counter; the water and product counters have their own.
math::Point2<int> ItemStatControl::counter_position() const
{
    return money_count_->position();
}

// The point is the middle of the girl image, not of a counter, and it is taken from girl_ even
// while the helper's image is drawn. An image at x 10 with width 61 gives 10 + 30 = 40. The
// returned reference is to a member that the next call overwrites.
const math::Point2<int>& ItemStatControl::counter_centre()
{
    const lumo::ImageSpot& girl = *girl_->spot();
    centre_ = {girl.position().x() + girl.dimensions().width() / 2,
               girl.position().y() + girl.dimensions().height() / 2};
    return centre_;
}

void ItemStatControl::open_quests()
{
    GameSession* session = game_->session();
    if (!session || !session->app())
        return;
    if (const std::shared_ptr<User>& user = session->user())
        user->mark_tutorial_shown("quest_button_tt");
    // The screen system receives a bare pointer, so this member has to hold the screen while it is
    // shown. Opening again drops the panel's hold on the previous one.
    quest_screen_ = std::make_shared<QuestScreen>(*session->app(), game_);
    session->app()->screen_system().push_modal_screen(quest_screen_.get());
}

// Does nothing without a session, an app or a factory, and a factory that returns null opens no
// screen.
void ItemStatControl::open_level_up()
{
    GameSession* session = game_->session();
    if (!session || !session->app() || !level_up_factory_)
        return;
    level_up_screen_ = level_up_factory_();
    if (level_up_screen_)
        session->app()->screen_system().push_modal_screen(level_up_screen_.get());
}

// Share of the way from this level's threshold to the next one's. With thresholds 100 and 300, 150
// points give 50 / 200 = 0.25; fewer than 100 give 0 and more than 300 give 1.
float experience_fraction(const ExpLevels& levels, int level, int experience)
{
    const int t0 = levels.threshold_for(level);
    const int t1 = levels.threshold_for(level + 1);
    // Equal thresholds would divide by zero, so the bar is either full or empty here.
    if (t1 == t0)
        return experience >= t1 ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(experience - t0) / static_cast<float>(t1 - t0), 0.0f, 1.0f);
}

void ItemStatControl::draw_experience(Zest::Graphics* graphics)
{
    const int level = game_->level();
    // The progress is set anew at each draw, so experience gained by any route shows without a
    // notice to the panel.
    experience_->set_progress(experience_fraction(game_->exp_levels(), level, game_->experience()));
    experience_->draw(graphics);
    const lumo::Skin* skin = lumo::skin();
    Zest::Font* font = skin ? skin->font_or_null("root/font/stat_control_2") : nullptr;
    // The bar is already drawn at this point; without the font just the level number is left out.
    if (!font)
        return;
    // Levels count from 0 in the game and from 1 on the panel, so level 0 reads "1".
    const std::wstring text = std::to_wstring(level + 1);
    // Centres the number in the level box, then shifts it 44 to the left: a box at x 100 with
    // width 60 and a text 10 wide give 100 + 30 - 5 - 44 = 81.
    const int x = level_position_.x() + level_size_.width() / 2 - font->StringWidth(text) / 2 - 44;
    font->DrawString(graphics, x, level_position_.y() + 18, text, Zest::Color(255, 255, 255, 255),
                     graphics->GetClipRect());
}

// Needed after switching the capacity display, because no stock has changed and so no listener
// would rebuild the texts. Without a farm the counters keep the text they have.
void ItemStatControl::refresh_storages()
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    if (!farm)
        return;
    update_water(*farm->inventory());
    update_products(*farm->inventory());
}

// Puts the town's quests back: it clears the active group, makes every active holder's steps
// active again, forgets the holders and then lets the manager work out the state anew.
void ItemStatControl::reset_town_quests()
{
    const std::shared_ptr<SimpleTown> town = game_->current_town();
    if (!town)
        return;
    QuestManager& manager = town->quest_manager();
    town->quests().set_active_group("");
    // A copy, because forget_holder may change the manager's own set while the loop is running.
    const std::set<std::string> holders = manager.active_holders();
    for (const std::string& holder : holders)
    {
        QuestManager::SubQuestSet sub_quests;
        // The steps have to be fetched before forget_holder, which takes them away with the
        // holder.
        if (manager.sub_quests_of(holder, sub_quests))
            for (lumo::quests::SubQuest* sub_quest : sub_quests)
                sub_quest->set_active(true);
        // The holder's steps go with it, so the two lists agree.
        manager.forget_holder(holder);
    }
    // Comes after the loop so that the manager sees all holders already forgotten, not a
    // half-reset town.
    manager.update_quests();
}

// Takes every keyboard event, although process_event acts on key presses alone.
lumo::EventAcceptance ItemStatControl::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::KeyboardEvent*>(event) != nullptr)};
}

// Each path returns the default result, so the panel never answers yes() to a key, even one it has
// acted on.
lumo::EventProcessing ItemStatControl::process_event(const lumo::events::Event* event)
{
    const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event);
    if (!key)
        return {};
    const int code = key->key_code();
    // Handled ahead of the cheat test, since it changes only what is displayed and not the game's
    // state.
    if (code == key_capacity)
    {
        lumo::set_show_capacity(lumo::show_capacity() == 0 ? 1 : 0);
        refresh_storages();
        return {};
    }
    if (!cheats_enabled())
        return {};
    switch (code)
    {
    case key_experience:
        game_->add_experience(100);
        break;
    case key_money:
        game_->add_money(100);
        break;
    case key_zero_money:
        game_->set_money(0);
        break;
    case key_reset_quests:
        reset_town_quests();
        break;
    default:
        break;
    }
    return {};
}

// Later drawing covers earlier, so the background comes first, then the girl, the figures and the
// experience bar.
void ItemStatControl::on_draw(Zest::Graphics* graphics)
{
    if (background_)
        graphics->DrawImage(background_, 0, 0);
    (game_->helper() ? girl_with_helper_ : girl_)->spot()->draw(graphics);
    // Money and day have no listener here. Polling them before the counters are drawn makes this
    // frame show the new values.
    update_money();
    update_day();
    water_count_->draw(graphics);
    product_count_->draw(graphics);
    money_count_->draw(graphics);
    for (lumo::TextSpotProp* text :
         {day_count_.get(), money_title_.get(), storage_title_.get(), water_title_.get(), day_title_.get()})
        text->spot().draw(graphics);
    draw_experience(graphics);
    // The farm's effects end on the panel's counters: over the panel they are drawn here, on top
    // of it, and the field view leaves this area to it.
    if (const std::shared_ptr<Farm> farm = std::as_const(*game_).current_farm())
        for (const std::shared_ptr<EffectsObject>& effect : farm->effects())
            effect->draw(graphics);
}

} // namespace tavok::sunvale
