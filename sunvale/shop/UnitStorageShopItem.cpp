/*
 * Shows the units of the current farm's storage and sells the next one. update_texts rebuilds the
 * pictures, the price and the preview from the storage, and build_buy_panel then sets the panel
 * beside the preview. Pointer moves raise or lower the glow, which update turns into the preview's
 * fill and draw into its opacity. A purchase changes the farm at once but only marks the item for
 * a refresh, which the next update carries out; pointers to its pictures hold no longer than that.
 * Derived classes name the storage and decide which owned units take the pointer.
 */
#include "sunvale/shop/UnitStorageShopItem.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/field/FillProgressImage.h"
#include "sunvale/field/UnitStorage.h"
#include "sunvale/game/Game.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopSupport.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
// The right and bottom edges are outside: at x 10 and width 20, the points 10 to 29 hit and 30
// does not.
bool unit_contains(const FillProgressImage& unit, const math::Point2<int>& point)
{
    const math::Point2<int>& at = unit.position();
    const math::Dimensions2<int> size = unit.dimensions();
    return point.x() >= at.x() && point.x() < at.x() + size.width() && point.y() >= at.y() &&
           point.y() < at.y() + size.height();
}
} // namespace

// The kind is held by reference and must outlive the item. Starting money_seen_ at the present sum
// keeps the first update from reporting a change.
UnitStorageShopItem::UnitStorageShopItem(Game* game, const Kind& kind)
    : game_(game), kind_(kind), glow_(kind.rest, 0.1f, 0.5f), money_seen_(game->money())
{
}

UnitStorageShopItem::~UnitStorageShopItem() = default;

// Looked up at every use, so a change of the current farm is followed. The pointer belongs to that
// farm and should not be stored.
UnitStorage* UnitStorageShopItem::storage() const
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    return farm ? storage_of(*farm) : nullptr;
}

// Needs a storage, which it does not test for; update_texts calls it only after its own null
// check.
std::unique_ptr<FillProgressImage> UnitStorageShopItem::picture_of(unsigned place, float fill) const
{
    UnitStorage* units = storage();
    const std::string root = kind_.skin_root + units->place_name(place);
    auto picture = std::make_unique<FillProgressImage>(
        lumo::skin()->image(root + kind_.back_picture), lumo::skin()->image(root + kind_.content_picture),
        lumo::skin()->image(root + "/mask"), units->place_progress_height(place));
    picture->set_fill(fill);
    picture->set_position(units->place_position(place));
    return picture;
}

void UnitStorageShopItem::update_texts()
{
    // The old pictures go before the storage is looked up, so without a farm no preview or unit is
    // left over from an earlier one.
    next_unit_.reset();
    icon_.reset();
    const std::string unit = kind_.unit;
    title_ = lumo::skin()->text("root/item_names/@" + unit);
    description_ = lumo::skin()->text("root/shop_screen_farm/desc/@" + unit);
    // Points into units_, so it is cleared along with them.
    hovered_unit_ = nullptr;
    units_.clear();
    UnitStorage* units = storage();
    if (!units)
        return;
    unit_price_ = shop::buy_price(*game_, units->next_unit_price());
    const int owned = std::min(units->max_units(), units->fill_count());
    for (int i = 0; i < owned; ++i)
        units_.push_back(picture_of(static_cast<unsigned>(i), units->unit_fill(static_cast<unsigned>(i))));
    // A unit is offered while the limit, the list of places and the story mark all permit it. With
    // a limit of 5 and 4 places, 3 owned units leave one to sell and 4 leave none.
    const bool on_sale = owned < units->max_units() && owned < static_cast<int>(units->places().size()) &&
                         game_->has_mark("shop_" + unit);
    // Called when nothing is on sale too, since that is what removes the hint.
    shop::offer_hint(*game_, unit, on_sale);
    if (on_sale)
    {
        // Owned units fill places 0 to owned - 1, so the count is also the index of the next
        // place.
        next_unit_ = picture_of(static_cast<unsigned>(owned), 0.0f);
        glow_.rest_at(kind_.rest);
        icon_ = shop::full_picture(*next_unit_);
    }
}

Zest::Image* UnitStorageShopItem::icon() const
{
    return next_unit_ ? icon_.get() : nullptr;
}

void UnitStorageShopItem::attach(ShopControl* host)
{
    // The host must be set first: build_buy_panel adds the panel to it, and a derived class may
    // ask for it in attach_extra.
    host_ = host;
    build_buy_panel();
    attach_extra();
}

void UnitStorageShopItem::choose_buy_background()
{
    // A purse that holds exactly the price counts as enough.
    shop::set_panel_background(*buy_panel_, *buy_panel_properties_,
                               game_->money() >= unit_price_ ? "buy_img" : "cant_buy_img");
}

