/*
 * Runs the shop screen: it builds the items a location's document lists, passes pointer moves and
 * presses to them, and shows their popups and the tutorial balloons. Cursor events enter through
 * process_event(), which leads to mouse_move() or press(); a press either is handled by the item
 * itself or opens a framed dialog. Dialog and hint buttons only set flags, which the next update()
 * acts on. hovered_ and ridges_item_ point into items_, so they have to be cleared whenever that
 * list is. Popups grow and shrink as pictures run by a controller list, while the real frame is
 * hidden or already removed.
 */
#include "sunvale/shop/ShopControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/xml/Document.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/FieldControl.h"
#include "sunvale/field/ComeUpControlFromPointController.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/hints/ClosableBalloonText.h"
#include "sunvale/hints/HintBalloon.h"
#include "sunvale/hints/PlaceBalloon.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/items/Water.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shop/BuyShopItemControl.h"
#include "sunvale/shop/BuyWaterControl.h"
#include "sunvale/shop/RidgesShopItem.h"
#include "sunvale/shop/ShopItem.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "sunvale/shop/ShopSupport.h"
#include "tavok/log/LogChannel.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/StringUtil.h"

#include <sstream>
#include <utility>

namespace tavok::sunvale
{
namespace
{
constexpr float shop_popup_time = 0.15f;
constexpr int shop_balloon_offset = 20;
constexpr int shop_area_width = 800;
const char* const first_vegetation_mark = "first_vegetation";
const char* const sell_products_hint = "sell_prod";

// Splits at semicolons, trims blanks, tabs and line ends, and drops entries with nothing left: " a
// ; ;b" gives "a" and "b". Order and duplicates are kept, so a key listed twice makes two items.
std::vector<std::string> shop_keys(const std::string& list)
{
    std::vector<std::string> keys;
    std::stringstream in(list);
    std::string key;
    while (std::getline(in, key, ';'))
    {
        const auto first = key.find_first_not_of(" \t\r\n");
        if (first == std::string::npos)
            continue;
        keys.push_back(key.substr(first, key.find_last_not_of(" \t\r\n") - first + 1));
    }
    return keys;
}

// The control drawn at (0, 0) of a picture of its size: what the growing popup shows.
std::shared_ptr<Zest::Image> snapshot_of(lumo::Control& control)
{
    auto picture = std::make_shared<Zest::MemoryImage>();
    const math::Dimensions2<int> size = control.dimensions();
    // At least one pixel each way, so a control without a size still gives a picture that can be
    // created.
    picture->Create(std::max(1, size.width()), std::max(1, size.height()));
    picture->ClearBits();
    Zest::Graphics graphics(picture.get());
    control.draw_at(&graphics, 0, 0);
    return picture;
}
} // namespace

ShopControl::ShopControl(Game* game) : game_(game)
{
    set_dimensions({800, 600});
    // From day 1 on the mark is set at once, so the first-seed balloon can only appear on day 0.
    if (game_->day() > 0)
        game_->set_mark(first_vegetation_mark);
}

ShopControl::~ShopControl()
{
    // The items reach back into the host as they go, so they go while it is whole.
    hovered_ = nullptr;
    // Both raw pointers are cleared before the list that owns their items, so nothing called back
    // during the clearing finds a dead item through them.
    ridges_item_ = nullptr;
    items_.clear();
    close_balloon();
    for (auto* balloon : {&first_vegetation_balloon_, &sell_products_balloon_, &buy_water_balloon_})
        if (*balloon)
            (*balloon)->remove_from_parent();
}

void ShopControl::fill()
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    const std::string location = farm ? farm->location_name() : game_->location();
    // The story's signpost or cart stands in the shop as on the field.
    if (farm)
        farm->marks_obstacle().refresh(0.0f);
    // Stays empty when the document, the node or the attribute is absent; the shop is then filled
    // with no items, yet the old ones and their popup still go.
    std::string list;
    if (const lumo::xml::Document* document = location_document(location))
        if (const lumo::xml::Node::Ptr node = document->find_node("farm/shop/buy"))
            if (const lumo::xml::Attribute* items = node->find_attribute("items"))
                list = Zest::WStringToString(items->value());
    background_ = ResourceManager::instance()->get_image(location, "data/game/farms/" + location);
    weather_overlay_ = FieldControl::field_weather_overlay(location, farm ? farm->whether_kind() : 0);
    fill(shop_keys(list), location_file_path(location));
    show_hint_balloons();
}

