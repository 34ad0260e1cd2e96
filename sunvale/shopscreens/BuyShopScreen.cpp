/*
 * Runs a trader's goods as two lists of rows: shown_ for those on screen and waiting_ for goods
 * not available yet. on_enter() fills both from the trader's offer, and on_calculate() moves rows
 * across as their goods become available and takes out rows whose exclusive good was bought. A
 * purchase refreshes all the shown rows, because the money spent changes what the others can
 * offer. Removal waits for on_calculate(), so a row is not destroyed inside its own button's
 * click.
 */
#include "sunvale/shopscreens/BuyShopScreen.h"

#include "lumo/buttons/StringPushButton.h"
#include "lumo/layout/TableLayout.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/BasicSpot.h"
#include "lumo/text/StringSpot.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/towns/Trader.h"

#include <string>

namespace tavok::sunvale
{

// The later initialisers read item_ and not the parameter, which has been moved from by then; this
// relies on item_ being declared before icon_ and exclusive_. A good with a unique key is
// exclusive.
BuyShopScreen::GoodsUnit::GoodsUnit(Game& game, std::function<void()> refresh_all,
                                    std::shared_ptr<InventoryItem> item)
    : game_(game), refresh_all_(std::move(refresh_all)), item_(std::move(item)), icon_(row_icon(*item_)),
      exclusive_(item_->unique_key() != nullptr), buy_button_(std::make_unique<lumo::StringPushButton>(
                                                      this, "", "root/button/shop", "root/button/shop/buy")),
      name_(make_row_text()), count_(make_row_text()), price_(make_row_text())
{
    buy_button_->set_on_click([this] { buy(); });
    set_row_text(*name_, lumo::skin()->text(std::string("root/item_names/@") + item_->name()));
    // Fills the count and price before the table places their spots, so the layout has the real
    // texts to work with.
    refresh();
    lumo::TableLayout table(skin_file_path(), "root/shop_screens/buy_shop_screen/item_table");
    if (icon_)
        table.set_spot(icon_.get(), "item_image");
    table.set_control(buy_button_.get(), "action_1");
    table.set_spot(name_.get(), "item_name");
    if (!exclusive_)
        table.set_spot(count_.get(), "item_count");
    table.set_spot(price_.get(), "item_price");
    table.layout();
    const math::Point2<int> size = table.size();
    set_dimensions({size.x(), size.y()});
}

BuyShopScreen::GoodsUnit::~GoodsUnit() = default;

int BuyShopScreen::GoodsUnit::charge() const
{
    return calc_buy_price(*item_, game_.skills());
}

const std::wstring& BuyShopScreen::GoodsUnit::name_text() const
{
    return name_->text();
}

const std::wstring& BuyShopScreen::GoodsUnit::count_text() const
{
    return count_->text();
}

const std::wstring& BuyShopScreen::GoodsUnit::price_text() const
{
    return price_->text();
}

void BuyShopScreen::GoodsUnit::refresh()
{
    const bool limit = item_->is_limit_reached(&game_);
    if (!exclusive_)
    {
        const std::wstring owned = std::to_wstring(game_.inventory_for(item_.get())->count(item_.get()));
        // The limit wins over the upgrade wording, so an upgrade at its limit reads as max_count.
        // The same number is passed under both names, and the chosen text takes the one it uses.
        const char* path = limit                 ? "root/shop_item/@max_count"
                           : item_->is_upgrade() ? "root/shop_item/@level"
                                                 : "root/shop_item/@count";
        set_row_text(*count_, lumo::skin()->formatted_text(path, {{L"%count%", owned}, {L"%level%", owned}}));
    }
    // The line shows shown_buy_price(), while the button and the purchase go by charge(); having
    // exactly that amount is enough.
    set_row_text(*price_, price_line(shown_buy_price(*item_, game_.skills())));
    buy_button_->set_enabled(game_.money() >= charge() && !limit);
    mark_dirty();
}

void BuyShopScreen::GoodsUnit::buy()
{
    // The button may be pressed by a test or a stale click after the money went.
    if (game_.money() < charge() || item_->is_limit_reached(&game_))
        return;
    game_.add_money(-charge());
    // The inventory gets a clone; the row keeps its own item for counting, pricing and further
    // purchases.
    game_.add_item(item_->clone());
    // The callback may be empty, in which case the refresh() at the end still updates this row.
    if (refresh_all_)
        refresh_all_();
    // Just a mark: the row has to outlive this call, and on_calculate() removes it on its next
    // pass.
    if (exclusive_)
        bought_ = true;
    refresh();
}

void BuyShopScreen::GoodsUnit::advance(float seconds)
{
    if (icon_ && icon_->calculate(seconds))
        mark_dirty();
}

void BuyShopScreen::GoodsUnit::on_draw(Zest::Graphics* graphics)
{
    if (icon_)
        icon_->draw(graphics);
    name_->draw(graphics);
    if (!exclusive_)
        count_->draw(graphics);
    price_->draw(graphics);
}

BuyShopScreen::BuyShopScreen(GameSession& session, Trader& trader)
    : TraderScreen(session, trader, "root/shop_screens/buy_shop_screen")
{
}

BuyShopScreen::~BuyShopScreen()
{
    // The control was given raw pointers, so the rows are taken out before the lists release them.
    // Waiting rows were never added.
    for (const auto& row : shown_)
        row->remove_from_parent();
}

void BuyShopScreen::on_enter()
{
    TraderScreen::on_enter();
    // Entering again starts from nothing, so the old rows leave the control before their list is
    // cleared.
    for (const auto& row : shown_)
        row->remove_from_parent();
    shown_.clear();
    waiting_.clear();
    Trader::ItemList offer;
    trader_.buy_goods(game().item_creator(), offer);
    // Walks shown_ as it is at the time of the call, so rows that join later are refreshed too.
    const auto refresh_all = [this]
    {
        for (const auto& row : shown_)
            row->refresh();
    };
    for (const std::shared_ptr<InventoryItem>& item : offer)
    {
        // Empty entries and unique goods the inventory already has get no row.
        if (!item || game().inventory_for(item.get())->has_same_unique(item.get()))
            continue;
        auto row = std::make_shared<GoodsUnit>(game(), refresh_all, item);
        if (item->is_available(&game()))
        {
            control().add_child(row.get());
            shown_.push_back(row);
        }
        else
            waiting_.push_back(row);
    }
    lay_out_rows();
}

void BuyShopScreen::on_calculate()
{
    TraderScreen::on_calculate();
    bool changed = false;
    for (auto row = shown_.begin(); row != shown_.end();)
    {
        if ((*row)->bought())
        {
            (*row)->remove_from_parent();
            // erase() returns the following row, so the loop goes on without stepping.
            row = shown_.erase(row);
            changed = true;
            continue;
        }
        (*row)->advance(step_seconds_);
        ++row;
    }
    for (auto row = waiting_.begin(); row != waiting_.end();)
    {
        if (!(*row)->item()->is_available(&game()))
        {
            ++row;
            continue;
        }
        // Purchases refresh only shown rows, so a waiting row's count and button may be out of
        // date and are renewed as it joins.
        control().add_child(row->get());
        (*row)->refresh();
        // Copied into shown_ before the erase ends the iterator's use. Rows that join late go to
        // the end, whatever their place in the offer.
        shown_.push_back(*row);
        row = waiting_.erase(row);
        changed = true;
    }
    // One layout covers all the rows that came or went in this pass.
    if (changed)
        lay_out_rows();
}

void BuyShopScreen::lay_out_rows()
{
    std::vector<lumo::Control*> rows;
    for (const auto& row : shown_)
        rows.push_back(row.get());
    lay_out(rows);
}

} // namespace tavok::sunvale