// Runs on attach and after each refresh. The controls are made the first time there is a unit to
// sell; later calls only renew the price, background and place. When nothing is left to sell the
// panel is hidden, not destroyed.
void UnitStorageShopItem::build_buy_panel()
{
    if (!next_unit_)
    {
        if (buy_panel_)
            buy_panel_->set_visible(false);
        return;
    }
    const std::string path = shop::panel_path(*game_, kind_.panel);
    if (!buy_panel_)
    {
        buy_panel_ = std::make_shared<ControlsHolder>();
        host_->add_child(buy_panel_.get());
        buy_panel_properties_ = std::make_shared<lumo::LumoPropertyHolder>(path, false);
        buy_button_ = std::make_shared<lumo::StringButton>(buy_panel_.get(), path + "/button",
                                                           "root/button_styles/shop", nullptr);
        buy_button_->set_text(lumo::skin()->text("root/button/buy_" + std::string(kind_.unit) + "/@label"));
        buy_button_->set_on_click([this] { on_buy_button(); });
        buy_price_text_ = std::make_shared<lumo::TextSpotProp>(buy_panel_.get(), path + "/price",
                                                               std::string(), "lang_property_manager_id");
        buy_price_text_->spot().set_line_alignment(1);
        buy_panel_->add_control(buy_button_);
        buy_panel_->add_spot(buy_price_text_->spot_ptr());
        buy_panel_->fit_to_background();
    }
    choose_buy_background();
    buy_price_ = shop::price_text(unit_price_, true);
    buy_price_text_->spot().set_text(buy_price_);
    buy_button_->relayout();
    const math::Vector2<int> offset = buy_panel_properties_->get_vector("offset", {0, 0});
    const math::Dimensions2<int> size =
        buy_panel_properties_->get_dimensions("dimensions", buy_panel_->dimensions());
    // The panel follows the preview, which moves to another place after a purchase: a preview at
    // (400, 300) with offset (-20, 60) puts it at (380, 360).
    buy_panel_->set_position(
        {next_unit_->position().x() + offset.x(), next_unit_->position().y() + offset.y()});
    buy_panel_->set_dimensions(size);
    buy_panel_->set_visible(!is_locked());
}

const std::wstring& UnitStorageShopItem::buy_price_text() const
{
    return buy_price_;
}

void UnitStorageShopItem::on_buy_button()
{
    // Set only while show_item_popup runs, so that a derived class can tell through buying() that
    // the popup was asked for by this button.
    buying_ = true;
    host_->show_item_popup(this, shop::centre_of(*buy_button_));
    buying_ = false;
}

// Expects the caller to have settled that the player can pay and that a place is free.
void UnitStorageShopItem::buy()
{
    UnitStorage* units = storage();
    if (!units)
        return;
    lumo::play_sound(kind_.sound, false);
    game_->add_money(-unit_price_);
    units->add_unit();
    // Rebuilding right here would destroy the preview and icon while the code that called buy may
    // still be using them.
    refresh_pending_ = true;
}

bool UnitStorageShopItem::update(float seconds)
{
    // Comes first, so that the rest of the step works on the new pictures and panel.
    if (refresh_pending_)
    {
        refresh_pending_ = false;
        update_texts();
        if (host_)
            build_buy_panel();
    }
    const bool animating = glow_.update(seconds);
    if (next_unit_)
        next_unit_->set_fill(glow_.share());
    // Picture i shows place i, so both are walked with the same index.
    if (UnitStorage* units = storage())
        for (size_t i = 0; i < units_.size(); ++i)
            units_[i]->set_fill(units->unit_fill(static_cast<unsigned>(i)));
    if (host_)
        update_extra();
    // Money is compared at each step instead of being announced, which catches any change of the
    // sum, purchases here included.
    const int money = game_->money();
    if (money != money_seen_)
    {
        if (buy_panel_ && buy_panel_properties_)
            choose_buy_background();
        money_changed();
        money_seen_ = money;
    }
    // Reports the glow alone; new fills or a changed background do not count as animation.
    return animating;
}

void UnitStorageShopItem::draw(Zest::Graphics* graphics)
{
    for (const std::shared_ptr<FillProgressImage>& unit : units_)
        unit->draw(graphics);
    if (next_unit_)
        shop::draw_faded(graphics, *next_unit_, glow_.value());
}

FillProgressImage* UnitStorageShopItem::unit_at(const math::Point2<int>& point) const
{
    // Goes backwards through the drawing order, so where pictures overlap the one on top wins. A
    // unit that may not take the pointer lets it through to those below.
    for (auto unit = units_.rbegin(); unit != units_.rend(); ++unit)
        if (unit_hittable(**unit) && unit_contains(**unit, point))
            return unit->get();
    return nullptr;
}

bool UnitStorageShopItem::next_unit_hit(const math::Point2<int>& point) const
{
    return next_unit_ && unit_contains(*next_unit_, point);
}

void UnitStorageShopItem::mouse_move(const math::Point2<int>& point)
{
    const bool was = next_hovered_;
    hovered_unit_ = unit_at(point);
    next_hovered_ = next_unit_hit(point);
    // The glow is told only when the pointer enters or leaves the preview, not on every move
    // within it.
    if (next_hovered_ && !was)
        glow_.rise();
    else if (!next_hovered_ && was)
        glow_.fall();
}

void UnitStorageShopItem::on_hover_end()
{
    // Clearing the flag makes the next mouse_move over the preview count as entering it again.
    if (next_hovered_)
    {
        glow_.fall();
        next_hovered_ = false;
    }
}

// Makes the same two tests as mouse_move but changes no hover state.
bool UnitStorageShopItem::hit_test(const math::Point2<int>& point)
{
    return unit_at(point) != nullptr || next_unit_hit(point);
}

} // namespace tavok::sunvale
