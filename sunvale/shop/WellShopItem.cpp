/*
 * Offers the farm's next well with its pail, drawn at its place on the farm and faded until the
 * pointer is on it. update_texts() gathers everything: level, item, price, pictures, positions and
 * the shop icon. The other methods work from the fields it leaves, so it has to run before
 * attach(), is_available() or buy() can do anything useful. A purchase that leaves a further level
 * to buy sets a flag, and the next update() reloads the item for that level. Two hover values run
 * side by side, one for opacity and one for the water in the pail.
 */
#include "sunvale/shop/WellShopItem.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/FillProgressImage.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/images/ImageHitTest.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/shop/ShopFarm.h"
#include "sunvale/shop/ShopSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{
// The attribute's text, or nothing when the node lacks it.
bool well_entry(const lumo::xml::Node& node, const std::string& name, std::string& value)
{
    const lumo::xml::Attribute* attribute = node.find_attribute(name);
    // The caller's value is left untouched when the attribute is missing.
    if (!attribute)
        return false;
    value = Zest::WStringToString(attribute->value());
    return true;
}

// A copy of the picture's pixels for the opacity test.
std::unique_ptr<Zest::MemoryImage> well_mask_of(Zest::Image* picture)
{
    auto mask = std::make_unique<Zest::MemoryImage>();
    mask->Create(picture->GetWidth(), picture->GetHeight());
    // Cleared before drawing, so the places the picture leaves transparent stay transparent in the
    // mask.
    mask->ClearBits();
    Zest::Graphics graphics(mask.get());
    graphics.DrawImage(picture, 0, 0);
    return mask;
}

Obstacle* well_obstacle(Farm& farm, const std::string& name)
{
    // The farm reports an unknown name by throwing; turned into null here, it lets update_texts()
    // go on with the well position it already has.
    try
    {
        return farm.dynamic_obstacle(name);
    }
    catch (const std::out_of_range&)
    {
        return nullptr;
    }
}
} // namespace

WellShopItem::WellShopItem(Game* game) : PriceShopItem(game, "well") {}

WellShopItem::~WellShopItem() = default;

std::string WellShopItem::level_name(const char* stem, int level, bool upgrade)
{
    // Covers negative levels too: the fallback in update_texts() passes level - 1, which is -1 on
    // a farm without a well and still gives the plain stem.
    if (level <= 0)
        return stem;
    return std::string(stem) + "_" + std::to_string(upgrade ? level + 1 : level);
}

bool WellShopItem::can_upgrade() const
{
    const std::shared_ptr<Farm> farm = game()->current_farm();
    if (!farm || !farm->well_enabled())
        return false;
    const int level = shop::well_level(*farm);
    // Level 0 needs the mark "shop_well", level 1 "shop_well_2" and level 2 "shop_well_3".
    return game()->has_mark(level == 0 ? std::string("shop_well") : "shop_well_" + std::to_string(level + 1));
}

void WellShopItem::update_texts()
{
    // Cleared first, so each early return below leaves the item not offered, whatever the other
    // fields still hold from an earlier load.
    offered_ = false;
    const std::shared_ptr<Farm> farm = game()->current_farm();
    if (!farm)
        return;
    const lumo::xml::Document* document = location_document(farm->location_name());
    const lumo::xml::Node::Ptr node = document ? document->find_node("farm/well_object") : nullptr;
    if (!node)
        return;
    const bool upgrade = can_upgrade();
    level_ = shop::well_level(*farm);
    std::string well;
    std::string pail;
    bool fell_back = false;
    // The location may have no entry for the next level. At level 3 with an upgrade allowed,
    // "well_4" is tried and then "well_3", the level already reached; the item is then shown with
    // its click object hidden.
    if (!well_entry(*node, level_name("well", level_, upgrade), well))
    {
        if (!well_entry(*node, level_name("well", level_ - 1, upgrade), well))
            return;
        fell_back = true;
    }
    // The pail falls back separately from the well, and failing twice does not withdraw the offer.
    if (!well_entry(*node, level_name("pail", level_, upgrade), pail))
        well_entry(*node, level_name("pail", level_ - 1, upgrade), pail);

    description_ = lumo::skin()->text("root/shop_screen_farm/desc/@" + well);
    title_ = lumo::skin()->text("root/item_names/@" + well);
    // Has to precede the price and the ownership test, which both ask about the loaded item.
    well_item_.load(well);
    price_ = calc_buy_price(well_item_, game()->skills());
    owned_ = game()->inventory_for(&well_item_)->count(&well_item_) > 0;
    offered_ = true;
    well_image_ = lumo::skin()->image_or_null("root/obstacles/" + well);
    // The masks belong to the previous pictures; hit_test() makes new ones when it next needs
    // them.
    well_mask_.reset();
    pail_mask_.reset();
    if (const Obstacle* obstacle = well_obstacle(*farm, well))
        well_pos_ = obstacle->position() + obstacle->image_offset();
    if (!owned_)
        glow_.rest_at(0.5f);
    Zest::Image* back = lumo::skin()->image_or_null("root/" + pail + "/pail");
    Zest::Image* water = lumo::skin()->image_or_null("root/" + pail + "/water");
    Zest::Image* mask = lumo::skin()->image_or_null("root/" + pail + "/mask");
    pail_.reset();
    // The pail needs all three pictures. Without it, drawing, hit testing and the icon carry on
    // with the well alone.
    if (back && water && mask)
        pail_ = std::make_unique<FillProgressImage>(back, water, mask, well_item_.pail_height());
    pail_pos_ = lumo::skin()->position("root/game_screen/well_ctrl/" + pail);
    // Comes after the pictures and positions are settled, because the icon is drawn from them.
    build_icon();
    if (fell_back)
        hide_click_object();
}

