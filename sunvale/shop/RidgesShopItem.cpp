/*
 * Shows the farm's beds as nodes and lets the player plant, sell and add beds, by a click on a bed
 * or by three button sets that follow the hovered one. update_texts makes the nodes and must run
 * before attach, which builds no sets without them. A purchase or sale changes the game, calls
 * on_hover_end and update_texts, then refits the sets. Pointers to nodes are bare and die with
 * each rebuild, so the chosen beds are remembered by their Ridge pointers.
 */
#include "sunvale/shop/RidgesShopItem.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/BalloonPlace.h"
#include "sunvale/hints/PlaceBalloon.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/shop/BuyShopItemControl.h"
#include "sunvale/shop/BuyVegetationControl.h"
#include "sunvale/shop/SellShopVegetation.h"
#include "sunvale/shop/ShopButtonCtrl.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopRidgeNode.h"
#include "sunvale/shop/ShopSupport.h"

namespace tavok::sunvale
{
namespace
{
constexpr int tutorial_balloon_gap = 4;
// As the shop's other balloons.
constexpr int short_money_balloon_offset = 20;
// Beyond the top left corner on both axes: the place for a set whose bed is fixed and so offers
// nothing to press.
const math::Point2<int> ridge_set_parking{-100, -100};

std::shared_ptr<lumo::StringButton> ridge_set_button(ShopButtonCtrl& set, const std::string& path,
                                                     const char* label)
{
    auto button = std::make_shared<lumo::StringButton>(&set, path, "root/button_styles/shop", nullptr);
    button->set_text(lumo::skin()->text(std::string("root/button/") + label + "/@label"));
    button->relayout();
    return button;
}
} // namespace

RidgesShopItem::RidgesShopItem(Game* game) : game_(game), money_seen_(game->money()) {}

RidgesShopItem::~RidgesShopItem()
{
    // The balloon and the popup hold callbacks that point at this item, so both are taken down
    // with it.
    if (host_ && seed_balloon_shown())
        host_->close_balloon();
    drop_short_money();
    if (popup_)
        popup_->remove_from_parent();
}

// The copy has no nodes, host or sets; it needs its own update_texts and attach.
std::shared_ptr<ShopItem> RidgesShopItem::clone() const
{
    return std::make_shared<RidgesShopItem>(game_);
}

math::Point2<int> RidgesShopItem::pointer_position() const
{
    return host_ ? host_->pointer_position() : math::Point2<int>{0, 0};
}

void RidgesShopItem::update_texts()
{
    // The nodes are about to be replaced, so the bare pointers to them are dropped first, also for
    // the early return without a farm. The loops below set the chosen ones again from the
    // remembered ridges.
    hovered_node_ = nullptr;
    ridge_place_node_ = nullptr;
    buy_veg_node_ = sell_veg_node_ = buy_ridge_node_ = nullptr;
    title_ = lumo::skin()->text("root/item_names/@ridge");
    description_ = lumo::skin()->text("root/shop_screen_farm/desc/@ridge");
    nodes_.clear();
    const std::shared_ptr<Farm> farm = game_->current_farm();
    if (!farm)
        return;
    // Stays 0 when the items document has no entry for the location or the entry has no price.
    int base = 0;
    if (const lumo::xml::Node::Ptr prices =
            items_document()->find_node("items/ridges/" + farm->location_name()))
        if (const lumo::xml::Attribute* price = prices->find_attribute("price"))
            base = price->value_int();
    ridge_price_ = shop::buy_price(*game_, base);
    ridge_icon_ = lumo::skin()->image_or_null("root/obstacles/ridge_00");
    for (const std::shared_ptr<Ridge>& ridge : farm->ridges())
    {
        // A planted bed carries the sale price of its plant, an empty one the price of a new bed.
        const Vegetation* plant = ridge->vegetation();
        auto node = std::make_shared<ShopRidgeNode>(
            ridge.get(), plant ? calc_sell_price(*plant, game_->skills()) : ridge_price_, true);
        if (ridge.get() == buy_veg_ridge_)
            buy_veg_node_ = node.get();
        if (ridge.get() == sell_veg_ridge_)
            sell_veg_node_ = node.get();
        nodes_.push_back(node);
    }
    // Beds still to buy become nodes once the mark "shop_ridges" is set. They are appended after
    // the owned ones, so where both are near the pointer hit_test meets the owned bed first.
    const bool beds_on_sale = game_->has_mark("shop_ridges");
    shop::offer_hint(*game_, "new_ridge", beds_on_sale && !farm->buyable_ridges().empty());
    if (beds_on_sale)
    {
        for (const std::shared_ptr<Ridge>& ridge : farm->buyable_ridges())
        {
            auto node = std::make_shared<ShopRidgeNode>(ridge.get(), ridge_price_, false);
            if (ridge.get() == ridge_place_)
                ridge_place_node_ = buy_ridge_node_ = node.get();
            nodes_.push_back(node);
        }
    }
}

bool RidgesShopItem::can_buy_any_vegetation() const
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    if (!farm)
        return false;
    for (const std::string& name : farm->buy_vegetations())
    {
        // A temporary plant is turned into each seed on sale to learn its price with the player's
        // skills; a single one within the money is enough.
        Vegetation seed;
        seed.change_to(name);
        if (calc_buy_price(seed, game_->skills()) <= game_->money())
            return true;
    }
    return false;
}

