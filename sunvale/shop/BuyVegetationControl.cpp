/*
 * Builds a row of seed entries from the farm's list, then lets the pointer pick one and a press
 * buy it. Position events set hovered_, which a select press passes to choose() and on_draw()
 * outlines. choose() either runs the buy callback or starts the blink, which advances only through
 * calls of blink(). Prices and affordability are worked out once, in the constructor, so money
 * gained or spent while the list is open does not change its entries.
 */
#include "sunvale/shop/BuyVegetationControl.h"

#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/shell/NumberFormat.h"
#include "sunvale/shop/ShopItem.h"
#include "tavok/error/ReportThrow.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
constexpr int seed_column_gap = 5;
constexpr int seed_list_escape_key = 27;
const Zest::Color seed_text_color(255, 255, 255);
const Zest::Color short_money_color(160, 160, 160);
const Zest::Color blink_color(255, 0, 0);
const Zest::Color hover_color(255, 255, 0);
const Zest::Color short_money_hover_color(190, 190, 190);
constexpr int hover_inner_alpha = 150;

lumo::Skin& seed_skin()
{
    // Checked here so that a list opened too early fails with a named error instead of a null
    // dereference.
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw_runtime_error(SourceLocation::here(), "Seed list: no skin has been created");
    return *skin;
}

// No picture counts as 0 pixels, which lets the layout sums go without null checks.
int width_of(const Zest::Image* image)
{
    return image ? image->GetWidth() : 0;
}

int height_of(const Zest::Image* image)
{
    return image ? image->GetHeight() : 0;
}

} // namespace

// Works in two passes: the first measures each entry and finds the tallest picture and text, the
// second uses these to set the base line and the text row, which cannot be known earlier.
BuyVegetationControl::BuyVegetationControl(Farm& farm, Buy on_buy, std::function<void()> on_cancel)
    : on_buy_(std::move(on_buy)), on_cancel_(std::move(on_cancel))
{
    lumo::Skin& skin = seed_skin();
    Zest::Font* font = skin.font("root/font/buy_vegetation");
    const Game& game = *farm.game();
    const std::wstring delimiter = skin.text("root/delimiter/@text");
    int column_x = 0;
    int highest_picture = 0;
    int highest_text = 0;
    for (const std::string& name : farm.buy_vegetations())
    {
        Entry entry;
        entry.vegetation = std::make_shared<Vegetation>();
        entry.vegetation->change_to(name);
        entry.position = {column_x, 0};
        const Zest::Image* picture = entry.vegetation->image();
        const int price = calc_buy_price(*entry.vegetation, game.skills());
        TextParams params;
        set_text_param(params, L"%vegetation_name%", skin.text("root/item_names/@" + name));
        set_text_param(params, L"%price%", format_number(price, delimiter));
        // Money equal to the price is enough.
        entry.affordable = game.money() >= price;
        entry.price = price;
        entry.text = std::make_shared<lumo::TextSpot>();
        entry.text->set_font(font);
        // A word wider than the picture stays whole, so a text can come out wider than its
        // picture; the column step below and picture_x() both allow for that.
        entry.text->set_break_long_words(false);
        entry.text->set_block_alignment(1);
        entry.text->set_text(skin.formatted_text("root/shop_screen_farm/buy_veg_buy/@text", params));
        entry.text->set_color(entry.affordable ? seed_text_color : short_money_color);
        // The picture's width is the wrapping width; the size is read back only after relayout().
        entry.text->set_dimensions({width_of(picture), 0});
        entry.text->relayout();
        const math::Dimensions2<int> text = entry.text->dimensions();
        highest_picture = std::max(highest_picture, height_of(picture));
        highest_text = std::max(highest_text, text.height());
        // The wider of picture and text sets the step: a 40 pixel picture over a 52 pixel text
        // moves the next column on by 57.
        column_x += std::max(width_of(picture), text.width()) + seed_column_gap;
        entries_.push_back(std::move(entry));
    }
    // Takes off the gap after the last column; with no seeds the sum would be -5, so it is held at
    // 0.
    const int width = std::max(0, column_x - seed_column_gap);
    // Pictures stand on one base line, the texts centred in one row under them.
    for (Entry& entry : entries_)
    {
        const Zest::Image* picture = entry.vegetation->image();
        const int picture_width = width_of(picture);
        // With a highest picture of 90, one 60 high starts at 30 and ends on the base line at 90.
        entry.position = {entry.position.x(), highest_picture - height_of(picture)};
        const math::Dimensions2<int> text = entry.text->dimensions();
        // A 40 pixel text under a 60 pixel picture moves right by 10. A wider text stays at the
        // column's left edge, and picture_x() shifts the picture instead.
        const int x = text.width() > picture_width ? entry.position.x()
                                                   : entry.position.x() + (picture_width - text.width()) / 2;
        entry.text->set_position({x, highest_picture + (highest_text - text.height()) / 2});
        entry.text->set_dimensions({text.width(), highest_text});
    }
    set_position({0, 0});
    set_dimensions({width, highest_picture + highest_text});
}

BuyVegetationControl::~BuyVegetationControl() = default;

