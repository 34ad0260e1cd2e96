#pragma once

#include "sunvale/powerups/PowerUpItem.h"
#include "sunvale/shop/HoverGlow.h"
#include "sunvale/shop/PriceShopItem.h"
#include "tavok/math/Dimensions2.h"

#include <memory>
#include <string>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class AnimationSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FrameCopy;
class PowerUpBase;
class ShopItemRegistry;

// A power-up offered in the farm shop where it stands on the farm: the picture of the level on
// offer, pale while it can be bought and brightening under the pointer, with the buy panel. A
// level is for sale once the game has the mark "shop_" + name + "_" + level.
class PowerUpShopItem : public PriceShopItem
{
public:
    ~PowerUpShopItem() override;

    bool update(float seconds) override;
    void draw(Zest::Graphics* graphics) override;
    // The dialog has checked the money: pays, files the power-up's item (which raises its level)
    // and offers the next level when it is for sale.
    void buy() override;
    void update_texts() override;
    void attach(ShopControl* host) override;
    // Offered once bought or once its first level is for sale.
    bool is_available(Game* game) override;
    const std::wstring& title() const override { return title_text_; }
    int price() const override;
    Zest::Image* icon() const override;
    const std::wstring& description() const override { return description_text_; }
    bool is_locked() const override { return sold_out_ || !next_level_unlocked(); }
    // The rectangle of the power-up's place, right and bottom edges outside.
    bool hit_test(const math::Point2<int>& point) override;
    int cursor() const override { return is_locked() ? cursor_normal : cursor_buy; }

    // The power-up has a next level and the game the mark that puts it on sale.
    bool next_level_unlocked() const;
    void rebuild_icon();
    // The power-up of the current farm; null without one.
    PowerUpBase* power_up_object() const;
    float glow() const { return glow_.value(); }
    bool sold_out() const { return sold_out_; }
    const std::shared_ptr<lumo::AnimationSpot>& icon_animation() const { return icon_animation_; }

protected:
    // text_stem names the skin texts: "root/desc/@" + stem + level.
    PowerUpShopItem(Game* game, const std::string& key, std::string text_stem, int slot);
    // A new inventory item of the power-up for the game's holder.
    virtual std::shared_ptr<InventoryItem> create_inventory_item() const = 0;
    void on_hover_start() override;
    void on_hover_end() override;

private:
    // "Buy" for the first level, "Boost" for the next level of a power-up the farm has.
    void label_offered_level();

    std::string text_stem_;
    int slot_; // Farm::PowerUpSlot
    std::wstring title_text_;
    std::wstring description_text_;
    std::unique_ptr<Zest::MemoryImage> icon_image_;
    HoverGlow glow_{0.5f, 0.1f, 0.5f};
    bool sold_out_ = false;
    std::shared_ptr<lumo::AnimationSpot> icon_animation_;
    math::Point2<int> icon_position_{0, 0};
    math::Dimensions2<int> icon_dimensions_{0, 0};
    bool refresh_pending_ = false;
    // The faded picture's frame, drawn again only when the frame changes.
    std::unique_ptr<FrameCopy> faded_frame_;
};

// The shop item of one power-up kind.
template <class Kind, class Item> class PowerUpShopItemOf final : public PowerUpShopItem
{
public:
    explicit PowerUpShopItemOf(Game* game) : PowerUpShopItem(game, Kind::name, Kind::text_stem, Kind::slot) {}
    std::shared_ptr<ShopItem> clone() const override { return std::make_shared<PowerUpShopItemOf>(game()); }

protected:
    std::shared_ptr<InventoryItem> create_inventory_item() const override;
};

struct OwlKind
{
    static constexpr int slot = 0;
    static constexpr const char* name = "owl";
    static constexpr const char* text_stem = "owl_level";
};

using AltarShopItem = PowerUpShopItemOf<AltarKind, AltarItem>;
using NeptunShopItem = PowerUpShopItemOf<NeptunKind, NeptunItem>;
using HornShopItem = PowerUpShopItemOf<HornKind, HornItem>;
using ClockShopItem = PowerUpShopItemOf<ClockKind, ClockItem>;
using OwlShopItem = PowerUpShopItemOf<OwlKind, OwlItem>;

// Puts the five power-ups' items for the game into the shop registry under their names.
void add_power_up_shop_items(ShopItemRegistry& registry, Game* game);

} // namespace tavok::sunvale