// The kind is a member function such as ShopRidgeNode::is_empty, called on the nodes in list
// order. The first to answer true is returned, or nullptr when none does.
ShopRidgeNode* RidgesShopItem::first_node(bool (ShopRidgeNode::*kind)() const) const
{
    for (const std::shared_ptr<ShopRidgeNode>& node : nodes_)
        if (((*node).*kind)())
            return node.get();
    return nullptr;
}

// Centres the set below the middle of the node: a set 120 wide and a node centred at (300, 200)
// give the target (240, 220). A set just created jumps there, having no earlier place to come
// from; an existing one is given a target instead.
void RidgesShopItem::place_set_at(ShopButtonCtrl& set, const ShopRidgeNode& node, bool immediate)
{
    const math::Point2<int> target =
        node.owned() && node.is_fixed()
            ? ridge_set_parking
            : node.centre() + math::Point2<int>{-(set.dimensions().width() / 2), 20};
    if (immediate)
        set.jump_to(target);
    else
        set.set_target(target);
}

void RidgesShopItem::attach(ShopControl* host)
{
    // Without nodes there is no bed to place a set at. The host is not stored either, so host_
    // keeps its former value.
    if (nodes_.empty())
        return;
    host_ = host;
    build_buy_veg_set(host);
    build_sell_veg_set(host);
    build_buy_ridge_set(host);
}

void RidgesShopItem::choose_backgrounds()
{
    if (!set_properties_)
        return;
    // This also runs while the sets are being built, when some do not exist yet, so each is tested
    // on its own.
    if (buy_veg_set_)
        shop::set_panel_background(*buy_veg_set_, *set_properties_,
                                   can_buy_any_vegetation() ? "buy_veg_img" : "cant_buy_veg_img");
    if (buy_ridge_set_)
        shop::set_panel_background(*buy_ridge_set_, *set_properties_,
                                   game_->money() >= ridge_price_ ? "buy_rig_img" : "cant_buy_rig_img");
}

// Serves the first building and every later refit. What belongs to the creation stands under
// created; the rest picks the first empty bed again, remembers it and moves the set there.
void RidgesShopItem::build_buy_veg_set(ShopControl* host)
{
    const std::string path = shop::panel_path(*game_, "ridges");
    const bool created = !buy_veg_set_;
    if (created)
    {
        buy_veg_set_ = std::make_shared<ShopButtonCtrl>();
        host->add_child(buy_veg_set_.get());
        // Must exist before choose_backgrounds, which returns at once without it.
        set_properties_ = std::make_shared<lumo::LumoPropertyHolder>(path, false);
        choose_backgrounds();
    }
    ShopRidgeNode* node = first_node(&ShopRidgeNode::is_empty);
    if (created)
    {
        buy_veg_button_ = ridge_set_button(*buy_veg_set_, path + "/buy_veg", "buy_veg");
        buy_veg_button_->set_on_click([this] { on_buy_veg_button(); });
    }
    buy_veg_ridge_ = node ? node->ridge() : nullptr;
    buy_veg_node_ = node;
    if (created)
    {
        buy_veg_set_->add_control(buy_veg_button_);
        buy_veg_set_->fit_to_background();
    }
    // Comes after fit_to_background because the centring uses the set's width.
    if (node)
        place_set_at(*buy_veg_set_, *node, created);
    const std::shared_ptr<Farm> farm = game_->current_farm();
    // Shown just when there is an empty bed to plant and the farm has seeds to sell.
    buy_veg_set_->set_visible(node && farm && !farm->buy_vegetations().empty());
}

