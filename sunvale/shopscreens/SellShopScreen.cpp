/*
 * Lets the player sell owned goods to a trader, one row per kind, and takes sold-out rows off the
 * screen. Entering rebuilds the rows: the trader sorts an inventory into named lists, and each
 * non-empty list becomes a row that holds the item pointers. A click pays the money, marks the
 * items removed and purges the inventories. A row with nothing left only raises its done flag, and
 * the next calculation step detaches it and lays the others out again.
 */
#include "sunvale/shopscreens/SellShopScreen.h"

#include "lumo/buttons/StringPushButton.h"
#include "lumo/layout/TableLayout.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/spots/BasicSpot.h"
#include "lumo/text/StringSpot.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/towns/Trader.h"

#include <map>
#include <string>

namespace tavok::sunvale
{

// The list must hold at least one item, because the icon, name and price are read from the front
// one. The icon is built from items_, not from the moved-out parameter, which works because items_
// is declared before icon_.
SellShopScreen::GoodsUnit::GoodsUnit(Game& game, Items items)
    : game_(game), items_(std::move(items)), icon_(row_icon(*items_.front())),
      sell_button_(
          std::make_unique<lumo::StringPushButton>(this, "", "root/button/shop", "root/button/shop/sell")),
      sell_all_button_(std::make_unique<lumo::StringPushButton>(this, "", "root/button/shop",
                                                                "root/button/shop/sell_all")),
      name_(make_row_text()), count_(make_row_text()), price_(make_row_text())
{
    sell_button_->set_on_click([this] { sell_one(); });
    sell_all_button_->set_on_click([this] { sell_all(); });
    const InventoryItem& first = *items_.front();
    set_row_text(*name_, lumo::skin()->text(std::string("root/item_names/@") + first.name()));
    set_row_text(*price_, price_line(shown_sell_price(first, game_.skills())));
    update_count();
    lumo::TableLayout table(skin_file_path(), "root/shop_screens/sell_shop_screen/item_table");
    if (icon_)
        table.set_spot(icon_.get(), "item_image");
    table.set_control(sell_button_.get(), "action_1");
    table.set_control(sell_all_button_.get(), "action_2");
    table.set_spot(name_.get(), "item_name");
    table.set_spot(count_.get(), "item_count");
    table.set_spot(price_.get(), "item_price");
    table.layout();
    // The size is known only after layout(), so the row takes its own dimensions last.
    const math::Point2<int> size = table.size();
    set_dimensions({size.x(), size.y()});
}

SellShopScreen::GoodsUnit::~GoodsUnit() = default;

const std::wstring& SellShopScreen::GoodsUnit::name_text() const
{
    return name_->text();
}

const std::wstring& SellShopScreen::GoodsUnit::count_text() const
{
    return count_->text();
}

const std::wstring& SellShopScreen::GoodsUnit::price_text() const
{
    return price_->text();
}

void SellShopScreen::GoodsUnit::update_count()
{
    set_row_text(*count_, lumo::skin()->formatted_text("root/shop_item/@count",
                                                       {{L"%count%", std::to_wstring(items_.size())}}));
}

// Pays for and drops the front item. With three items the count text goes to 2; selling the last
// one leaves the text alone and raises done_ instead. An empty list does nothing, so a late click
// on a finished row pays no money.
void SellShopScreen::GoodsUnit::sell_one()
{
    if (items_.empty())
        return;
    lumo::play_sound("data/sounds/sell_one", false);
    const std::shared_ptr<InventoryItem> item = items_.front();
    game_.add_money(calc_sell_price(*item, game_.skills()));
    item->mark_removed();
    items_.pop_front();
    if (items_.empty())
        done_ = true;
    else
        update_count();
    mark_dirty();
    game_.purge_inventories();
}

// The unit price of the front item is paid for every piece: five items at 12 bring 60. The total
// is worked out before the list is cleared, since both the price and the count come from it.
void SellShopScreen::GoodsUnit::sell_all()
{
    if (items_.empty())
        return;
    lumo::play_sound("data/sounds/sell_all", false);
    game_.add_money(calc_sell_price(*items_.front(), game_.skills()) * static_cast<int>(items_.size()));
    for (const std::shared_ptr<InventoryItem>& item : items_)
        item->mark_removed();
    items_.clear();
    // The row is flagged, not removed, because this runs inside the click of a button the row
    // owns; on_calculate erases it later.
    done_ = true;
    mark_dirty();
    game_.purge_inventories();
}

// Repaints only when the icon reports a change, so a still picture costs no redraw.
void SellShopScreen::GoodsUnit::advance(float seconds)
{
    if (icon_ && icon_->calculate(seconds))
        mark_dirty();
}

void SellShopScreen::GoodsUnit::on_draw(Zest::Graphics* graphics)
{
    if (icon_)
        icon_->draw(graphics);
    name_->draw(graphics);
    count_->draw(graphics);
    price_->draw(graphics);
}

SellShopScreen::SellShopScreen(GameSession& session, Trader& trader)
    : TraderScreen(session, trader, "root/shop_screens/sell_shop_screen")
{
}

// The parent was given raw pointers, so the rows are detached before rows_ lets go of them.
SellShopScreen::~SellShopScreen()
{
    for (const auto& row : rows_)
        row->remove_from_parent();
}

// Appends to rows_, in name order within one call. A kind found in both inventories gets two rows,
// as each call makes its own.
void SellShopScreen::add_rows(InventoryManager& inventory)
{
    std::map<std::string, Trader::ItemList> goods;
    trader_.sell_goods(inventory, goods);
    for (auto& [name, items] : goods)
    {
        // GoodsUnit reads the front item, so an empty list must not reach it.
        if (items.empty())
            continue;
        auto row = std::make_shared<GoodsUnit>(game(), std::move(items));
        control().add_child(row.get());
        rows_.push_back(row);
    }
}

void SellShopScreen::on_enter()
{
    TraderScreen::on_enter();
    for (const auto& row : rows_)
        row->remove_from_parent();
    // Without this, entering again would show every row twice.
    rows_.clear();
    add_rows(game().inventory());
    if (const std::shared_ptr<Farm> farm = game().current_farm())
        add_rows(*farm->inventory());
    lay_out_rows();
}

// Erasing yields the next row, so the iterator moves on by itself only for rows that stay. The
// layout runs once after the loop, however many rows went.
void SellShopScreen::on_calculate()
{
    TraderScreen::on_calculate();
    bool removed = false;
    for (auto row = rows_.begin(); row != rows_.end();)
    {
        if ((*row)->done())
        {
            (*row)->remove_from_parent();
            row = rows_.erase(row);
            removed = true;
            continue;
        }
        (*row)->advance(step_seconds_);
        ++row;
    }
    if (removed)
        lay_out_rows();
}

void SellShopScreen::lay_out_rows()
{
    std::vector<lumo::Control*> rows;
    for (const auto& row : rows_)
        rows.push_back(row.get());
    lay_out(rows);
}

} // namespace tavok::sunvale
