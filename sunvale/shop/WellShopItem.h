#pragma once

#include "sunvale/items/WellItem.h"
#include "sunvale/shop/HoverGlow.h"
#include "sunvale/shop/PriceShopItem.h"

#include <memory>
#include <string>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::sunvale
{

class FillProgressImage;

// The farm's well and its upgrades: the next well drawn where it will stand, with its pail,
// pale until the pointer is on them. The levels come from the location's "farm/well_object";
// buying files a WellItem, whose arrival builds the well.
class WellShopItem : public PriceShopItem
{
public:
    explicit WellShopItem(Game* game);
    ~WellShopItem() override;

    // "well" for level 0, else "well_" + (level + 1) when an upgrade is allowed, "well_" + level
    // when not (the same with "pail").
    static std::string level_name(const char* stem, int level, bool upgrade);

    bool update(float seconds) override;
    void draw(Zest::Graphics* graphics) override;
    void buy() override;
    void update_texts() override;
    void attach(ShopControl* host) override;
    bool is_available(Game* game) override;
    const std::wstring& title() const override { return title_; }
    int price() const override { return price_; }
    Zest::Image* icon() const override;
    const std::wstring& description() const override { return description_; }
    bool is_locked() const override { return owned_; }
    bool hit_test(const math::Point2<int>& point) override;
    std::shared_ptr<ShopItem> clone() const override;
    int cursor() const override { return owned_ ? cursor_normal : cursor_buy; }

    // Whether the next level may be bought now.
    bool can_upgrade() const;
    // The location offers a well of the current level.
    bool is_offered() const { return offered_; }
    const WellItem& well_item() const { return well_item_; }
    float glow() const { return glow_.value(); }
    float pail_fill() const { return pail_fill_.value(); }

protected:
    void on_hover_start() override;
    void on_hover_end() override;

private:
    void build_icon();

    WellItem well_item_;
    Zest::Image* well_image_ = nullptr; // the skin's
    math::Point2<int> well_pos_{0, 0};
    math::Point2<int> pail_pos_{0, 0};
    HoverGlow glow_{0.5f, 0.1f, 0.5f};
    HoverGlow pail_fill_{0.0f, 0.1f, 0.5f, 0.0f};
    int price_ = 0;
    bool owned_ = false;
    bool offered_ = false;
    bool refresh_pending_ = false;
    int level_ = 0;
    std::wstring description_;
    std::wstring title_;
    std::unique_ptr<Zest::MemoryImage> icon_;
    std::unique_ptr<FillProgressImage> pail_;
    std::unique_ptr<Zest::MemoryImage> well_mask_;
    std::unique_ptr<Zest::MemoryImage> pail_mask_;
    ShopControl* host_ = nullptr;
};

} // namespace tavok::sunvale