void ShopControl::fill(const std::vector<std::string>& keys, const std::string& file)
{
    // Before the items go: the buy dialog's callback holds a bare pointer to its item, so the
    // dialog must not outlast it.
    close_popup();
    // The item under the pointer goes: so does its cursor, as when the pointer leaves it.
    if (hovered_)
        set_cursor(ShopItem::cursor_normal);
    hovered_ = nullptr;
    ridges_item_ = nullptr;
    items_.clear();
    for (const std::string& key : keys)
    {
        std::shared_ptr<ShopItem> item;
        try
        {
            item = game_->shop_items().create(key);
        }
        catch (const UnknownShopItem& error)
        {
            // One bad key of the data leaves the rest of the shop working.
            default_error_log.line_named("shop") << file << ": " << error.what();
            continue;
        }
        // Asked before attach(), so an item that is not available never learns of the host and is
        // dropped here.
        if (!item->is_available(game_))
            continue;
        items_.push_back(item);
        item->attach(this);
        // Only the first item of this type is kept; the tutorial balloon follows that one.
        if (!ridges_item_ && dynamic_cast<RidgesShopItem*>(item.get()))
            ridges_item_ = item.get();
    }
    show_first_vegetation_balloon();
}

bool ShopControl::update(float seconds)
{
    // The flag was set by a callback of the popup's own content, possibly while its button was
    // still running. Closing here, outside that call, keeps the dialog from being released under
    // its own feet.
    if (close_pending_)
    {
        close_pending_ = false;
        close_popup();
    }
    // Its button is still running when it asks: the balloon goes a step later.
    if (sell_answered_)
        answer_sell_products_hint();
    controllers_.update(seconds);
    bool redraw = !controllers_.empty();
    // The item's update stands left of the ||, so every item is stepped even when a redraw is
    // already certain. Swapped, the first item to report a change would stop the rest from moving.
    for (const std::shared_ptr<ShopItem>& item : items_)
        redraw = item->update(seconds) || redraw;
    // After the items' step, so the balloon is placed by where the ridge stands now.
    follow_first_vegetation();
    if (const std::shared_ptr<Farm> farm = std::as_const(*game_).current_farm())
        farm->marks_obstacle().refresh(seconds);
    if (blink_timer_ > 0.0f && first_vegetation_balloon_)
    {
        blink_timer_ -= seconds;
        if (blink_timer_ <= 0.0f)
        {
            // With a count of 5 the balloon starts hidden and is toggled five times: shown,
            // hidden, shown, hidden, shown. The next expiry finds the count at 0 and leaves the
            // timer run out, which ends the blinking. An odd count therefore ends with the balloon
            // visible, an even one with it hidden.
            if (blink_count_ > 0)
            {
                blink_timer_ = blink_period_;
                first_vegetation_balloon_->set_visible(!first_vegetation_balloon_->is_visible());
            }
            --blink_count_;
            redraw = true;
        }
    }
    if (redraw)
        mark_dirty();
    return redraw;
}

// Run at every update. It brings the balloon back once no popup or seed balloon of the ridges item
// is open, takes it away when it is no longer needed, and otherwise keeps it at the tutorial
// ridge.
void ShopControl::follow_first_vegetation()
{
    auto* ridges = dynamic_cast<RidgesShopItem*>(ridges_item_);
    if (!ridges)
        return;
    // While a popup or the seed balloon is open nothing is built, so the hint does not come up
    // over the dialog the player is using.
    if (!first_vegetation_balloon_)
    {
        if (!ridges->popup() && !ridges->seed_balloon_shown())
            show_first_vegetation_balloon();
        return;
    }
    // A seed bought or the seed list open: the balloon has said its piece.
    if (has_first_vegetation() || ridges->seed_balloon_shown())
    {
        hide_first_vegetation_balloon();
        return;
    }
    math::Point2<int> ridge{0, 0};
    // With no ridge to point at, the balloon stays where it was last placed.
    if (!ridges->tutorial_ridge_position(ridge))
        return;
    place_balloon(*first_vegetation_balloon_, ridge.x(), ridge.y(), shop_balloon_offset);
    // A balloon turned to the right that passes the edge is built anew, unturned.
    if (first_vegetation_balloon_->is_flipped_horizontally() &&
        first_vegetation_balloon_->position().x() + first_vegetation_balloon_->dimensions().width() >
            shop_area_width)
        show_first_vegetation_balloon();
}

bool ShopControl::has_first_vegetation() const
{
    return game_->has_mark(first_vegetation_mark);
}