void RidgesShopItem::show_sell_price(const ShopRidgeNode& node)
{
    if (sell_veg_price_text_)
        sell_veg_price_text_->spot().set_text(shop::price_text(node.price(), true));
}

// Follows the same pattern as the seed set, for the first planted bed. The price text is written
// again on each refit, since another plant may have another price.
void RidgesShopItem::build_sell_veg_set(ShopControl* host)
{
    const std::string path = shop::panel_path(*game_, "ridges");
    const bool created = !sell_veg_set_;
    if (created)
    {
        sell_veg_set_ = std::make_shared<ShopButtonCtrl>();
        host->add_child(sell_veg_set_.get());
        // The sets share one property holder; it is made here only when no set before this one has
        // made it.
        if (!set_properties_)
            set_properties_ = std::make_shared<lumo::LumoPropertyHolder>(path, false);
        shop::set_panel_background(*sell_veg_set_, *set_properties_, "sell_veg_img");
    }
    ShopRidgeNode* node = first_node(&ShopRidgeNode::is_planted);
    if (created)
    {
        sell_veg_button_ = ridge_set_button(*sell_veg_set_, path + "/sell_veg", "sell_veg");
        sell_veg_button_->set_on_click([this] { on_sell_veg_button(); });
        sell_veg_price_text_ = std::make_shared<lumo::TextSpotProp>(
            sell_veg_set_.get(), path + "/sell_veg_price", std::string(), "lang_property_manager_id");
        sell_veg_price_text_->spot().set_line_alignment(1);
    }
    sell_veg_ridge_ = node ? node->ridge() : nullptr;
    sell_veg_node_ = node;
    if (node)
        show_sell_price(*node);
    if (created)
    {
        sell_veg_set_->add_control(sell_veg_button_);
        sell_veg_set_->add_spot(sell_veg_price_text_->spot_ptr());
        sell_veg_set_->fit_to_background();
    }
    if (node)
        place_set_at(*sell_veg_set_, *node, created);
    // A planted bed is not enough: selling also needs the mark "shop_vegetation".
    sell_veg_set_->set_visible(node && game_->has_mark("shop_vegetation"));
}

void RidgesShopItem::build_buy_ridge_set(ShopControl* host)
{
    const std::string path = shop::panel_path(*game_, "ridges");
    const bool created = !buy_ridge_set_;
    if (created)
    {
        buy_ridge_set_ = std::make_shared<ShopButtonCtrl>();
        host->add_child(buy_ridge_set_.get());
        if (!set_properties_)
            set_properties_ = std::make_shared<lumo::LumoPropertyHolder>(path, false);
        choose_backgrounds();
    }
    ShopRidgeNode* node = first_node(&ShopRidgeNode::is_place);
    // Both pointers take the same node but serve different readers: buy works on
    // ridge_place_node_, while the set's button opens the popup for buy_ridge_node_.
    ridge_place_node_ = node;
    buy_ridge_node_ = node;
    if (created)
    {
        buy_ridge_button_ = ridge_set_button(*buy_ridge_set_, path + "/buy_ridge", "buy_ridge");
        buy_ridge_button_->set_on_click([this] { on_buy_ridge_button(); });
        buy_ridge_price_text_ = std::make_shared<lumo::TextSpotProp>(
            buy_ridge_set_.get(), path + "/buy_ridge_price", std::string(), "lang_property_manager_id");
        buy_ridge_price_text_->spot().set_line_alignment(1);
    }
    ridge_place_ = node ? node->ridge() : nullptr;
    if (node)
        buy_ridge_price_text_->spot().set_text(shop::price_text(ridge_price_, true));
    if (created)
    {
        buy_ridge_set_->add_control(buy_ridge_button_);
        buy_ridge_set_->add_spot(buy_ridge_price_text_->spot_ptr());
        buy_ridge_set_->fit_to_background();
    }
    if (node)
        place_set_at(*buy_ridge_set_, *node, created);
    buy_ridge_set_->set_visible(node != nullptr);
}

