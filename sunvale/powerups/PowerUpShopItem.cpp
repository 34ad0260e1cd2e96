/*
 * Shows one farm power-up in the shop, sells its next level and keeps picture, texts and button in
 * step with the level reached. Level and price are read from the power-up on each call, while the
 * animation, texts, place and icon are cached by update_texts, which must run before drawing or
 * hit testing has anything to work on. A purchase pays, files the item and then either flags a
 * reload for the next update or marks the object sold out. Pale drawing goes through a copied
 * frame, full strength straight from the animation.
 */
#include "sunvale/powerups/PowerUpShopItem.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/game/Game.h"
#include "sunvale/powerups/FarmPowerUps.h"
#include "sunvale/powerups/FrameCopy.h"
#include "sunvale/powerups/PowerUpBase.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "sunvale/shop/ShopSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

namespace tavok::sunvale
{
PowerUpShopItem::PowerUpShopItem(Game* game, const std::string& key, std::string text_stem, int slot)
    : PriceShopItem(game, key), text_stem_(std::move(text_stem)), slot_(slot)
{
}

// Defined here because the header only forward-declares FrameCopy and Zest::MemoryImage, and
// unique_ptr needs the complete types to delete them.
PowerUpShopItem::~PowerUpShopItem() = default;

PowerUpBase* PowerUpShopItem::power_up_object() const
{
    return current_power_up(game(), slot_);
}

bool PowerUpShopItem::next_level_unlocked() const
{
    const PowerUpBase* power_up = power_up_object();
    // An owl at level 1 needs the mark "shop_owl_2"; at the last level no mark is asked for.
    return power_up && power_up->has_next_level() &&
           game()->has_mark("shop_" + key() + "_" + std::to_string(power_up->level() + 1));
}

int PowerUpShopItem::price() const
{
    const PowerUpBase* power_up = power_up_object();
    return power_up ? power_up->next_level_price() : 0;
}

bool PowerUpShopItem::is_available(Game* game)
{
    const PowerUpBase* power_up = power_up_object();
    if (!power_up || !game)
        return false;
    const bool unlocked = next_level_unlocked();
    // "The shop sells ... now" is said while a level is for sale, not once the last is bought.
    shop::offer_panel_hint(*game, key(), unlocked && !sold_out_);
    return power_up->level() > 0 || unlocked;
}

void PowerUpShopItem::update_texts()
{
    // Cleared before the availability test, so an item no longer offered draws nothing; the faded
    // copy goes too, as it was sized for the old animation.
    icon_animation_.reset();
    faded_frame_.reset();
    if (!is_available(game()))
        return;
    const PowerUpBase* power_up = power_up_object();
    const bool unlocked = next_level_unlocked();
    // With level 1 owned and level 2 on sale this gives 2; without the mark it stays at the owned
    // level 1.
    const int level = power_up->level() + (unlocked ? 1 : 0);
    icon_animation_ = power_up->load_stand_animation(level);
    lumo::LumoPropertyHolder node(power_up->node_path(), true);
    icon_position_ = node.get_point("position", {0, 0});
    icon_dimensions_ = node.get_dimensions("dimensions", {0, 0});
    if (icon_animation_)
    {
        const math::Vector2<int> offset =
            lumo::LumoPropertyHolder(power_up->node_path() + "/levels/level_" + std::to_string(level), true)
                .get_vector("image_offset", {0, 0});
        icon_animation_->set_position({icon_position_.x() + offset.x(), icon_position_.y() + offset.y()});
    }
    glow_.rest_at(!sold_out_ && unlocked ? 0.5f : 1.0f);
    const std::string suffix = text_stem_ + std::to_string(level);
    if (lumo::Skin* skin = lumo::skin())
    {
        description_text_ = skin->text("root/desc/@" + suffix);
        title_text_ = skin->text("root/item_names/@" + suffix);
    }
    label_offered_level();
    rebuild_icon();
}

void PowerUpShopItem::rebuild_icon()
{
    icon_image_.reset();
    if (!icon_animation_)
        return;
    const math::Dimensions2<int> size = frame_size_of(*icon_animation_);
    icon_image_ = std::make_unique<Zest::MemoryImage>();
    icon_image_->Create(size.width(), size.height());
    icon_image_->ClearBits();
    // The strip drawn at the corner leaves its first frame in the picture.
    if (Zest::Image* strip = icon_animation_->image())
    {
        Zest::Graphics graphics(icon_image_.get());
        graphics.DrawImage(strip, 0, 0);
    }
}

Zest::Image* PowerUpShopItem::icon() const
{
    return icon_image_.get();
}

void PowerUpShopItem::attach(ShopControl* host)
{
    PriceShopItem::attach(host);
    label_offered_level();
    // An owned level stays on show, but with no next level on sale the item must not take clicks.
    if (!next_level_unlocked())
        hide_click_object();
}

void PowerUpShopItem::label_offered_level()
{
    // Beside a power-up the farm already has, a plain "Buy" reads as a second one.
    const PowerUpBase* power_up = power_up_object();
    button_label(power_up && power_up->level() > 0 ? "upgrade" : key());
}

bool PowerUpShopItem::update(float seconds)
{
    PriceShopItem::update(seconds);
    if (icon_animation_)
        icon_animation_->calculate(seconds);
    if (!sold_out_)
        glow_.update(seconds);
    // A purchase leaves its reload to this point, so the new level's animation is first advanced
    // on the following update.
    if (refresh_pending_)
    {
        refresh_pending_ = false;
        update_texts();
    }
    return true;
}

void PowerUpShopItem::draw(Zest::Graphics* graphics)
{
    if (!icon_animation_)
        return;
    if (glow_.value() == 1.0f)
    {
        icon_animation_->draw(graphics);
        return;
    }
    if (!faded_frame_)
        faded_frame_ = std::make_unique<FrameCopy>(frame_size_of(*icon_animation_));
    faded_frame_->refresh(*icon_animation_);
    shop::draw_faded(graphics, &faded_frame_->image(), icon_animation_->position(), glow_.value());
}

void PowerUpShopItem::buy()
{
    // The price must be taken before the item is filed: filing raises the level, and price() would
    // then give the cost of the one after.
    game()->set_money(game()->money() - price());
    if (const std::shared_ptr<InventoryItem> item = create_inventory_item())
        game()->add_item(item->clone());
    // Asked after filing, so it tests the level above the one just bought. Once set, sold_out_
    // stays set in this object; a clone starts without it.
    const bool unlocked = next_level_unlocked();
    if (unlocked)
        refresh_pending_ = true;
    else
        sold_out_ = true;
    glow_.rest_at(1.0f);
    if (!unlocked)
        hide_click_object();
}

bool PowerUpShopItem::hit_test(const math::Point2<int>& point)
{
    // A place at x 100 with width 50 takes 100 to 149. The level's image_offset moves the picture,
    // not this rectangle, and zero dimensions take no point.
    return point.x() >= icon_position_.x() && point.y() >= icon_position_.y() &&
           point.x() < icon_position_.x() + icon_dimensions_.width() &&
           point.y() < icon_position_.y() + icon_dimensions_.height();
}

void PowerUpShopItem::on_hover_start()
{
    // A locked item rests at full strength, so hovering must leave its glow alone.
    if (!is_locked())
        glow_.rise();
}

void PowerUpShopItem::on_hover_end()
{
    if (!is_locked())
        glow_.fall();
}

template <class Kind, class Item>
std::shared_ptr<InventoryItem> PowerUpShopItemOf<Kind, Item>::create_inventory_item() const
{
    return std::make_shared<Item>(game()->holder());
}

// The member template's body is in this file alone, so the kinds used elsewhere have to be
// instantiated here or the link fails.
template class PowerUpShopItemOf<AltarKind, AltarItem>;
template class PowerUpShopItemOf<NeptunKind, NeptunItem>;
template class PowerUpShopItemOf<HornKind, HornItem>;
template class PowerUpShopItemOf<ClockKind, ClockItem>;
template class PowerUpShopItemOf<OwlKind, OwlItem>;

void add_power_up_shop_items(ShopItemRegistry& registry, Game* game)
{
    registry.add("owl", OwlShopItem(game));
    registry.add("altar", AltarShopItem(game));
    registry.add("neptun", NeptunShopItem(game));
    registry.add("horn", HornShopItem(game));
    registry.add("clock", ClockShopItem(game));
}

} // namespace tavok::sunvale