void ShopControl::hide_first_vegetation_balloon()
{
    if (first_vegetation_balloon_)
        first_vegetation_balloon_->remove_from_parent();
    first_vegetation_balloon_.reset();
}

void ShopControl::show_first_vegetation_balloon()
{
    // Removed first, so each early return below leaves no balloon at all and a rebuild never
    // leaves two.
    hide_first_vegetation_balloon();
    auto* ridges = dynamic_cast<RidgesShopItem*>(ridges_item_);
    math::Point2<int> ridge{0, 0};
    if (!ridges || has_first_vegetation() || !ridges->tutorial_ridge_position(ridge))
        return;
    // A new balloon starts visible and steady; a timer left from the old one would go on toggling
    // it.
    blink_timer_ = 0.0f;
    first_vegetation_balloon_ = make_tutorial_balloon("root/tutorial/@first_vegetation", false, false);
    place_balloon(*first_vegetation_balloon_, ridge.x(), ridge.y(), shop_balloon_offset);
    add_child(first_vegetation_balloon_.get());
}

void ShopControl::start_first_vegetation_blink()
{
    if (has_first_vegetation() || !first_vegetation_balloon_)
        return;
    // The hidden phase comes first, so the player sees a change at once; update() then toggles the
    // balloon each time the period runs out.
    first_vegetation_balloon_->set_visible(false);
    lumo::LumoPropertyHolder look("root/tutorial/first_vegetation", lumo::lang_property_manager_id);
    blink_period_ = look.get_float("blink_time", 0.1f);
    blink_count_ = look.get_int("blink_count", 5);
    blink_timer_ = blink_period_;
}

void ShopControl::show_hint_balloons()
{
    // Both are taken down before any test, so calling this again rebuilds them from the present
    // state, and with hints switched off none is left standing.
    for (auto* balloon : {&sell_products_balloon_, &buy_water_balloon_})
    {
        if (*balloon)
            (*balloon)->remove_from_parent();
        balloon->reset();
    }
    if (!game_->hints().enabled())
        return;
    const std::shared_ptr<Farm> farm = game_->current_farm();
    // The empty test guards unit_fill(0): only the first storage unit is looked at, and it has to
    // hold something.
    const bool stored =
        farm && !farm->product_storage().units().empty() && farm->product_storage().unit_fill(0) > 0.0f;
    if (stored && !shop::tutorial_shown(*game_, sell_products_hint))
    {
        // The player answers it with its button: then it is done for this profile.
        auto balloon = std::make_shared<HintBalloon>("root/tutorial/@sell_prod", "root/tutorial/baloon");
        balloon->flip_vertical();
        auto text = std::make_shared<ClosableBalloonText>("root/tutorial/@sell_prod",
                                                          [this] { sell_answered_ = true; });
        balloon->set_answer(&text->close_button());
        balloon->set_content(text);
        sell_products_balloon_ = balloon;
        place_hint_balloon(*sell_products_balloon_, "root/tutorial/sell_prod");
        add_child(sell_products_balloon_.get());
    }
    // The Water panel shows only below the barrels' limit: with full barrels the balloon would
    // point at empty grass.
    if (shop::tutorial_shown(*game_, "can_buy_water") && !shop::tutorial_shown(*game_, "buy_water") &&
        !Water().is_limit_reached(game_))
    {
        // It hangs below the Water panel, whose label a balloon above would cover.
        buy_water_balloon_ = make_tutorial_balloon("root/tutorial/@buy_water", false, true);
        place_hint_balloon(*buy_water_balloon_, "root/tutorial/buy_water");
        add_child(buy_water_balloon_.get());
    }
}

std::vector<std::shared_ptr<lumo::Control>> ShopControl::hint_balloons() const
{
    std::vector<std::shared_ptr<lumo::Control>> shown;
    for (const auto& balloon : {first_vegetation_balloon_, sell_products_balloon_, buy_water_balloon_})
        if (balloon)
            shown.push_back(balloon);
    return shown;
}

void ShopControl::place_hint_balloon(lumo::Tooltip& balloon, const char* anchor)
{
    lumo::LumoPropertyHolder place(anchor, lumo::lang_property_manager_id);
    const math::Point2<int> at = place.get_point("baloon_pos", {0, 0});
    place_balloon(balloon, at.x(), at.y(), shop_balloon_offset);
}