// The result is true while the seed list blinks, or when the money notice has just been dropped.
// Nodes, controllers and sets are advanced here too but do not count towards it.
bool RidgesShopItem::update(float seconds)
{
    bool animating = false;
    for (const std::shared_ptr<ShopRidgeNode>& node : nodes_)
        node->update(seconds);
    if (seed_list_ && seed_list_->blink(seconds))
        animating = true;
    // It speaks of the seed list: it goes with it.
    if (short_money_balloon_ && !seed_balloon_shown())
    {
        drop_short_money();
        animating = true;
    }
    controllers_.update(seconds);
    if (buy_veg_set_ && sell_veg_set_ && buy_ridge_set_)
        for (ShopButtonCtrl* set : {buy_veg_set_.get(), sell_veg_set_.get(), buy_ridge_set_.get()})
            set->update(seconds);
    const int money = game_->money();
    // The seed and bed backgrounds depend on the money, so they are chosen again just when the
    // amount differs from the one last seen.
    if (money != money_seen_)
    {
        choose_backgrounds();
        money_seen_ = money;
    }
    return animating;
}

void RidgesShopItem::draw(Zest::Graphics* graphics)
{
    // Two passes put all the beds below all the plants; in a single pass a bed could cover the
    // plant of its neighbour.
    for (const std::shared_ptr<ShopRidgeNode>& node : nodes_)
        node->draw_ridge(graphics);
    for (const std::shared_ptr<ShopRidgeNode>& node : nodes_)
        node->draw_vegetation(graphics);
    controllers_.draw(graphics);
}

// More than a test: the first node near the point becomes the hovered one, and the set for its
// kind moves to it and takes over its ridge. A miss changes nothing, so hovered_node_ keeps its
// value until on_hover_end clears it.
bool RidgesShopItem::hit_test(const math::Point2<int>& point)
{
    for (const std::shared_ptr<ShopRidgeNode>& shared : nodes_)
    {
        ShopRidgeNode* node = shared.get();
        if (!node->is_near(point))
            continue;
        // Must come before the assignment: it takes the highlight off the old node and then sets
        // hovered_node_ to null.
        if (node != hovered_node_)
            on_hover_end();
        hovered_node_ = node;
        // Until attach has built the three sets, a hit does no more than note the node.
        if (!buy_veg_set_ || !sell_veg_set_ || !buy_ridge_set_)
            return true;
        if (node->is_empty())
        {
            place_set_at(*buy_veg_set_, *node, false);
            buy_veg_node_ = node;
            buy_veg_ridge_ = node->ridge();
        }
        else if (node->is_planted())
        {
            place_set_at(*sell_veg_set_, *node, false);
            sell_veg_node_ = node;
            sell_veg_ridge_ = node->ridge();
            show_sell_price(*node);
        }
        else
        {
            ridge_place_node_ = buy_ridge_node_ = node;
            place_set_at(*buy_ridge_set_, *node, false);
            buy_ridge_price_text_->spot().set_text(shop::price_text(ridge_price_, true));
        }
        return true;
    }
    return false;
}

void RidgesShopItem::on_hover_start()
{
    if (!hovered_node_)
        return;
    hovered_node_->set_hovered();
    if (!hovered_node_->owned())
        return;
    // On an owned bed the two sets exclude each other: a planted one shows the sell set if the
    // mark allows it, an empty one the seed set, and a fixed one neither. A bed still to buy has
    // returned above and leaves them as they were.
    const bool fixed = hovered_node_->is_fixed();
    if (sell_veg_set_)
        sell_veg_set_->set_visible(game_->has_mark("shop_vegetation") && !fixed &&
                                   hovered_node_->is_planted());
    if (buy_veg_set_)
        buy_veg_set_->set_visible(!fixed && hovered_node_->is_empty());
}