// An index past the end is ignored. A short purse leaves the list open and reports the price on
// each press, even when the blink is already running.
void BuyVegetationControl::choose(size_t index)
{
    if (index >= entries_.size())
        return;
    if (!entries_[index].affordable)
    {
        // A second press during the blink does not start it again.
        if (!blinking_)
        {
            // Counts 3, 2, 1, 0 and stops below zero, one period each. Odd counts draw red, so the
            // texts go red, own, red, own over four periods, at least 0.3 seconds.
            blinks_left_ = blink_count;
            blink_timer_ = blink_period;
            blinking_ = true;
        }
        // Called through a copy, so the function stays alive even if the handler replaces it or
        // destroys this list.
        const std::function<void(int)> on_short = on_short_;
        if (on_short)
            on_short(entries_[index].price);
        return;
    }
    // The callback closes the list: neither it nor the plant may go with it.
    const Buy buy = on_buy_;
    const std::shared_ptr<Vegetation> vegetation = entries_[index].vegetation;
    if (buy)
        buy(vegetation);
}

void BuyVegetationControl::close()
{
    // The copy outlives this control should the callback destroy it.
    const std::function<void()> cancel = on_cancel_;
    if (cancel)
        cancel();
}

bool BuyVegetationControl::blink(float seconds)
{
    if (!blinking_)
        return false;
    blink_timer_ -= seconds;
    if (blink_timer_ > 0.0f)
        return true;
    // A call takes at most one step and the overshoot is dropped, so a long frame slows the blink
    // rather than skipping a colour.
    if (--blinks_left_ < 0)
        blinking_ = false;
    else
        blink_timer_ = blink_period;
    // The call that ends the blink still asks for a redraw.
    return true;
}

// A 40 pixel picture over a 52 pixel text is moved right by 6.
int BuyVegetationControl::picture_x(const Entry& entry) const
{
    const int picture_width = width_of(entry.vegetation->image());
    const int text_width = entry.text->dimensions().width();
    return entry.position.x() + (text_width > picture_width ? (text_width - picture_width) / 2 : 0);
}

void BuyVegetationControl::hover(const math::Point2<int>& point)
{
    // Cleared first, so a point outside the control or between entries leaves nothing hovered.
    hovered_ = -1;
    if (hit_test(point))
    {
        // The point comes in absolute coordinates, while entry positions are relative to the
        // control.
        const math::Point2<int> origin = absolute_position();
        const int x = point.x() - origin.x();
        const int y = point.y() - origin.y();
        for (size_t i = 0; i < entries_.size(); ++i)
        {
            const Entry& entry = entries_[i];
            const Zest::Image* picture = entry.vegetation->image();
            const int right = entry.position.x() + width_of(picture);
            // Picture top plus picture height is the shared base line, so each entry reaches down
            // to the end of the text row. The right and bottom edges themselves are outside.
            const int bottom = entry.position.y() + height_of(picture) + entry.text->dimensions().height();
            if (x >= entry.position.x() && x < right && y >= entry.position.y() && y < bottom)
            {
                hovered_ = static_cast<int>(i);
                break;
            }
        }
    }
    mark_dirty();
}

// Takes just the three kinds that process_event() handles; a kind added there must be added here
// too.
lumo::EventAcceptance BuyVegetationControl::accepts_event(const lumo::events::Event* event)
{
    const bool wanted = dynamic_cast<const lumo::PositionEvent*>(event) ||
                        dynamic_cast<const lumo::SelectPressEvent*>(event) ||
                        dynamic_cast<const lumo::KeyPressEvent*>(event);
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

lumo::EventProcessing BuyVegetationControl::process_event(const lumo::events::Event* event)
{
    if (const auto* move = dynamic_cast<const lumo::PositionEvent*>(event))
        hover(move->position());
    else if (dynamic_cast<const lumo::SelectPressEvent*>(event))
    {
        // The press carries no position into this code: it acts on the entry found by the last
        // position event, and does nothing while that is -1.
        if (hovered_ >= 0)
            choose(static_cast<size_t>(hovered_));
    }
    else if (const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event))
    {
        if (key->key_code() == seed_list_escape_key)
            close();
    }
    // No member is touched after choose() or close(), since their callbacks may have destroyed
    // this control.
    return lumo::EventProcessing::yes();
}

void BuyVegetationControl::on_draw(Zest::Graphics* graphics)
{
    // During a blink every text turns red, not just that of the pressed seed.
    const bool red = blinking_ && blinks_left_ % 2 == 1;
    const int height = dimensions().height();
    for (size_t i = 0; i < entries_.size(); ++i)
    {
        const Entry& entry = entries_[i];
        Zest::Image* picture = entry.vegetation->image();
        const int x = picture_x(entry);
        if (picture)
            graphics->DrawImage(picture, x, entry.position.y());
        if (red)
        {
            // The own colour is put back after drawing, otherwise the text would stay red and lose
            // its affordable or greyed look.
            const Zest::Color own = entry.text->color();
            entry.text->set_color(blink_color);
            entry.text->draw(graphics);
            entry.text->set_color(own);
        }
        else
            entry.text->draw(graphics);
        if (static_cast<int>(i) != hovered_)
            continue;
        Zest::Color outline = entry.affordable ? hover_color : short_money_hover_color;
        const int picture_width = width_of(picture);
        graphics->SetColor(outline);
        graphics->DrawRect(x, 0, picture_width - 1, height - 3);
        // The same colour again, more transparent and one pixel further in on each side: for a 40
        // pixel picture the outer rectangle runs from x to x + 39, the inner from x + 1 to x + 38.
        outline.SetAlpha(hover_inner_alpha);
        graphics->SetColor(outline);
        graphics->DrawRect(x + 1, 1, picture_width - 3, height - 5);
    }
}

} // namespace tavok::sunvale
