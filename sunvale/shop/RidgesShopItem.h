#pragma once

#include "sunvale/field/ControllerList.h"
#include "sunvale/shop/ShopItem.h"

#include <list>
#include <memory>
#include <string>

namespace tavok::lumo
{
class Control;
class LumoPropertyHolder;
class StringButton;
class TextSpotProp;
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class BuyVegetationControl;
class Ridge;
class ShopButtonCtrl;
class ShopRidgeNode;
class Vegetation;

// The garden beds and their seeds: every ridge of the farm with its plant and, once the story
// allows, the places where a ridge can be bought, drawn pale. Each has a small round hot spot;
// three button sets (a seed for an empty ridge, the sale of a plant, a ridge place) glide to the
// hot spot under the pointer. A press acts at once through the item's own popups: a ridge place
// opens the ridge dialog, an empty ridge the seed balloon, a planted one the sell dialog.
class RidgesShopItem : public ShopItem
{
public:
    explicit RidgesShopItem(Game* game);
    ~RidgesShopItem() override;

    bool update(float seconds) override;
    void draw(Zest::Graphics* graphics) override;
    bool click(ShopControl* host) override;
    // Buys the ridge place of the ridge dialog; nothing when the money is short.
    void buy() override;
    void update_texts() override;
    void attach(ShopControl* host) override;
    const std::wstring& title() const override { return title_; }
    int price() const override { return ridge_price_; }
    Zest::Image* icon() const override { return ridge_icon_; }
    const std::wstring& description() const override { return description_; }
    bool is_locked() const override { return false; }
    bool hit_test(const math::Point2<int>& point) override;
    std::shared_ptr<ShopItem> clone() const override;
    int cursor() const override;

    // For the host's first-seed tutorial balloon.
    bool tutorial_ridge_position(math::Point2<int>& out) const;
    bool seed_balloon_shown() const;

    // Above the point with its right border over it; mirrored to the right of the point when it
    // would leave the screen's left edge and fits there.
    static void place_balloon(lumo::Tooltip& balloon, const math::Point2<int>& point);

    const std::list<std::shared_ptr<ShopRidgeNode>>& nodes() const { return nodes_; }
    ShopRidgeNode* hovered_node() const { return hovered_node_; }
    ShopButtonCtrl* buy_veg_set() const { return buy_veg_set_.get(); }
    lumo::StringButton* buy_veg_button() const { return buy_veg_button_.get(); }
    ShopButtonCtrl* sell_veg_set() const { return sell_veg_set_.get(); }
    ShopButtonCtrl* buy_ridge_set() const { return buy_ridge_set_.get(); }
    lumo::TextSpotProp* sell_veg_price() const { return sell_veg_price_text_.get(); }
    lumo::TextSpotProp* buy_ridge_price() const { return buy_ridge_price_text_.get(); }
    lumo::Tooltip* popup() const { return popup_.get(); }
    BuyVegetationControl* seed_list() const { return seed_list_.get(); }
    // The balloon that says why a seed cannot be bought, while it shows.
    lumo::Tooltip* short_money_balloon() const { return short_money_balloon_.get(); }
    const ControllerList& controllers() const { return controllers_; }

    // The popups' actions, reached through their buttons.
    void open_ridge_popup(ShopRidgeNode* node, const math::Point2<int>& point, ShopControl* host);
    void open_sell_popup(ShopRidgeNode* node, const math::Point2<int>& point, ShopControl* host);
    void open_seed_balloon(const math::Point2<int>& point);
    void buy_vegetation(const std::shared_ptr<Vegetation>& vegetation, Ridge* ridge);
    void close_seed_balloon();
    void close_popup();
    // The button sets' presses.
    void on_buy_veg_button();
    void on_sell_veg_button();
    void on_buy_ridge_button();

protected:
    void on_hover_start() override;
    void on_hover_end() override;

private:
    void sell_vegetation(Vegetation* vegetation, int price);
    math::Point2<int> pointer_position() const;
    bool can_buy_any_vegetation() const;
    void place_set_at(ShopButtonCtrl& set, const ShopRidgeNode& node, bool immediate);
    void build_buy_veg_set(ShopControl* host);
    void build_sell_veg_set(ShopControl* host);
    void build_buy_ridge_set(ShopControl* host);
    void choose_backgrounds();
    void show_sell_price(const ShopRidgeNode& node);
    ShopRidgeNode* first_node(bool (ShopRidgeNode::*kind)() const) const;
    void open_framed(const std::shared_ptr<lumo::Control>& content, const math::Point2<int>& point);
    // Over the seed list, at the pressed seed: what the money lacks for it.
    void show_short_money(int price);
    void drop_short_money();

    Game* game_; // the session's
    ControllerList controllers_;
    ShopRidgeNode* hovered_node_ = nullptr;     // one of nodes_
    ShopRidgeNode* ridge_place_node_ = nullptr; // one of nodes_
    math::Point2<int> click_point_{0, 0};
    ShopControl* host_ = nullptr;
    std::wstring title_;
    std::wstring description_;
    int ridge_price_ = 0;
    Zest::Image* ridge_icon_ = nullptr; // the skin's
    std::list<std::shared_ptr<ShopRidgeNode>> nodes_;
    std::shared_ptr<lumo::Tooltip> popup_;
    std::shared_ptr<lumo::Tooltip> seed_balloon_;
    std::shared_ptr<BuyVegetationControl> seed_list_;
    std::shared_ptr<lumo::Tooltip> short_money_balloon_;
    std::shared_ptr<ShopButtonCtrl> buy_veg_set_;
    std::shared_ptr<ShopButtonCtrl> sell_veg_set_;
    std::shared_ptr<ShopButtonCtrl> buy_ridge_set_;
    std::shared_ptr<lumo::StringButton> buy_veg_button_;
    std::shared_ptr<lumo::StringButton> sell_veg_button_;
    std::shared_ptr<lumo::StringButton> buy_ridge_button_;
    std::shared_ptr<lumo::TextSpotProp> sell_veg_price_text_;
    std::shared_ptr<lumo::TextSpotProp> buy_ridge_price_text_;
    // The nodes whose hot spots the sets' buttons serve now.
    ShopRidgeNode* buy_veg_node_ = nullptr;
    ShopRidgeNode* sell_veg_node_ = nullptr;
    ShopRidgeNode* buy_ridge_node_ = nullptr;
    Ridge* buy_veg_ridge_ = nullptr;  // the farm's
    Ridge* sell_veg_ridge_ = nullptr; // the farm's
    Ridge* ridge_place_ = nullptr;    // the farm's
    std::shared_ptr<lumo::LumoPropertyHolder> set_properties_;
    int money_seen_;
};

} // namespace tavok::sunvale