void RidgesShopItem::on_hover_end()
{
    if (hovered_node_)
        hovered_node_->clear_hovered();
    hovered_node_ = nullptr;
}

int RidgesShopItem::cursor() const
{
    if (!hovered_node_)
        return cursor_normal;
    if (!hovered_node_->owned())
        return cursor_buy;
    const std::shared_ptr<Farm> farm = game_->current_farm();
    const bool fixed = hovered_node_->is_fixed();
    if (farm && !farm->buy_vegetations().empty() && !fixed)
        return cursor_buy;
    if (!game_->has_mark("shop_vegetation") || fixed)
        return cursor_normal;
    return hovered_node_->is_planted() ? cursor_sell : cursor_normal;
}

// The hovered node decides: a bed still to buy opens the purchase, a planted one the sale, an
// empty one the seed list if the farm sells seeds. The result is true in each case, even with
// nothing hovered.
bool RidgesShopItem::click(ShopControl* host)
{
    if (!hovered_node_)
        return true;
    if (!hovered_node_->owned())
        open_ridge_popup(hovered_node_, pointer_position(), host);
    else if (hovered_node_->is_planted())
        open_sell_popup(hovered_node_, pointer_position(), host);
    else
    {
        const std::shared_ptr<Farm> farm = game_->current_farm();
        if (farm && !farm->buy_vegetations().empty())
            open_seed_balloon(pointer_position());
    }
    // This ends the highlight but keeps the pointer, unlike on_hover_end.
    if (hovered_node_)
        hovered_node_->clear_hovered();
    return true;
}

bool RidgesShopItem::tutorial_ridge_position(math::Point2<int>& out) const
{
    if (!buy_veg_ridge_)
        return false;
    // Above the bed's picture, so the balloon leaves the bed and its hot spot in sight.
    for (const std::shared_ptr<ShopRidgeNode>& node : nodes_)
        if (node->ridge() == buy_veg_ridge_)
        {
            out = node->top() - math::Point2<int>{0, tutorial_balloon_gap};
            return true;
        }
    // The bed's own position serves when no node stands for it.
    out = buy_veg_ridge_->position();
    return true;
}

// Owning the balloon is not enough: the host may have closed it or shown another since, so what
// the host shows now is compared.
bool RidgesShopItem::seed_balloon_shown() const
{
    return seed_balloon_ && host_ && host_->balloon() == seed_balloon_.get();
}

// Needs host_, which both callers set beforehand. An earlier popup is removed first, and the point
// is kept so that close_popup can hand the same one to the host.
void RidgesShopItem::open_framed(const std::shared_ptr<lumo::Control>& content,
                                 const math::Point2<int>& point)
{
    if (popup_)
        popup_->remove_from_parent();
    click_point_ = point;
    popup_ = host_->open_framed(content, point, controllers_);
}

void RidgesShopItem::close_popup()
{
    if (!popup_ || !host_)
        return;
    // popup_ stays set after this; the next open_framed or the destructor removes it from its
    // parent.
    host_->close_framed(popup_, click_point_, controllers_);
}

void RidgesShopItem::open_ridge_popup(ShopRidgeNode* node, const math::Point2<int>& point, ShopControl* host)
{
    host_ = host;
    ridge_place_node_ = node;
    auto content = std::make_shared<BuyShopItemControl>(
        icon(), title(), shop::price_text(price(), true, "root/shop_screen_farm/buy_item_price/@text"),
        description());
    content->set_on_cancel([this] { close_popup(); });
    // The buy callback is given only when the money suffices; otherwise the dialog states the
    // shortfall. buy tests the money again, as it may have changed while the dialog was open.
    if (game_->money() >= price())
        content->set_on_buy([this] { buy(); });
    else
        content->refuse(shop::shortfall_text(*game_, price()));
    open_framed(content, point);
}

