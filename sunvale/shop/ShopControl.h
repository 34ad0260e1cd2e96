#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/field/ControllerList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Game;
class ShopItem;
class ShopItemOnClickControl;

// The host of the shop items on the farm shop screen. It fills itself from the current
// location's list ("farm/shop/buy" "items"), then drives its items in list order: update every
// step, draw after the background, hover and cursor for the first item under the pointer, and a
// press opens the item's own dialog or the buy dialog. It also keeps the one balloon popup (the
// seed list) that closes when the pointer leaves it.
class ShopControl : public lumo::Control
{
public:
    // From the second day on the game holds the mark "first_vegetation".
    explicit ShopControl(Game* game);
    ~ShopControl() override;

    // Drops the items and fills the list anew from the current farm's location document. A key
    // that names no shop item is logged with the file and skipped.
    void fill();
    void fill(const std::vector<std::string>& keys, const std::string& file);
    const std::vector<std::shared_ptr<ShopItem>>& items() const { return items_; }

    // One simulation step; true when something asks for a redraw.
    bool update(float seconds);
    void mouse_move(const math::Point2<int>& point);
    void press(const math::Point2<int>& point);
    ShopItem* hovered_item() const { return hovered_; }
    // The cursor kind asked for last (1 "normal", 7 "buy", 8 "sell"); the handler hears every ask.
    int cursor() const { return cursor_; }
    void set_cursor_handler(std::function<void(int)> handler) { cursor_handler_ = std::move(handler); }
    const math::Point2<int>& pointer_position() const { return pointer_; }

    // Opens what a press on the item opens: nothing when its click took the press or it is
    // locked, else its own dialog, else the buy dialog of its icon.
    void show_item_popup(ShopItem* item, const math::Point2<int>& point);
    void close_popup();
    // The dialog's buttons close it on the next step, not while their own click runs.
    bool is_close_pending() const { return close_pending_; }
    ShopItemOnClickControl* popup() const { return popup_content_.get(); }

    // A framed dialog centred in the host that grows out of the point in 0.15 s, driven by the
    // given controllers; closing shrinks it into the point and takes it away.
    std::shared_ptr<lumo::Tooltip> open_framed(const std::shared_ptr<lumo::Control>& content,
                                               const math::Point2<int>& from, ControllerList& controllers);
    void close_framed(const std::shared_ptr<lumo::Tooltip>& frame, const math::Point2<int>& into,
                      ControllerList& controllers);

    // The single balloon: replaces the one shown, closes when the pointer moves off it.
    void show_balloon(const std::shared_ptr<lumo::Control>& balloon);
    void close_balloon();
    lumo::Control* balloon() const { return balloon_.get(); }

    // The first-seed balloon points at the ridge the ridges item offers the first seed on until a
    // seed was bought; a start-day press without one makes it blink.
    void start_first_vegetation_blink();
    bool has_first_vegetation() const;
    void hide_first_vegetation_balloon();
    lumo::Tooltip* first_vegetation_balloon() const { return first_vegetation_balloon_.get(); }
    // The selling and water balloons, rebuilt on each fill while their hints are due. The
    // selling one has a close button: answered, it is done for the profile.
    lumo::Tooltip* sell_products_balloon() const { return sell_products_balloon_.get(); }
    void answer_sell_products_hint();
    lumo::Tooltip* buy_water_balloon() const { return buy_water_balloon_.get(); }
    // The tutorial balloons standing now, for a screen that hides them while something covers it.
    std::vector<std::shared_ptr<lumo::Control>> hint_balloons() const;
    Zest::Image* background() const { return background_; }
    Zest::Image* weather_overlay() const { return weather_overlay_; }

    // What opens the bouquets screen (the product storage's sell button and owned boxes).
    void set_bouquets_opener(std::function<void()> opener) { bouquets_opener_ = std::move(opener); }
    void open_bouquets();

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;
    void on_calculate(float seconds) override;
    void on_draw(Zest::Graphics* graphics) override;

private:
    void show_first_vegetation_balloon();
    void show_hint_balloons();
    void place_hint_balloon(lumo::Tooltip& balloon, const char* anchor);
    void follow_first_vegetation();
    ShopItem* item_at(const math::Point2<int>& point) const;
    void set_cursor(int kind);

    Game* game_; // the session's
    std::vector<std::shared_ptr<ShopItem>> items_;
    ShopItem* hovered_ = nullptr;
    int cursor_ = 1;
    std::function<void(int)> cursor_handler_;
    math::Point2<int> pointer_{0, 0};
    ControllerList controllers_;
    std::shared_ptr<ShopItemOnClickControl> popup_content_;
    std::shared_ptr<lumo::Tooltip> popup_;
    math::Point2<int> popup_point_{0, 0};
    bool close_pending_ = false;
    std::shared_ptr<lumo::Control> balloon_;
    std::function<void()> bouquets_opener_;
    Zest::Image* background_ = nullptr;      // the image cache's
    Zest::Image* weather_overlay_ = nullptr; // the image cache's
    ShopItem* ridges_item_ = nullptr;
    std::shared_ptr<lumo::Tooltip> first_vegetation_balloon_;
    std::shared_ptr<lumo::Tooltip> sell_products_balloon_;
    std::shared_ptr<lumo::Tooltip> buy_water_balloon_;
    bool sell_answered_ = false;
    float blink_timer_ = 0.0f;
    float blink_period_ = 0.0f;
    int blink_count_ = 0;
};

} // namespace tavok::sunvale