void ShopControl::answer_sell_products_hint()
{
    sell_answered_ = false;
    shop::mark_tutorial_shown(*game_, sell_products_hint);
    if (sell_products_balloon_)
        sell_products_balloon_->remove_from_parent();
    sell_products_balloon_.reset();
    mark_dirty();
}

// The first hit in list order wins, so where two hot areas overlap the item listed earlier gets
// the pointer.
ShopItem* ShopControl::item_at(const math::Point2<int>& point) const
{
    for (const std::shared_ptr<ShopItem>& item : items_)
        if (item->hit_test(point))
            return item.get();
    return nullptr;
}

void ShopControl::set_cursor(int kind)
{
    // Asked at every move: a framework button the pointer left may have put the plain cursor up
    // meanwhile, and the cursor manager itself ignores a kind it already shows.
    cursor_ = kind;
    if (cursor_handler_)
        cursor_handler_(kind);
}

void ShopControl::mouse_move(const math::Point2<int>& point)
{
    pointer_ = point;
    if (balloon_ && !balloon_->hit_test(point))
        close_balloon();
    ShopItem* under = item_at(point);
    if (under != hovered_)
    {
        if (hovered_)
        {
            // The old item is told before the new one, and the cursor falls back to normal in
            // between, so moving to empty ground does not leave the old item's cursor up.
            hovered_->hover_off();
            set_cursor(ShopItem::cursor_normal);
        }
        hovered_ = under;
        if (hovered_)
            hovered_->hover_on();
    }
    if (hovered_)
    {
        // The item takes the move before its cursor is asked for, so the answer can depend on the
        // new position. The repeated hit test lets the cursor stay as it is if the item no longer
        // claims the point.
        hovered_->mouse_move(point);
        if (hovered_->hit_test(point))
            set_cursor(hovered_->cursor());
    }
}

void ShopControl::press(const math::Point2<int>& point)
{
    pointer_ = point;
    set_cursor(ShopItem::cursor_normal);
    if (ShopItem* item = item_at(point))
        show_item_popup(item, point);
}

// The item is asked in steps. click() comes first, even for a locked item, and true means it has
// dealt with the press. A locked item then stops here. Otherwise its own popup_control() is used,
// or, when it has none but does have an icon, the general buy dialog.
void ShopControl::show_item_popup(ShopItem* item, const math::Point2<int>& point)
{
    if (item->click(this) || item->is_locked())
        return;
    std::shared_ptr<ShopItemOnClickControl> content = item->popup_control();
    if (!content)
    {
        if (!item->icon())
            return;
        auto dialog = std::make_shared<BuyShopItemControl>(
            item->icon(), item->title(),
            shop::price_text(item->price(), true, "root/shop_screen_farm/buy_item_price/@text"),
            item->description());
        // The choice is made once, when the dialog opens: with 30 in hand a price of 30 can be
        // bought, a price of 31 gets the shortfall text and no buy action.
        if (game_->money() >= item->price())
            dialog->set_on_buy(
                [this, item]
                {
                    // Bought at once, while the dialog only asks to be closed, because this runs
                    // inside its button.
                    item->buy();
                    close_pending_ = true;
                });
        else
            dialog->refuse(shop::shortfall_text(*game_, item->price()));
        dialog->set_on_cancel([this] { close_pending_ = true; });
        content = dialog;
    }
    else
    {
        if (dynamic_cast<BuyWaterControl*>(content.get()))
        {
            // Opening the water dialog is enough to count the hint as seen. The mark keeps
            // show_hint_balloons() from building the balloon again, and the one on screen goes
            // now.
            shop::mark_tutorial_shown(*game_, "buy_water");
            if (buy_water_balloon_)
                buy_water_balloon_->remove_from_parent();
            buy_water_balloon_.reset();
        }
        content->set_on_click([this] { close_pending_ = true; });
    }
    // Only now, when there is surely something to show, does the old popup go. It must happen
    // before popup_point_ is overwritten, so that the old frame shrinks into the point it came
    // from. It also clears close_pending_, so a request meant for the old popup cannot close the
    // new one.
    close_popup();
    popup_content_ = content;
    popup_point_ = point;
    popup_ = open_framed(content, point, controllers_);
}

void ShopControl::close_popup()
{
    close_pending_ = false;
    if (popup_)
        close_framed(popup_, popup_point_, controllers_);
    popup_.reset();
    popup_content_.reset();
}

