/*
 * Shows the farm's products a page at a time, one kind per slot, and sells them singly or a whole
 * kind at once. refresh() is the centre: it sorts the inventory into kinds, settles the page and
 * its arrows, and hands each slot its list; selling the last piece of a kind leads back to it. The
 * lists share their pieces with the inventory, so a sale marks a piece as removed, drops it from
 * the slot and has the game purge its inventories. old_slots_ holds slots until the next draw, so
 * none is destroyed while its own button's click is still running.
 */
#include "sunvale/shopscreens/SellProductsControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/text/StringSpot.h"
#include "lumo/tooltips/TextTooltip.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/GameEvents.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/items/Product.h"
#include "sunvale/shell/NumberFormat.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tavok::sunvale
{
namespace
{
const std::string sell_products_path = "root/shop_screen_farm/sell_products";

InventoryGroup* farm_products(Game& game)
{
    // The sample serves just to find the inventory that products belong to. The group may be null,
    // and the callers test for that.
    const Product sample;
    return game.inventory_for(&sample)->group("product");
}

std::unique_ptr<lumo::StringSpot> slot_text(const std::string& name)
{
    auto spot = std::make_unique<lumo::StringSpot>();
    lumo::LumoPropertyHolder text(sell_products_path + "/" + name, lumo::lang_property_manager_id);
    // An entry without a position or colour gives the corner {0, 0} and opaque black.
    spot->set_position(text.get_point("position", {0, 0}));
    spot->set_font(lumo::skin()->font_or_null(text.get_value("font", std::string())));
    spot->set_color(text.get_color("color", Zest::Color(0, 0, 0, 255)));
    return spot;
}

std::unique_ptr<lumo::StringButton> slot_button(lumo::Control* parent, const char* name, const char* label)
{
    auto button = std::make_unique<lumo::StringButton>(parent, sell_products_path + "/" + name,
                                                       "root/button_styles/menu_small", nullptr);
    button->set_text_path(label);
    // Stays hidden until set_products() brings a list with something to sell.
    button->set_visible(false);
    return button;
}

void set_slot_text(lumo::StringSpot& spot, const std::wstring& text)
{
    spot.set_text(text);
    // The size follows each new text, as "9" and "10" differ in width.
    spot.set_dimensions(spot.text_size());
}
} // namespace

// Slots count from 0 in the code but from 1 in the skin, so index 0 reads "slots/slot_1".
SellProductsControl::Slot::Slot(int index, SellProductsControl& owner)
    : Control(&owner, ""), owner_(owner),
      slot_holder_(std::make_unique<lumo::PropertyControlHolder>(
          this, sell_products_path + "/slots/slot_" + std::to_string(index + 1), false))
{
    lumo::LumoPropertyHolder image(sell_products_path + "/image", lumo::lang_property_manager_id);
    image_pos_ = image.get_point("position", {0, 0});
    image_size_ = image.get_dimensions("dimensions", {50, 50});
    count_text_ = slot_text("count_text");
    price_text_ = slot_text("price_text");
    sell_button_ = slot_button(this, "sell", "root/button/shop/sell/@label");
    sell_all_button_ = slot_button(this, "sell_all", "root/button/shop/sell_all/@label");
    sell_button_->set_on_click([this] { sell_one(); });
    sell_all_button_->set_on_click([this] { sell_all(); });
    // A child laid over the picture to carry the tooltip, as the picture itself is drawn by
    // on_draw() and is no control.
    hover_area_ = std::make_unique<lumo::Control>(this, "");
    hover_area_->set_visible(false);
}

SellProductsControl::Slot::~Slot() = default;

const std::wstring& SellProductsControl::Slot::count_text() const
{
    return count_text_->text();
}

const std::wstring& SellProductsControl::Slot::price_text() const
{
    return price_text_->text();
}

void SellProductsControl::Slot::set_products(Items products)
{
    products_ = std::move(products);
    // The first piece speaks for the whole list, which product_lists() fills with a single kind.
    // For an empty list the old price text stays, but on_draw() stops before drawing it.
    if (!products_.empty())
    {
        const InventoryItem& first = *products_.front();
        Game& game = owner_.game();
        // The price a sale pays, the difficulty's coefficient included.
        const int shown = calc_sell_price(first, game.skills());
        set_slot_text(*price_text_,
                      lumo::skin()->formatted_text(
                          "root/shop_screen_farm/sell_prod/@price",
                          {{L"%price%", format_number(shown, lumo::skin()->text("root/delimiter/@text"))}}));
        hover_area_->set_tooltip(lumo::make_text_tooltip(
            "root/tooltip", lumo::skin()->text(std::string("root/item_names/@") + first.name() + "_desc")));
    }
    update_count_text();
    hover_area_->set_position(image_pos_);
    hover_area_->set_dimensions(image_size_);
    const bool shown = !products_.empty();
    hover_area_->set_visible(shown);
    sell_button_->set_visible(shown);
    sell_all_button_->set_visible(shown);
    mark_dirty();
}

void SellProductsControl::Slot::clear()
{
    // The texts keep their words; an empty list is enough to stop on_draw() from showing them.
    products_.clear();
    sell_button_->set_visible(false);
    sell_all_button_->set_visible(false);
    hover_area_->set_tooltip(nullptr);
    hover_area_->set_visible(false);
    mark_dirty();
}

void SellProductsControl::Slot::update_count_text()
{
    set_slot_text(*count_text_, std::to_wstring(products_.size()));
}

void SellProductsControl::Slot::sell_one()
{
    if (products_.empty())
        return;
    lumo::play_sound("data/sounds/sell_one", false);
    Game& game = owner_.game();
    // This reference keeps the piece alive after it leaves the slot's list and the inventories are
    // purged.
    const std::shared_ptr<InventoryItem> piece = products_.front();
    const int income = calc_sell_price(*piece, game.skills());
    game.add_money(income);
    game.events().goods_sold(income);
    if (owner_.on_sold_)
        owner_.on_sold_(piece);
    // The mark has to be set before purge_inventories() runs, while on_sold_ above still sees the
    // piece unmarked.
    piece->mark_removed();
    products_.pop_front();
    game.purge_inventories();
    // With the last piece gone, refresh() closes the gap by handing the slots their lists anew,
    // and may step back a page. Otherwise the kinds are unchanged and a new count is enough.
    if (products_.empty())
        owner_.refresh();
    else
        update_count_text();
    mark_dirty();
}

void SellProductsControl::Slot::sell_all()
{
    if (products_.empty())
        return;
    lumo::play_sound("data/sounds/sell_all", false);
    Game& game = owner_.game();
    const int first_income = calc_sell_price(*products_.front(), game.skills());
    for (const std::shared_ptr<InventoryItem>& piece : products_)
    {
        game.add_money(calc_sell_price(*piece, game.skills()));
        game.events().goods_sold(first_income);
        if (owner_.on_sold_)
            owner_.on_sold_(piece);
        piece->mark_removed();
    }
    // Has to wait until the loop is over, since it empties the very list the loop walks. The
    // refresh() at the end then gives this slot whatever kind now falls to it.
    clear();
    game.purge_inventories();
    owner_.refresh();
}

math::Rect<int> SellProductsControl::Slot::picture_rect(const math::Dimensions2<int>& picture,
                                                        const math::Point2<int>& at,
                                                        const math::Dimensions2<int>& size)
{
    // Shrinks the picture to fit the box, keeping its proportions, and centres it; a smaller
    // picture is not enlarged. A 40 by 200 picture in a 50 by 50 box at {10, 10} passes the width
    // test, then becomes 40 * 50 / 200 = 10 wide and 50 high, giving {30, 10, 40, 60}.
    int width = picture.width();
    int height = picture.height();
    if (width > size.width() && width > 0)
    {
        // The height is scaled by the old width, so it must be set before the width is
        // overwritten. The height test then works on the reduced size, so a picture too large both
        // ways ends up within the box.
        height = static_cast<int>(std::lround(static_cast<double>(height) * size.width() / width));
        width = size.width();
    }
    if (height > size.height() && height > 0)
    {
        width = static_cast<int>(std::lround(static_cast<double>(width) * size.height() / height));
        height = size.height();
    }
    const int x = at.x() + (size.width() - width) / 2;
    const int y = at.y() + (size.height() - height) / 2;
    return {x, y, x + width, y + height};
}

void SellProductsControl::Slot::on_draw(Zest::Graphics* graphics)
{
    if (products_.empty())
        return;
    const std::string name = products_.front()->name();
    if (Zest::Image* picture = lumo::skin()->image_or_null("root/products/" + name))
    {
        const math::Rect<int> place =
            picture_rect({picture->GetWidth(), picture->GetHeight()}, image_pos_, image_size_);
        graphics->DrawImage(picture, place.min().x(), place.min().y(), place.max().x() - place.min().x(),
                            place.max().y() - place.min().y());
    }
    // With quest debugging on, the text also shows what the inventory counts: 3 pieces in the slot
    // and 5 counted read "3/5".
    if (lumo::debug_quests())
        if (const std::shared_ptr<InventoryItem> sample = owner_.game().item_creator().create_item(name))
        {
            const int owned = owner_.game().inventory_for(sample.get())->count(sample.get());
            set_slot_text(*count_text_, std::to_wstring(products_.size()) + L"/" + std::to_wstring(owned));
        }
    count_text_->draw(graphics);
    price_text_->draw(graphics);
}

SellProductsControl::SellProductsControl(Game* game, Sold on_sold)
    : Control(nullptr, ""), game_(game), on_sold_(std::move(on_sold)),
      holder_(std::make_unique<lumo::PropertyControlHolder>(this, sell_products_path, false))
{
    // The count read now builds the first slots, and the updater builds them again for a changed
    // count. Without the entry there are no slots.
    build_slots(holder_->get_int(
        "slots_count", 0, properties::make_property_updater<int>([this](int count) { build_slots(count); })));
    page_start_ = 0;
    refresh();
}

SellProductsControl::~SellProductsControl() = default;

void SellProductsControl::build_slots(int count)
{
    // The slots leave the control at once but live on in old_slots_ until the next draw. The new
    // ones start empty and get their products from refresh().
    for (const std::shared_ptr<Slot>& slot : slots_)
        slot->remove_from_parent();
    old_slots_.insert(old_slots_.end(), slots_.begin(), slots_.end());
    slots_.clear();
    for (int i = 0; i < count; ++i)
        slots_.push_back(std::make_shared<Slot>(i, *this));
}

std::vector<SellProductsControl::Items> SellProductsControl::product_lists() const
{
    std::vector<Items> lists;
    const InventoryGroup* group = farm_products(*game_);
    if (!group)
        return lists;
    // Each list copies the shared pointers, so purging the group later does not disturb what a
    // slot holds. Kinds without pieces are skipped, which keeps front() valid in the sort below.
    for (const auto& [name, pieces] : group->items())
        if (!pieces.empty())
            lists.emplace_back(pieces.begin(), pieces.end());
    const auto sort_index = [](const Items& list)
    {
        const auto* product = dynamic_cast<const Product*>(list.front().get());
        return product ? product->sort_index() : 0;
    };
    // A stable sort keeps the group's own order among equal indexes: 3, 0, 3 becomes 0, 3, 3 with
    // the first 3 still ahead. A piece that is not a Product sorts as 0.
    std::stable_sort(lists.begin(), lists.end(),
                     [&](const Items& a, const Items& b) { return sort_index(a) < sort_index(b); });
    return lists;
}

int SellProductsControl::product_kinds() const
{
    // Counts the same kinds that would get slots, so kinds with no pieces left do not add a page.
    return static_cast<int>(product_lists().size());
}

void SellProductsControl::refresh()
{
    // The slots stay in use; this second reference just lasts until the next draw, even if
    // build_slots() replaces them before then.
    old_slots_.insert(old_slots_.end(), slots_.begin(), slots_.end());
    for (const std::shared_ptr<Slot>& slot : slots_)
        slot->clear();
    if (!farm_products(*game_))
        return;
    const std::vector<Items> lists = product_lists();
    const int kinds = static_cast<int>(lists.size());
    // Selling out the last page leaves its start past the end. With a page_step of 4, 8 kinds and
    // a start of 8, nothing is left to show, so the start goes back to 4.
    if (kinds - page_start_ > 0)
        has_next_ = true;
    else
    {
        has_next_ = false;
        page_start_ = std::max(0, page_start_ - page_step);
    }
    // Overrules the value set above when the page reaches the end: from start 4 with a step of 4,
    // 8 kinds leave nothing further, while 9 leave one and keep the arrow.
    if (kinds - page_start_ - page_step <= 0)
        has_next_ = false;
    // A start from 1 up to page_step leaves has_prev_ as it was; next_page() sets it when it moves
    // forward.
    if (page_start_ <= 0)
        has_prev_ = false;
    else if (page_start_ > page_step)
        has_prev_ = true;
    size_t slot = 0;
    // Stops at whichever runs out first. Slots beyond the last kind stay cleared from above, and
    // kinds beyond the last slot are not shown on this page.
    for (size_t i = static_cast<size_t>(page_start_); i < lists.size() && slot < slots_.size(); ++i, ++slot)
        slots_[slot]->set_products(lists[i]);
    mark_dirty();
}

void SellProductsControl::next_page()
{
    // Moves on just when a kind lies beyond this page: with a step of 4 from start 0, 5 kinds
    // allow it and 4 do not. The slots keep their products until refresh() is called.
    if (farm_products(*game_) && product_kinds() > page_start_ + page_step)
    {
        page_start_ += page_step;
        has_prev_ = true;
    }
}

void SellProductsControl::prev_page()
{
    if (!farm_products(*game_))
        return;
    // Held at 0, so a start smaller than page_step cannot become negative. As in next_page(), the
    // slots change with the next refresh().
    if (page_start_ > 0)
        page_start_ = std::max(0, page_start_ - page_step);
    if (page_start_ == 0)
        has_prev_ = false;
}

// Draws nothing itself, since the slots are children with their own on_draw(). The draw is simply
// the moment at which replaced slots lose their last reference here.
void SellProductsControl::on_draw(Zest::Graphics*)
{
    // A slot whose button started a refresh has returned by now.
    old_slots_.clear();
}

} // namespace tavok::sunvale