void WellShopItem::build_icon()
{
    icon_.reset();
    if (!well_image_)
        return;
    const int pail_width = pail_ ? pail_->dimensions().width() : 0;
    const int pail_height = pail_ ? pail_->dimensions().height() : 0;
    // The icon must hold the well and the pail, measured from the well's corner. A well 100 wide
    // at x 200 with a pail 40 wide at x 280 needs max(100, 280 + 40 - 200) = 120.
    const int width = std::max(well_image_->GetWidth(), pail_pos_.x() + pail_width - well_pos_.x());
    const int height = std::max(well_image_->GetHeight(), pail_pos_.y() + pail_height - well_pos_.y());
    icon_ = std::make_unique<Zest::MemoryImage>();
    icon_->Create(std::max(1, width), std::max(1, height));
    icon_->ClearBits();
    // draw() takes its positions, opacity and fill from the members, so they are saved, set for a
    // fully opaque icon with a full pail, and put back after drawing.
    const math::Point2<int> well_at = well_pos_;
    const math::Point2<int> pail_at = pail_pos_;
    const float glow = glow_.value();
    const float fill = pail_ ? pail_->fill() : 0.0f;
    const bool owned = owned_;
    // Must be worked out before well_pos_ becomes zero, or the pail would lose its offset from the
    // well.
    pail_pos_ = pail_pos_ - well_pos_;
    well_pos_ = {0, 0};
    glow_.rest_at(1.0f);
    if (pail_)
        pail_->set_fill(1.0f);
    owned_ = true;
    Zest::Graphics graphics(icon_.get());
    draw(&graphics);
    well_pos_ = well_at;
    pail_pos_ = pail_at;
    glow_.rest_at(glow);
    if (pail_)
        pail_->set_fill(fill);
    owned_ = owned;
}

Zest::Image* WellShopItem::icon() const
{
    return icon_.get();
}

void WellShopItem::attach(ShopControl* host)
{
    // Kept even when nothing is attached below, because update() attaches again through it after a
    // purchase.
    host_ = host;
    if (owned_ || !offered_)
        return;
    PriceShopItem::attach(host);
    button_label("well_" + std::to_string(level_ + 1));
}

bool WellShopItem::is_available(Game* game)
{
    const bool upgrade = can_upgrade();
    // An owned well stays available so that it remains on show; one not owned also needs the mark
    // for its level. The hint is limited to a well that can still be bought.
    const bool available = offered_ && (owned_ || upgrade);
    shop::offer_hint(*game, "well", offered_ && !owned_ && upgrade);
    return available;
}

void WellShopItem::buy()
{
    if (owned_ || !offered_ || game()->money() < price_)
        return;
    lumo::play_sound("data/sounds/well_buy", false);
    game()->add_money(-price_);
    // The inventory gets a clone, since well_item_ is loaded again for the next level.
    game()->add_item(well_item_.clone());
    // Asked after the item is added. If a further level is allowed, the item stays for sale and
    // update() reloads it; otherwise it counts as owned and its click object goes.
    owned_ = !can_upgrade();
    glow_.rest_at(1.0f);
    refresh_pending_ = !owned_;
    if (owned_)
        hide_click_object();
}

bool WellShopItem::update(float seconds)
{
    PriceShopItem::update(seconds);
    // The picture gets the value from before this step, so it trails the hover value by one
    // update.
    if (pail_)
        pail_->set_fill(pail_fill_.value());
    bool result = pail_fill_.update(seconds);
    // An owned well's glow is not stepped, so it keeps the full opacity buy() gave it.
    if (!owned_ && glow_.update(seconds))
        result = true;
    if (refresh_pending_)
    {
        // Cleared before the reload, so one purchase leads to one reload.
        refresh_pending_ = false;
        update_texts();
        if (host_)
            attach(host_);
    }
    return result;
}

void WellShopItem::draw(Zest::Graphics* graphics)
{
    const float alpha = glow_.value();
    shop::draw_faded(graphics, well_image_, well_pos_, alpha);
    if (!pail_)
        return;
    // The pail is moved just for this draw and then put back, which lets build_icon() place it by
    // changing pail_pos_ alone.
    const math::Point2<int> own = pail_->position();
    pail_->set_position(pail_pos_);
    shop::draw_faded(graphics, *pail_, alpha);
    pail_->set_position(own);
}

void WellShopItem::on_hover_start()
{
    // An owned well no longer fades in or out, but its pail still fills and empties with the
    // pointer.
    if (!owned_)
        glow_.rise();
    pail_fill_.rise();
}

void WellShopItem::on_hover_end()
{
    if (!owned_)
        glow_.fall();
    pail_fill_.fall();
}

bool WellShopItem::hit_test(const math::Point2<int>& point)
{
    if (well_image_ && !well_mask_)
        well_mask_ = well_mask_of(well_image_);
    // The point is made relative to the picture: (230, 140) with the well at (200, 100) tests
    // pixel (30, 40). A true result from image_hit_test() counts as a miss here, hence the
    // negation.
    if (well_mask_ && !image_hit_test(*well_mask_, point - well_pos_))
        return true;
    if (pail_ && pail_->back_image())
    {
        if (!pail_mask_)
            pail_mask_ = well_mask_of(pail_->back_image());
        return !image_hit_test(*pail_mask_, point - pail_pos_);
    }
    return false;
}

std::shared_ptr<ShopItem> WellShopItem::clone() const
{
    return std::make_shared<WellShopItem>(game());
}

} // namespace tavok::sunvale