void RidgesShopItem::buy()
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    // Only the ridge dialog leads here, but a stray call must find a place to install.
    if (!ridge_place_node_ || !farm)
        return;
    const int cost = ridge_place_node_->price();
    if (game_->money() < cost)
        return;
    // Money is taken only after the bed has been installed, so a refusal here costs nothing. The
    // cost was read beforehand, as update_texts replaces the node it came from.
    if (!farm->install_ridge(*ridge_place_node_->ridge()))
        return;
    game_->add_money(-cost);
    on_hover_end();
    update_texts();
    if (host_)
    {
        // The bed just bought is no longer for sale, so this set moves to the next place or hides.
        // The new bed may be the empty one that a hidden seed set was lacking, hence the second
        // refit.
        build_buy_ridge_set(host_);
        if (buy_veg_set_ && !buy_veg_set_->is_visible())
            build_buy_veg_set(host_);
    }
    close_popup();
}

void RidgesShopItem::open_sell_popup(ShopRidgeNode* node, const math::Point2<int>& point, ShopControl* host)
{
    Ridge* ridge = node->ridge();
    // The sell button and the click on a bed both lead here, so the mark, the fixed bed and the
    // missing plant are tested at this point for both.
    if (!game_->has_mark("shop_vegetation") || node->is_fixed() || !ridge->vegetation())
        return;
    host_ = host;
    Vegetation* vegetation = ridge->vegetation();
    const std::wstring name = lumo::skin()->text("root/item_names/@" + std::string(vegetation->name()));
    // The price shown is the price paid, whatever node the pointer is on when the sale happens.
    const int price = node->price();
    auto content = std::make_shared<SellShopVegetation>(
        vegetation->image(), name,
        shop::price_text(price, false, "root/shop_screen_farm/sell_item_price/@text"));
    // The callback keeps a bare pointer to the plant, which must therefore still exist when the
    // sale is confirmed.
    content->set_on_sell([this, vegetation, price] { sell_vegetation(vegetation, price); });
    content->set_on_cancel([this] { close_popup(); });
    open_framed(content, point);
}

void RidgesShopItem::sell_vegetation(Vegetation* vegetation, int price)
{
    lumo::play_sound("data/sounds/vegetation_sell", false);
    if (popup_ && host_)
        host_->close_framed(popup_, pointer_position(), controllers_);
    game_->add_money(price);
    // The bed is found through the plant's own link, which buy_vegetation sets. A plant without a
    // bed skips this step.
    if (Ridge* ridge = vegetation->ridge())
        ridge->remove_vegetation();
    game_->purge_inventories();
    on_hover_end();
    update_texts();
    if (host_)
    {
        // The emptied bed can take a seed, so a hidden seed set is fitted again. The sell set
        // hides until a hover or a later refit shows it.
        if (buy_veg_set_ && !buy_veg_set_->is_visible())
            build_buy_veg_set(host_);
        if (sell_veg_set_)
            sell_veg_set_->set_visible(false);
    }
}

void RidgesShopItem::open_seed_balloon(const math::Point2<int>& point)
{
    if (!host_ || (hovered_node_ && hovered_node_->is_fixed()))
        return;
    const std::shared_ptr<Farm> farm = game_->current_farm();
    if (!farm || !hovered_node_)
        return;
    // The host's popup and any earlier money notice go before the new list opens, so neither stays
    // beside it.
    host_->close_popup();
    drop_short_money();
    seed_list_.reset();
    seed_balloon_ = std::make_shared<lumo::Tooltip>("root/buy_shop_item_screen/buy_veg_baloon");
    // The callback remembers the bed and not its node: the nodes may be rebuilt, and the pointer
    // has left the bed, by the time a seed is picked.
    Ridge* ridge = hovered_node_->ridge();
    seed_list_ = std::make_shared<BuyVegetationControl>(
        *farm,
        [this, ridge](const std::shared_ptr<Vegetation>& vegetation) { buy_vegetation(vegetation, ridge); },
        [this] { close_seed_balloon(); });
    seed_list_->set_on_short([this](int price) { show_short_money(price); });
    seed_balloon_->set_content(seed_list_);
    // Comes after set_content, because the placing reads the balloon's dimensions.
    place_balloon(*seed_balloon_, point + math::Point2<int>{0, 3});
    host_->show_balloon(seed_balloon_);
}

