#include "sunvale/shop/ShopControl.h"

#include "lumo/controls/Tooltip.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/ComeUpControlFromPointController.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shop/BuyShopItemControl.h"
#include "sunvale/shop/BuyWaterControl.h"
#include "sunvale/shop/ShopItem.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "sunvale/shop/ShopSupport.h"
#include "tavok/log/LogChannel.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/StringUtil.h"

#include <sstream>

namespace tavok::sunvale
{
namespace
{
constexpr float shop_popup_time = 0.15f;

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
}

ShopControl::~ShopControl()
{
    // The items reach back into the host as they go, so they go while it is whole.
    hovered_ = nullptr;
    items_.clear();
    close_balloon();
}

void ShopControl::fill()
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    const std::string location = farm ? farm->location_name() : game_->location();
    std::string list;
    if (const lumo::xml::Document* document = location_document(location))
        if (const lumo::xml::Node::Ptr node = document->find_node("farm/shop/buy"))
            if (const lumo::xml::Attribute* items = node->find_attribute("items"))
                list = Zest::WStringToString(items->value());
    fill(shop_keys(list), location_file_path(location));
}

void ShopControl::fill(const std::vector<std::string>& keys, const std::string& file)
{
    close_popup();
    hovered_ = nullptr;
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
            default_error_log.line() << file << ": " << error.what();
            continue;
        }
        if (!item->is_available(game_))
            continue;
        items_.push_back(item);
        item->attach(this);
    }
}

bool ShopControl::update(float seconds)
{
    if (close_pending_)
    {
        close_pending_ = false;
        close_popup();
    }
    controllers_.update(seconds);
    bool redraw = !controllers_.empty();
    for (const std::shared_ptr<ShopItem>& item : items_)
        redraw = item->update(seconds) || redraw;
    if (redraw)
        mark_dirty();
    return redraw;
}

ShopItem* ShopControl::item_at(const math::Point2<int>& point) const
{
    for (const std::shared_ptr<ShopItem>& item : items_)
        if (item->hit_test(point))
            return item.get();
    return nullptr;
}

void ShopControl::set_cursor(int kind)
{
    if (kind == cursor_)
        return;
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
            hovered_->hover_off();
            set_cursor(ShopItem::cursor_normal);
        }
        hovered_ = under;
        if (hovered_)
            hovered_->hover_on();
    }
    if (hovered_)
    {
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
        if (game_->money() >= item->price())
            dialog->set_on_buy(
                [this, item]
                {
                    item->buy();
                    close_pending_ = true;
                });
        dialog->set_on_cancel([this] { close_pending_ = true; });
        content = dialog;
    }
    else
    {
        if (dynamic_cast<BuyWaterControl*>(content.get()))
            shop::mark_tutorial_shown(*game_, "buy_water");
        content->set_on_click([this] { close_pending_ = true; });
    }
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
    auto frame = std::make_shared<lumo::Tooltip>("root/buy_shop_item_screen/rubber_back", content);
    const math::Dimensions2<int> size = frame->dimensions();
    frame->set_position(
        {(dimensions().width() - size.width()) / 2, (dimensions().height() - size.height()) / 2});
    add_child(frame.get());
    const std::shared_ptr<Zest::Image> picture = snapshot_of(*frame);
    frame->set_visible(false);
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
    const std::shared_ptr<Zest::Image> picture = snapshot_of(*frame);
    controllers.add(std::make_shared<ComeUpControlFromPointController>(
        picture, into, frame->position(), frame->dimensions(), shop_popup_time, nullptr, this, true));
    frame->remove_from_parent();
}

void ShopControl::show_balloon(const std::shared_ptr<lumo::Control>& balloon)
{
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

lumo::EventProcessing ShopControl::process_event(const lumo::events::Event* event)
{
    const auto* cursor = dynamic_cast<const lumo::CursorEvent*>(event);
    if (!cursor)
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
    for (const std::shared_ptr<ShopItem>& item : items_)
        item->draw(graphics);
    controllers_.draw(graphics);
}

} // namespace tavok::sunvale
