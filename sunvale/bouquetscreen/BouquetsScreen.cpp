/*
 * Runs the screen where basket flowers are put into the farm's bouquet orders and products are
 * sold through an optional panel. The constructor gathers the orders, fills the basket from the
 * product inventory and sets up the tutorial; after that on_calculate drives the medals, hints,
 * balloons and automatic filling in a fixed priority. The input handler reports presses, filled
 * orders and placed flowers back here. Tutorial progress lives partly in flags of the user's
 * profile and partly in the current order, place and pick filter, which have to change together.
 */
#include "sunvale/bouquetscreen/BouquetsScreen.h"

#include "lumo/buttons/ImagePushButton.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/StringSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquets/BouquetItems.h"
#include "sunvale/bouquets/ProductBouquetItem.h"
#include "sunvale/bouquetscreen/BouquetsHintSchedule.h"
#include "sunvale/bouquetscreen/BouquetsInputHandler.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/AutoBouquetLevelControl.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/hints/HintBalloon.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/hints/PlaceBalloon.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tavok::sunvale
{
namespace
{

const std::string bouquets_screen_path = "root/bouquets_screen";
const char* const bouquets_hint_screen = "bouquets";
const char* const bouquets_tutorial_flower = "p_romashka_1";
constexpr int bouquets_tutorial_flowers = 4;
// The tutorial covers the first three places of the first order.
constexpr int bouquets_tutorial_places = 3;
const char* const bouquets_flowers_given = "bouquet_flowers_given";
constexpr float bouquets_back_balloon_seconds = 10.0f;
constexpr int bouquets_balloon_offset = 20;
// A balloon stands this far from the flower it means, and keeps farther from the basket's other
// flowers, so that the player can tell which one it means.
constexpr int bouquets_balloon_gap = 2;
constexpr int bouquets_balloon_margin = 12;
constexpr int bouquets_price_label_rise = 8;

// Without a skin the path itself serves as the text.
std::wstring bouquets_text(const std::string& path)
{
    const lumo::Skin* skin = lumo::skin();
    return skin ? skin->text(path) : Zest::StringToWString(path);
}

// Whether the place wants the tutorial's flower.
bool bouquets_wants_tutorial_flower(const BouquetItem* place)
{
    const auto* product = dynamic_cast<const ProductBouquetItem*>(place);
    return product && product->product() &&
           std::string_view(product->product()->name()) == bouquets_tutorial_flower;
}

// The rectangle a flower drawn centred on the point covers; x1, y1 lie past its last pixel.
struct BouquetsBox
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The comparisons are strict, so boxes that only share an edge do not meet: x 0 to 10 and x 10
    // to 20 are apart.
    bool meets(const BouquetsBox& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
};

// Half sizes are truncated, so a picture 51 wide at scale 1 gives a box 50 wide. Without a picture
// the box is empty and sits on the centre point.
BouquetsBox bouquets_box(BouquetItem& item, const math::Point2<int>& centre)
{
    const Zest::Image* picture = item.image();
    const int half_w =
        picture ? static_cast<int>(static_cast<float>(picture->GetWidth()) * item.scale() / 2.0f) : 0;
    const int half_h =
        picture ? static_cast<int>(static_cast<float>(picture->GetHeight()) * item.scale() / 2.0f) : 0;
    return {centre.x() - half_w, centre.y() - half_h, centre.x() + half_w, centre.y() + half_h};
}

// The top-left corner of a balloon of size w x h beside the flower's box: the first side, in the
// order below, where it stays on the screen and covers none of the boxes to keep free (the
// flowers of the basket and the orders, their places and prices); none when no side is free.
// Above and below, the balloon's corner stands at the flower, as place_balloon puts it. Where that
// spot is taken, the balloon slides along the flower's edge while it still touches the flower: the
// orders stand close, and a price or a neighbour's place can block every side's first spot. A
// balloon about a basket flower slides only while it stays level with the flower's middle: met by
// its corner alone, it would stand as much beside the next flower, which may not be taken; nor
// does it stand above or below one.
std::optional<math::Point2<int>> bouquets_free_corner(const BouquetsBox& item, int w, int h,
                                                      const std::vector<BouquetsBox>& keep,
                                                      bool level_with_middle = false)
{
    constexpr int gap = bouquets_balloon_gap;
    const int x = (item.x0 + item.x1) / 2;
    const int y = (item.y0 + item.y1) / 2;
    struct Side
    {
        math::Point2<int> at;
        bool slides_across; // along x (above, below) or along y (left, right)
    };
    // For a flower box of x 100 to 140 and y 300 to 340 and a balloon of 100 x 50, the middle is
    // (120, 320). Above to the left gives (40, 248), so the balloon spans x 40 to 140 and ends at
    // y 298, two pixels over the flower. The right side gives (142, 295); the left gives x = -2
    // and fails the screen test.
    const Side sides[] = {
        {{x + bouquets_balloon_offset - w, item.y0 - gap - h}, true}, // above, to the left
        {{x - bouquets_balloon_offset, item.y0 - gap - h}, true},     // above, to the right
        {{item.x1 + gap, y - h / 2}, false},                          // right
        {{item.x0 - gap - w, y - h / 2}, false},                      // left
        {{x + bouquets_balloon_offset - w, item.y1 + gap}, true},     // below, to the left
        {{x - bouquets_balloon_offset, item.y1 + gap}, true},         // below, to the right
    };
    // A spot is clear when the balloon lies wholly within 800 x 600 and meets no kept box.
    // Touching the screen's edge or a box's edge is allowed.
    const auto clear = [&](const math::Point2<int>& at)
    {
        const BouquetsBox balloon{at.x(), at.y(), at.x() + w, at.y() + h};
        return balloon.x0 >= 0 && balloon.y0 >= 0 && balloon.x1 <= 800 && balloon.y1 <= 600 &&
               std::none_of(keep.begin(), keep.end(),
                            [&](const BouquetsBox& box) { return balloon.meets(box); });
    };
    for (const Side& side : sides)
    {
        // Above or under a basket flower, a balloon stands as much beside the flowers next to it:
        // it stands level with the flower it names, on its right or its left.
        if (level_with_middle && side.slides_across)
            continue;
        if (clear(side.at))
            return side.at;
        // The balloon still shares some of the flower's edge between these bounds.
        int low = side.slides_across ? item.x0 - w + 1 : item.y0 - h + 1;
        int high = side.slides_across ? item.x1 - 1 : item.y1 - 1;
        // The narrower range keeps the flower's middle row inside the balloon: with y = 320 and h
        // = 50 its top may go from 271 to 320.
        if (level_with_middle)
        {
            low = side.slides_across ? x - w + 1 : y - h + 1;
            high = side.slides_across ? x : y;
        }
        const int start = side.slides_across ? side.at.x() : side.at.y();
        // Searches outward one pixel at a time on both sides of the first spot, the smaller
        // coordinate first, so the clear spot nearest to the usual one wins. From 295 it tries
        // 294, 296, 293, 297. The loop runs until both directions have left the range, and the one
        // that leaves first is skipped from then on.
        for (int step = 1; start - step >= low || start + step <= high; ++step)
            for (const int to : {start - step, start + step})
            {
                if (to < low || to > high)
                    continue;
                const math::Point2<int> at = side.slides_across ? math::Point2<int>{to, side.at.y()}
                                                                : math::Point2<int>{side.at.x(), to};
                if (clear(at))
                    return at;
            }
    }
    return std::nullopt;
}

// Where no side is free, the balloon stands above the flower, to the left.
math::Point2<int> bouquets_balloon_corner(const BouquetsBox& item, int w, int h,
                                          const std::vector<BouquetsBox>& keep, bool level_with_middle)
{
    if (const std::optional<math::Point2<int>> corner =
            bouquets_free_corner(item, w, h, keep, level_with_middle))
        return *corner;
    // This fallback is not tested against the screen's edges or the kept boxes, so it may cover
    // some of them.
    return {(item.x0 + item.x1) / 2 + bouquets_balloon_offset - w, item.y0 - bouquets_balloon_gap - h};
}

// What a tutorial balloon on the bouquets screen keeps free: the flowers of the basket, the
// places of the orders and their prices. A balloon about a basket flower keeps a margin from
// the others.
std::vector<BouquetsBox>
bouquets_boxes_to_keep_free(const BouquetItems& basket, Farm& farm,
                            const std::map<Bouquet*, std::shared_ptr<lumo::StringSpot>>& prices,
                            const BouquetItem* meant)
{
    std::vector<BouquetsBox> boxes;
    for (const auto& flower : basket.items())
    {
        // The meant flower keeps its plain box, since the balloon stands just two pixels from it
        // and a margin would block its own sides. For a balloon about a place, meant is null and
        // no flower gets the margin.
        BouquetsBox box = bouquets_box(*flower, flower->point());
        if (meant && flower.get() != meant)
            box = {box.x0 - bouquets_balloon_margin, box.y0 - bouquets_balloon_margin,
                   box.x1 + bouquets_balloon_margin, box.y1 + bouquets_balloon_margin};
        boxes.push_back(box);
    }
    for (int j = 0; j < farm.bouquet_count(); ++j)
    {
        const Bouquet& order = farm.bouquet(j);
        for (int place = 0; place < order.place_count(); ++place)
            if (BouquetItem* wanted = order.place(place))
                boxes.push_back(bouquets_box(*wanted, order.place_position(place)));
    }
    // The labels are made by the first successful on_draw; until then the map is empty and no
    // price is kept free.
    for (const auto& [order, label] : prices)
    {
        const math::Point2<int> at = label->position();
        boxes.push_back(
            {at.x(), at.y(), at.x() + label->dimensions().width(), at.y() + label->dimensions().height()});
    }
    return boxes;
}

// The first tutorial flower of the basket, front to back, beside which a balloon of size w x h
// finds a free side; null when none has room.
BouquetItem* bouquets_flower_with_room(const BouquetItems& basket, Farm& farm,
                                       const std::map<Bouquet*, std::shared_ptr<lumo::StringSpot>>& prices,
                                       int w, int h)
{
    // The boxes are rebuilt for each candidate because the margin goes around the other flowers,
    // and which ones those are depends on the candidate.
    for (const auto& item : basket.items())
        if (bouquets_wants_tutorial_flower(item.get()) &&
            bouquets_free_corner(bouquets_box(*item, item->point()), w, h,
                                 bouquets_boxes_to_keep_free(basket, farm, prices, item.get()), true))
            return item.get();
    return nullptr;
}

// Called while the members are being initialised, so a session without a game or a farm ends the
// construction here. The rest of the screen can then use both without checking. The shared pointer
// also keeps the farm, and with it the orders' addresses, alive as long as the screen.
std::shared_ptr<Farm> bouquets_current_farm(GameSession& session)
{
    Game* game = session.game();
    std::shared_ptr<Farm> farm = game ? game->current_farm() : nullptr;
    if (!farm)
        throw std::logic_error("the bouquets screen needs a current farm");
    return farm;
}

} // namespace

BouquetsScreen::BouquetsScreen(GameSession& session, BouquetsSellPanel::Maker sell_panel)
    : BasicScreen(session.app()->screen_system(), bouquets_screen_path), session_(session),
      game_(session.game()), farm_(bouquets_current_farm(session)),
      step_seconds_(static_cast<float>(session.app()->calculation_period()) / 1000.0f),
      next_button_(std::make_unique<lumo::ImagePushButton>(&control(), bouquets_screen_path + "/next")),
      prev_button_(std::make_unique<lumo::ImagePushButton>(&control(), bouquets_screen_path + "/prev")),
      next_button_layout_(std::make_unique<lumo::PropertyControlHolder>(
          next_button_.get(), bouquets_screen_path + "/next", false)),
      prev_button_layout_(std::make_unique<lumo::PropertyControlHolder>(
          prev_button_.get(), bouquets_screen_path + "/prev", false)),
      back_button_(std::make_unique<lumo::StringButton>(&control(), bouquets_screen_path + "/exit",
                                                        "root/button_styles/normal", nullptr)),
      fader_(std::make_unique<FaderPushScreenEffect>(*this, *session.app(), 0.25f)), medals_(session),
      level_control_(std::make_unique<AutoBouquetLevelControl>(&farm_->auto_bouquet_level()))
{
    const char* const caption_names[] = {"screen_caption", "bouquet_shop_caption", "own_basket_caption",
                                         "bouquet_orders_caption"};
    const char* const caption_texts[] = {"flower_shop_caption", "bouquet_shop_caption", "own_basket_caption",
                                         "bouquet_orders_caption"};
    for (size_t i = 0; i < captions_.size(); ++i)
        captions_[i] = std::make_unique<lumo::TextSpotProp>(
            &control(), bouquets_screen_path + "/" + caption_names[i],
            bouquets_screen_path + "/@" + caption_texts[i], lumo::lang_property_manager_id);
    // An empty maker leaves the screen without a panel, which is why the uses of sell_panel_ test
    // it first.
    if (sell_panel)
        sell_panel_ = sell_panel(game_, [this](std::shared_ptr<Product> sold) { on_product_sold(sold); });

    stat_panel_ = std::make_shared<ItemStatControl>(&control(), game_);
    stat_panel_->set_level_up_factory([&session] { return std::make_shared<LevelUpScreen>(session, true); });
    // The orders are refreshed before the basket gets the farm, the orders get their positions and
    // the tutorial looks at the first one.
    farm_->bouquet_orders().refresh();

    lumo::Skin* skin = lumo::skin();
    if (skin)
        background_ = skin->image(game_->location() == "location_5" ? "root/bouquets_screen_loc5/background"
                                                                    : bouquets_screen_path + "/background");
    set_dim_alpha(0.0f);

    back_button_->set_on_click([this] { close(); });
    next_button_->set_on_click([this] { show_next_page(); });
    prev_button_->set_on_click([this] { show_prev_page(); });
    back_button_->set_text(bouquets_text("root/button/back/@label"));

    // Away from the first location, or with hints turned off, the tutorial counts as done. Marking
    // full_bouquet as well lets complete_by_hand sell at once instead of waiting for a hint. This
    // has to come before the flags are first read below.
    if (game_->location() != "location_1" || !game_->hints().enabled())
    {
        mark_shown("bouquets");
        mark_shown("full_bouquet");
    }
    product_inventory_ = game_->inventory_for(std::make_shared<Product>().get());
    // The gift comes before fill_basket, so that the new flowers show up in the basket, and before
    // the inventory listener is added, so that it is not called for them.
    if (!shown("bouquets"))
        give_tutorial_flowers();
    bouquet_items_ = std::make_unique<BouquetItems>(game_, farm_.get());
    fill_basket();

    input_handler_ = std::make_shared<InputHandler>(this, bouquet_items_.get(), farm_.get());
    input_handler_->set_position({0, 0});
    input_handler_->set_dimensions(control().dimensions());
    control().add_child(input_handler_.get());
    if (sell_panel_)
        control().add_child(&sell_panel_->control());

    for (auto& caption : captions_)
        caption->refresh_text();

    // The skin counts the points from 1: order 0 stands at bp1.
    for (int j = 0; j < farm_->bouquet_count(); ++j)
        farm_->bouquet(j).set_position(
            skin ? skin->position(bouquets_screen_path + "/bouquet_points/bp" + std::to_string(j + 1))
                 : math::Point2<int>{0, 0});

    hint_schedule_ = std::make_unique<BouquetsHintSchedule>(game_->hints(), [this](const std::string& hint)
                                                            { return shown(hint); });
    // on_open goes before next_tutorial_place, which can mark bouquet_sell_showed and so change
    // which opening hint is due. next_tutorial_place in turn needs the basket filled, to choose
    // the pick filter, and the panel made, to disable it.
    hint_schedule_->on_open(auto_bouquet_level());
    next_tutorial_place();
    refresh_page_buttons();
    control().add_child(level_control_.get());

    if (product_inventory_)
        inventory_listener_id_ =
            product_inventory_->add_listener([this](const InventoryManager&) { on_inventory_changed(); });
    if (sell_panel_)
        sell_panel_->refresh();
}

BouquetsScreen::~BouquetsScreen()
{
    // The listener captured this screen, so it has to be gone before the members are destroyed.
    if (product_inventory_)
        product_inventory_->remove_listener(inventory_listener_id_);
}

// Without a user a flag reads as not shown, and mark_shown has no effect.
bool BouquetsScreen::shown(const std::string& flag) const
{
    const std::shared_ptr<User>& user = session_.user();
    return user && user->tutorial_shown(flag);
}

void BouquetsScreen::mark_shown(const std::string& flag)
{
    if (const std::shared_ptr<User>& user = session_.user())
        user->mark_tutorial_shown(flag);
}

void BouquetsScreen::give_tutorial_flowers()
{
    auto sample = std::make_shared<Product>();
    sample->load(bouquets_tutorial_flower);
    const int owned = product_inventory_ ? product_inventory_->count(sample.get()) : 0;
    // The basket is topped up to 4, and on the first visit at least 3 are added whatever the
    // player owns. First visit: owning 1 gives max(4, 4) and adds 3, owning 5 gives max(4, 8) and
    // adds 3. Later visits: owning 2 adds 2, owning 5 adds none.
    int wanted = bouquets_tutorial_flowers;
    // The tutorial brings the flowers it puts in, once: the harvest a quest asks for stays whole.
    if (!shown(bouquets_flowers_given))
    {
        mark_shown(bouquets_flowers_given);
        wanted = std::max(wanted, owned + bouquets_tutorial_places);
    }
    for (int i = owned; i < wanted; ++i)
    {
        auto flower = std::make_shared<Product>();
        flower->load(bouquets_tutorial_flower);
        game_->add_item(flower);
    }
}

void BouquetsScreen::fill_basket()
{
    // One basket item is made per piece, not per name. Pieces in the group that are not products
    // are left out.
    InventoryGroup* products = product_inventory_ ? product_inventory_->group("product") : nullptr;
    if (!products)
        return;
    for (const auto& [name, pieces] : products->items())
        for (const auto& piece : pieces)
            if (auto product = std::dynamic_pointer_cast<Product>(piece))
                bouquet_items_->add_item(std::make_shared<ProductBouquetItem>(product));
}

int BouquetsScreen::auto_bouquet_level() const
{
    return farm_->auto_bouquet_level().level();
}

// The timer restarts with the press, so the balloon about the back button comes after a stretch
// without presses, not after a fixed time on the screen.
void BouquetsScreen::on_left_press(const math::Point2<int>& point)
{
    back_timer_ = 0.0f;
    remove_balloon(back_balloon_);
    remove_balloon(sell_later_balloon_);
    // The panel sleeps while the tutorial fills its places: a press on it is told why.
    if (tutorial_order_ != -1 && sell_panel_ && sell_panel_->control().hit_test(point))
        sell_later_balloon_ = show_balloon("root/tutorial/@bouquet_sell_later", point.x(), point.y(), false);
}

// Until the player has seen the full_bouquet hint, the filled order is kept in pending_bouquet_
// and the hint is queued; on_calculate shows it and on_enter then sells the order. The bare
// pointer stays good in between because orders keep their addresses.
void BouquetsScreen::complete_by_hand(Bouquet* order)
{
    if (!shown("full_bouquet"))
    {
        game_->hints().queue(bouquets_hint_screen, "full_bouquet");
        pending_bouquet_ = order;
        return;
    }
    sell_bouquet(order);
}

// The handed-in order is replaced in place, so the pointer is still valid after submit_bouquet and
// still finds its label. The label is refreshed after that call so that it shows the price of the
// order now standing there.
void BouquetsScreen::sell_bouquet(Bouquet* order)
{
    game_->purge_inventories();
    farm_->submit_bouquet(order);
    game_->events().bouquet_submitted(order);
    refresh_price_label(order);
    if (sell_panel_)
        sell_panel_->refresh();
    level_control_->refresh_tooltip();
}

// Returns true only when it has just opened the game menu, which tells the input handler to stop
// for this tick. The request is cleared first, so one request opens one menu.
bool BouquetsScreen::update_stat_panel(float seconds)
{
    if (!stat_panel_)
        return false;
    stat_panel_->update(seconds);
    if (!stat_panel_->menu_requested())
        return false;
    stat_panel_->clear_menu_request();
    open_game_menu();
    return true;
}

const lumo::StringSpot* BouquetsScreen::price_label(Bouquet* order) const
{
    const auto found = price_labels_.find(order);
    return found == price_labels_.end() ? nullptr : found->second.get();
}

void BouquetsScreen::refresh_price_label(Bouquet* order)
{
    const auto found = price_labels_.find(order);
    if (found == price_labels_.end() || !lumo::skin())
        return;
    lumo::StringSpot& label = *found->second;
    const float sell_goods = game_->skills().value("sell_goods");
    // Scales by the sell_goods skill and rounds to the nearest coin: a price of 50 at 1.25 gives
    // 62.5 and is shown as 63.
    const int price = static_cast<int>(static_cast<float>(order->price()) * sell_goods + 0.5f);
    label.set_text(
        lumo::skin()->formatted_text("root/bouquet/@price", {{L"%price%", std::to_wstring(price)}}));
    // The size follows the new text because the balloon placement reads it to keep the price
    // uncovered.
    label.set_dimensions(label.text_size());
    label.set_position({order->position().x(), order->position().y() - bouquets_price_label_rise});
}

// Without a skin the map stays empty, and on_draw tries again on the next frame.
void BouquetsScreen::make_price_labels()
{
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        return;
    const std::string font_path = "root/bouquets_shop/font";
    const std::string font_name = skin->string_value(font_path, "font_name");
    // An empty font_name means that the font is found under the path itself.
    Zest::Font* font = skin->font_or_null(font_name.empty() ? font_path : font_name);
    const Zest::Color color = skin->color("root/bouquets_shop/color");
    for (int j = 0; j < farm_->bouquet_count(); ++j)
    {
        Bouquet* order = &farm_->bouquet(j);
        auto label = std::make_shared<lumo::StringSpot>();
        label->set_font(font);
        label->set_color(color);
        // The label goes into the map first, since refresh_price_label looks it up there and does
        // nothing when it finds none.
        price_labels_[order] = label;
        refresh_price_label(order);
    }
}

// The first sale ends the advice about the sell button. The basket drops its item for the product
// here, as on_inventory_changed refreshes the panel and the page buttons but not the basket.
void BouquetsScreen::on_product_sold(const std::shared_ptr<Product>& product)
{
    remove_balloon(sell_balloon_);
    bouquet_items_->remove_product(product.get());
}

void BouquetsScreen::on_inventory_changed()
{
    if (sell_panel_)
        sell_panel_->refresh();
    refresh_page_buttons();
}

void BouquetsScreen::refresh_page_buttons()
{
    next_button_->set_visible(sell_panel_ && sell_panel_->has_next_page());
    prev_button_->set_visible(sell_panel_ && sell_panel_->has_prev_page());
}

void BouquetsScreen::show_next_page()
{
    turn_page(&BouquetsSellPanel::next_page);
}

void BouquetsScreen::show_prev_page()
{
    turn_page(&BouquetsSellPanel::prev_page);
}

// Both directions share this path: the panel turns first, then its content and the two buttons are
// brought up to the new page.
void BouquetsScreen::turn_page(void (BouquetsSellPanel::*step)())
{
    if (!sell_panel_)
        return;
    (sell_panel_.get()->*step)();
    sell_panel_->refresh();
    refresh_page_buttons();
}

void BouquetsScreen::open_game_menu()
{
    // The screen system is handed a bare pointer, so the member has to hold the menu while it is
    // open.
    menu_screen_ = std::make_shared<GameMenuScreen>(session_);
    screen_system().push_modal_screen(menu_screen_.get());
}

void BouquetsScreen::close()
{
    screen_system().pop_screen();
}

void BouquetsScreen::on_escape()
{
    close();
}

// The control is given a bare pointer, so the caller has to keep the returned one for as long as
// the balloon should stay.
std::shared_ptr<lumo::Tooltip> BouquetsScreen::show_balloon(const std::string& text_path, int x, int y,
                                                            bool mirrored)
{
    std::shared_ptr<lumo::Tooltip> balloon = make_tutorial_balloon(text_path, mirrored, mirrored);
    place_balloon(*balloon, x, y, bouquets_balloon_offset);
    control().add_child(balloon.get());
    return balloon;
}

// The balloon is detached from its parent before the pointer is let go; otherwise the parent would
// be left with a dead child.
void BouquetsScreen::remove_balloon(std::shared_ptr<lumo::Tooltip>& balloon)
{
    if (balloon)
        balloon->remove_from_parent();
    balloon.reset();
}

// Called with true when a flower has been lifted, to point at the place it goes to, and with false
// to point at the flower to take. The old balloon goes in either case, and once the tutorial is
// over no new one follows.
void BouquetsScreen::show_drag_balloon(bool to_target)
{
    remove_balloon(drag_balloon_);
    if (shown("bouquets"))
        return;
    math::Point2<int> at{0, 0};
    std::optional<BouquetsBox> item;
    BouquetItem* flower = to_target ? nullptr : bouquet_items_->pick_filter();
    if (to_target)
    {
        if (tutorial_order_ >= 0 && tutorial_order_ < farm_->bouquet_count() && tutorial_place_ >= 0 &&
            tutorial_place_ < farm_->bouquet(tutorial_order_).place_count())
        {
            const Bouquet& order = farm_->bouquet(tutorial_order_);
            item = bouquets_box(*order.place(tutorial_place_), order.place_position(tutorial_place_));
        }
    }
    else if (flower)
    {
        item = bouquets_box(*flower, flower->point());
    }
    const std::string text =
        to_target ? "root/tutorial/@bouquet_drag_to_target" : "root/tutorial/@bouquet_take_flower";
    if (item)
        at = {(item->x0 + item->x1) / 2, item->y0};
    // The balloon's size is known only once it exists, so it is created at the middle of the upper
    // edge and moved afterwards. With neither a flower nor a place to mean, it stays where (0, 0)
    // puts it.
    drag_balloon_ = show_balloon(text, at.x(), at.y(), false);
    // Beside the one flower or place it means, on a side where it covers no other flower, place or
    // price when there is one: the player takes that flower and drops it there next.
    if (item)
    {
        const int w = drag_balloon_->dimensions().width();
        const int h = drag_balloon_->dimensions().height();
        const auto keep = [this](const BouquetItem* meant)
        { return bouquets_boxes_to_keep_free(*bouquet_items_, *farm_, price_labels_, meant); };
        if (flower && !bouquets_free_corner(*item, w, h, keep(flower), true))
            if (BouquetItem* other = bouquets_flower_with_room(*bouquet_items_, *farm_, price_labels_, w, h))
            {
                // In a crowded basket the balloon would stand among other flowers: the
                // tutorial asks for a camomile beside which it has room instead.
                bouquet_items_->set_pick_filter(other);
                flower = other;
                item = bouquets_box(*other, other->point());
                at = {(item->x0 + item->x1) / 2, item->y0};
            }
        drag_balloon_->set_position(bouquets_balloon_corner(*item, w, h, keep(flower), flower != nullptr));
    }
    // The log names the point, so that a scripted player finds the flower or place it means.
    if (auto* hint = dynamic_cast<HintBalloon*>(drag_balloon_.get()))
        hint->set_subject(at);
}

void BouquetsScreen::advance_tutorial()
{
    hint_schedule_->on_flower_placed();
    next_tutorial_place();
}

// Moves the tutorial on by at least one place, so it is called once at the opening and then once
// for each flower placed, not to refresh the current step. It does nothing once the tutorial is
// done or when the farm has no orders.
void BouquetsScreen::next_tutorial_place()
{
    if (shown("bouquets") || farm_->bouquet_count() == 0)
        return;
    Bouquet& first = farm_->bouquet(0);
    for (int j = 0; j < first.place_count(); ++j)
    {
        // The tutorial can teach with one kind of flower. If an empty place of the first order
        // wants something else, it is given up: the flags of the later balloons and the
        // full_bouquet hint are marked too, so none of them comes up afterwards.
        if (first.flower(static_cast<unsigned>(j)) || bouquets_wants_tutorial_flower(first.place(j)))
            continue;
        for (const char* flag : {"bouquets", "bouquet_sell_showed", "full_bouquet"})
            mark_shown(flag);
        return;
    }
    if (sell_panel_)
        sell_panel_->control().disable();
    tutorial_order_ = 0;
    // Steps past places that are already filled: coming from -1 with place 0 taken and place 1
    // empty, it stops at 1.
    do
        ++tutorial_place_;
    while (first.flower(static_cast<unsigned>(tutorial_place_)));
    // Ending the tutorial undoes its restrictions together: -1 frees the places in the handler's
    // move, the null filter replaces the one flower asked for, and the panel works again.
    if (tutorial_place_ >= bouquets_tutorial_places)
    {
        mark_shown("bouquets");
        tutorial_order_ = -1;
        tutorial_place_ = -1;
        bouquet_items_->set_pick_filter(nullptr);
        if (sell_panel_)
            sell_panel_->control().set_enabled(true);
        remove_balloon(drag_balloon_);
        remove_balloon(sell_later_balloon_);
        return;
    }
    // Takes the first matching flower of the basket. show_drag_balloon may later choose another
    // one beside which its balloon has room.
    BouquetItem* filter = nullptr;
    for (const auto& item : bouquet_items_->items())
        if (bouquets_wants_tutorial_flower(item.get()))
        {
            filter = item.get();
            break;
        }
    bouquet_items_->set_pick_filter(filter);
}

bool BouquetsScreen::show_gained_medal()
{
    // Its balloons wait under the medal, as the farm shop's do.
    return lumo::Control::is_on_top_screen(&control()) &&
           medals_.present(*this, {drag_balloon_, sell_balloon_, back_balloon_, sell_later_balloon_});
}

void BouquetsScreen::show_sell_balloon()
{
    // The flag is set even with hints off, so on_calculate does not come here again, and it also
    // allows the balloon about the back button.
    mark_shown("bouquet_sell_showed");
    if (!game_->hints().enabled())
        return;
    sell_balloon_ = show_balloon("root/tutorial/@bouquet_show_sell_button", 0, 0, true);
    sell_balloon_holder_ = std::make_shared<lumo::LumoPropertyHolder>("root/tutorial/bouquet_screen",
                                                                      lumo::lang_property_manager_id);
    // The callback stays with the holder, while on_product_sold may remove the balloon at any
    // time. A weak pointer lets a late position update find it gone instead of keeping it alive.
    std::weak_ptr<lumo::Tooltip> balloon = sell_balloon_;
    sell_balloon_holder_->get_point("sell_flower_tt_pos", {0, 0},
                                    properties::make_property_updater<const math::Point2<int>&>(
                                        [balloon](const math::Point2<int>& at)
                                        {
                                            if (const auto shown_balloon = balloon.lock())
                                                place_balloon(*shown_balloon, at.x(), at.y(),
                                                              bouquets_balloon_offset);
                                        }));
}

// Counts up only while no such balloon stands and the sell balloon has had its turn. With a step
// of 0.01 the ten seconds take about 1000 ticks without a press.
void BouquetsScreen::run_back_balloon()
{
    if (back_balloon_ || !shown("bouquet_sell_showed"))
        return;
    back_timer_ += step_seconds_;
    if (back_timer_ < bouquets_back_balloon_seconds)
        return;
    back_timer_ = 0.0f;
    const math::Point2<int> at = back_button_->position();
    back_balloon_ = show_balloon("root/tutorial/@bouquet_show_back",
                                 at.x() + back_button_->dimensions().width() / 2, at.y(), false);
}

// The order is a priority: a medal comes before a hint, and a hint before the balloons and the
// flights. Each early return ends the tick, so the back timer and a flying flower stand still
// while something else has the player's attention.
void BouquetsScreen::on_calculate()
{
    BasicScreen::on_calculate();
    if (medals_.screen())
        return;
    if (show_gained_medal())
        return;
    if (!lumo::Control::is_on_top_screen(&control()))
        return;
    if (game_->hints().show_next(&session_, bouquets_hint_screen))
        return;
    if (!drag_balloon_)
        show_drag_balloon(false);
    // Waits until the full_bouquet hint has been seen, so the advice on selling single products
    // follows the first filled order.
    if (!shown("bouquet_sell_showed") && shown("full_bouquet"))
        show_sell_balloon();
    run_back_balloon();
    input_handler_->update(step_seconds_);
}

void BouquetsScreen::on_enter()
{
    BasicScreen::on_enter();
    mark_shown("can_buy_water");
    mark_shown("sell_prod");
    // Sells the order that complete_by_hand held back for the hint. The member is cleared before
    // the sale, so the same order cannot be sold again on a later entry.
    if (Bouquet* pending = pending_bouquet_)
    {
        pending_bouquet_ = nullptr;
        sell_bouquet(pending);
    }
    medals_.release();
}

// Later drawing covers earlier: the basket's flowers lie over the orders and captions, and the
// prices over the flowers. The labels are made here, on the first frame that finds none.
void BouquetsScreen::on_draw(Zest::Graphics* graphics)
{
    if (background_)
        graphics->DrawImage(background_, 0, 0);
    if (price_labels_.empty())
        make_price_labels();
    for (int j = 0; j < farm_->bouquet_count(); ++j)
        farm_->bouquet(j).draw(graphics);
    for (auto& caption : captions_)
        caption->spot().draw(graphics);
    bouquet_items_->draw(graphics);
    for (auto& [order, label] : price_labels_)
        label->draw(graphics);
}

lumo::ScreenEffect* BouquetsScreen::show_effect()
{
    return fader_.get();
}

} // namespace tavok::sunvale