// Replaces an earlier notice, so at most one exists. The qualified name in the placing call is
// needed: it picks the free function, which the member place_balloon would otherwise hide.
void RidgesShopItem::show_short_money(int price)
{
    if (!host_ || !seed_balloon_)
        return;
    drop_short_money();
    short_money_balloon_ =
        make_text_balloon(shop::shortfall_path(*game_), shop::shortfall_text(*game_, price), false, false);
    // Above the list, so that the other seeds stay in sight.
    sunvale::place_balloon(*short_money_balloon_, pointer_position().x(), seed_balloon_->position().y(),
                           short_money_balloon_offset);
    host_->add_child(short_money_balloon_.get());
}

// The notice was added to the host by bare pointer, so it must leave its parent before the
// reference held here is released.
void RidgesShopItem::drop_short_money()
{
    if (short_money_balloon_)
        short_money_balloon_->remove_from_parent();
    short_money_balloon_.reset();
}

// Takes the balloon's place from its size, its right border and the point, and flips it first when
// the place asks for that.
void RidgesShopItem::place_balloon(lumo::Tooltip& balloon, const math::Point2<int>& point)
{
    const BalloonPlace place =
        pointer_balloon_place(balloon.dimensions().width(), balloon.dimensions().height(),
                              balloon.border_right(), point.x(), point.y());
    if (place.flipped_horizontally)
        balloon.flip_horizontal();
    balloon.set_position({place.x, place.y});
}

// The money is not tested here, so the caller must have made sure that it covers the price.
void RidgesShopItem::buy_vegetation(const std::shared_ptr<Vegetation>& vegetation, Ridge* ridge)
{
    game_->set_mark("first_vegetation");
    game_->hints().queue("shop_location_1", "start_day");
    lumo::play_sound("data/sounds/vegetation_buy", false);
    close_seed_balloon();
    // The plant goes into the inventory and onto the bed, and bed and plant are linked both ways:
    // the nodes read the plant from the bed, and sell_vegetation finds the bed from the plant.
    game_->add_item(vegetation);
    ridge->set_vegetation(vegetation);
    vegetation->set_ridge(ridge);
    game_->add_money(-calc_buy_price(*vegetation, game_->skills()));
    on_hover_end();
    update_texts();
    if (host_)
    {
        // A Plant button left on the bed just planted would plant over it: it moves on as well.
        const bool stood_here = buy_veg_ridge_ == ridge;
        if (buy_veg_set_ && buy_veg_set_->is_visible() &&
            (stood_here || (sell_veg_set_ && !sell_veg_set_->is_visible())))
            build_buy_veg_set(host_);
        // The new plant may be the first one to sell, so a hidden sell set is fitted again; it
        // still stays hidden without the mark "shop_vegetation".
        if (sell_veg_set_ && !sell_veg_set_->is_visible())
            build_sell_veg_set(host_);
    }
}

void RidgesShopItem::close_seed_balloon()
{
    // The list may be what is calling: it stays alive until the next balloon replaces it.
    if (host_ && seed_balloon_shown())
        host_->close_balloon();
}

// The button acts on the bed its set stands at, so that node becomes the hovered one, which
// open_seed_balloon reads. If there is none, nothing opens.
void RidgesShopItem::on_buy_veg_button()
{
    hovered_node_ = buy_veg_node_;
    open_seed_balloon(pointer_position());
}

void RidgesShopItem::on_sell_veg_button()
{
    hovered_node_ = sell_veg_node_;
    if (sell_veg_node_)
        open_sell_popup(sell_veg_node_, pointer_position(), host_);
}

// Unlike the other two buttons, this one leaves hovered_node_ alone: open_ridge_popup stores the
// node it is given, and buy works from that.
void RidgesShopItem::on_buy_ridge_button()
{
    if (buy_ridge_node_)
        open_ridge_popup(buy_ridge_node_, pointer_position(), host_);
}

} // namespace tavok::sunvale
