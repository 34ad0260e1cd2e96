#pragma once

#include "sunvale/shop/HoverGlow.h"
#include "sunvale/shop/ShopItem.h"

#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class LumoPropertyHolder;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class ControlsHolder;
class Farm;
class FillProgressImage;
class UnitStorage;

// The shop item of one of the farm's unit storages (water barrels, product boxes): every owned
// unit drawn with its fill, and, while a place is free and the story allows, a pale preview of
// the next unit with a buy panel beside it. Lighting the preview fills it; buying takes the
// place into use on the farm at once.
class UnitStorageShopItem : public ShopItem
{
public:
    // What tells the twins apart.
    struct Kind
    {
        const char* unit;         // "barrel": title, description, mark "shop_" + unit, hint, label
        const char* panel;        // "water_storage/buy_barrel": the buy panel under the town's click objects
        const char* skin_root;    // "root/water_storage/"
        const char* back_picture; // "/barrel"
        const char* content_picture; // "/water"
        const char* sound;           // played on a purchase
        float rest;                  // the preview's light at rest
    };

    ~UnitStorageShopItem() override;

    bool update(float seconds) override;
    void draw(Zest::Graphics* graphics) override;
    void mouse_move(const math::Point2<int>& point) override;
    void buy() override;
    void update_texts() override;
    void attach(ShopControl* host) override;
    const std::wstring& title() const override { return title_; }
    int price() const override { return unit_price_; }
    Zest::Image* icon() const override;
    const std::wstring& description() const override { return description_; }
    bool is_locked() const override { return false; }
    bool hit_test(const math::Point2<int>& point) override;

    // The offered unit, or null when none is.
    FillProgressImage* next_unit() const { return next_unit_.get(); }
    const std::vector<std::shared_ptr<FillProgressImage>>& units() const { return units_; }
    FillProgressImage* hovered_unit() const { return hovered_unit_; }
    bool next_unit_hovered() const { return next_hovered_; }
    float glow() const { return glow_.value(); }
    ControlsHolder* buy_panel() const { return buy_panel_.get(); }
    lumo::StringButton* buy_button() const { return buy_button_.get(); }
    const std::wstring& buy_price_text() const;

protected:
    UnitStorageShopItem(Game* game, const Kind& kind);

    Game* game() const { return game_; }
    ShopControl* host() const { return host_; }
    bool buying() const { return buying_; }
    // The storage of the current farm, or null without one.
    UnitStorage* storage() const;
    virtual UnitStorage* storage_of(Farm& farm) const = 0;
    // Whether the owned unit may take the pointer.
    virtual bool unit_hittable(const FillProgressImage& unit) const = 0;
    // The twin's own panel: made on attach, kept up to date every step and on money changes.
    virtual void attach_extra() {}
    virtual void update_extra() {}
    virtual void money_changed() {}
    void on_hover_end() override;

private:
    std::unique_ptr<FillProgressImage> picture_of(unsigned place, float fill) const;
    FillProgressImage* unit_at(const math::Point2<int>& point) const;
    bool next_unit_hit(const math::Point2<int>& point) const;
    void build_buy_panel();
    void choose_buy_background();
    void on_buy_button();

    Game* game_; // the session's
    const Kind& kind_;
    std::wstring title_;
    std::wstring description_;
    int unit_price_ = 0;
    FillProgressImage* hovered_unit_ = nullptr; // one of units_
    bool next_hovered_ = false;
    bool refresh_pending_ = false;
    bool buying_ = false;
    std::unique_ptr<FillProgressImage> next_unit_;
    std::vector<std::shared_ptr<FillProgressImage>> units_;
    std::unique_ptr<Zest::MemoryImage> icon_;
    HoverGlow glow_;
    ShopControl* host_ = nullptr;
    std::shared_ptr<ControlsHolder> buy_panel_;
    std::shared_ptr<lumo::StringButton> buy_button_;
    std::shared_ptr<lumo::TextSpotProp> buy_price_text_;
    std::shared_ptr<lumo::LumoPropertyHolder> buy_panel_properties_;
    std::wstring buy_price_;
    int money_seen_;
};

} // namespace tavok::sunvale