std::shared_ptr<lumo::Tooltip> ShopControl::open_framed(const std::shared_ptr<lumo::Control>& content,
                                                        const math::Point2<int>& from,
                                                        ControllerList& controllers)
{
    // The parent is handed only a bare pointer, so the caller has to keep the returned frame for
    // as long as it is shown. The animation goes into the list passed in, and whoever owns that
    // list has to update and draw it.
    auto frame = std::make_shared<lumo::Tooltip>("root/buy_shop_item_screen/rubber_back", content);
    const math::Dimensions2<int> size = frame->dimensions();
    // Centred on the screen: a frame of 400 by 300 on 800 by 600 stands at (200, 150).
    frame->set_position(
        {(dimensions().width() - size.width()) / 2, (dimensions().height() - size.height()) / 2});
    add_child(frame.get());
    // Taken while the frame is still visible; only then is it hidden, leaving the growing picture
    // alone on screen until the callback shows the real one.
    const std::shared_ptr<Zest::Image> picture = snapshot_of(*frame);
    frame->set_visible(false);
    // Weak, because the popup can be closed before it has finished growing. The callback then
    // finds no frame and does nothing, and the controller does not keep a closed dialog alive.
    std::weak_ptr<lumo::Tooltip> shown = frame;
    controllers.add(std::make_shared<ComeUpControlFromPointController>(
        picture, from, frame->position(), size, shop_popup_time,
        [shown]
        {
            if (const std::shared_ptr<lumo::Tooltip> frame = shown.lock())
                frame->set_visible(true);
        },
        this, false));
    return frame;
}

void ShopControl::close_framed(const std::shared_ptr<lumo::Tooltip>& frame, const math::Point2<int>& into,
                               ControllerList& controllers)
{
    // The picture is taken before the frame leaves its parent. The shrinking uses only this copy,
    // the position and the size, so the caller may release the frame right after the call.
    const std::shared_ptr<Zest::Image> picture = snapshot_of(*frame);
    controllers.add(std::make_shared<ComeUpControlFromPointController>(
        picture, into, frame->position(), frame->dimensions(), shop_popup_time, nullptr, this, true));
    frame->remove_from_parent();
}

void ShopControl::show_balloon(const std::shared_ptr<lumo::Control>& balloon)
{
    // One balloon at a time: the old one leaves its parent before balloon_ lets go of it, so the
    // parent is not left with a pointer to a released control.
    close_balloon();
    balloon_ = balloon;
    add_child(balloon_.get());
}

void ShopControl::close_balloon()
{
    if (balloon_)
        balloon_->remove_from_parent();
    balloon_.reset();
}

void ShopControl::open_bouquets()
{
    if (bouquets_opener_)
        bouquets_opener_();
}

lumo::EventAcceptance ShopControl::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::CursorEvent*>(event) != nullptr)};
}

// The order matters. The pointer position and the balloon's closing are dealt with for every
// cursor event, also one that a control has already taken; only then does a processed event end
// here, before it can reach the items.
lumo::EventProcessing ShopControl::process_event(const lumo::events::Event* event)
{
    const auto* cursor = dynamic_cast<const lumo::CursorEvent*>(event);
    if (!cursor)
        return {};
    // The panels' buttons open their balloons where the pointer is, also when they took the event.
    pointer_ = cursor->position();
    // The seed list takes every move, also those that leave its balloon, which then closes.
    if (balloon_ && dynamic_cast<const lumo::PositionEvent*>(event) && !balloon_->hit_test(pointer_))
        close_balloon();
    // An open dialog took it: nothing behind the dialog reacts.
    if (event->processor())
        return {};
    if (dynamic_cast<const lumo::SelectPressEvent*>(event))
        press(cursor->position());
    else if (dynamic_cast<const lumo::PositionEvent*>(event))
        mouse_move(cursor->position());
    return {};
}

void ShopControl::on_calculate(float seconds)
{
    update(seconds);
}

void ShopControl::on_draw(Zest::Graphics* graphics)
{
    // Painted from back to front: the field, its weather, the obstacle, the items, and last the
    // popup pictures, so a growing or shrinking dialog passes over the goods.
    if (background_)
        graphics->DrawImage(background_, 0, 0);
    if (weather_overlay_)
        graphics->DrawImage(weather_overlay_, 0, 0);
    if (const std::shared_ptr<Farm> farm = std::as_const(*game_).current_farm())
        farm->marks_obstacle().draw(graphics);
    for (const std::shared_ptr<ShopItem>& item : items_)
        item->draw(graphics);
    controllers_.draw(graphics);
}

} // namespace tavok::sunvale
