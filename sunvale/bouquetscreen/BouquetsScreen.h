#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/bouquetscreen/BouquetsScreenHost.h"
#include "sunvale/bouquetscreen/BouquetsSellPanel.h"
#include "sunvale/gamemenu/MedalPresenter.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace Zest
{
class Image;
}

namespace tavok::lumo
{
class ImagePushButton;
class LumoPropertyHolder;
class PropertyControlHolder;
class StringButton;
class StringSpot;
class TextSpotProp;
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class AutoBouquetLevelControl;
class Bouquet;
class BouquetItems;
class BouquetsHintSchedule;
class BouquetsInputHandler;
class FaderPushScreenEffect;
class Farm;
class GainMedalScreen;
class Game;
class GameSession;
class InventoryManager;
class ItemStatControl;

// The modal screen on which the player arranges the current farm's bouquet orders from the
// flowers of the storage and sells products. A full order is handed in at once; a medal gained
// by it is shown over the screen. On the first location a tutorial walks the player through the
// first order.
class BouquetsScreen : public lumo::BasicScreen, public BouquetsScreenHost
{
public:
    using InputHandler = BouquetsInputHandler;

    // The game of the session must have a current farm. Without a maker the screen has no
    // selling panel.
    explicit BouquetsScreen(GameSession& session, BouquetsSellPanel::Maker sell_panel = {});
    ~BouquetsScreen() override;

    // BouquetsScreenHost.
    int auto_bouquet_level() const override;
    int tutorial_order() const override { return tutorial_order_; }
    int tutorial_place() const override { return tutorial_place_; }
    void on_left_press(const math::Point2<int>& point) override;
    void show_drag_balloon(bool to_target) override;
    void advance_tutorial() override;
    void complete_by_hand(Bouquet* order) override;
    void sell_bouquet(Bouquet* order) override;
    bool update_stat_panel(float seconds) override;

    void refresh_price_label(Bouquet* order);
    void on_product_sold(const std::shared_ptr<Product>& product);
    void on_inventory_changed();
    void show_next_page();
    void show_prev_page();
    void open_game_menu();
    void close();

    BouquetItems& bouquet_items() const { return *bouquet_items_; }
    InputHandler& input_handler() const { return *input_handler_; }
    Farm& farm() const { return *farm_; }
    ItemStatControl& stat_panel() const { return *stat_panel_; }
    Zest::Image* background() const { return background_; }
    Bouquet* pending_bouquet() const { return pending_bouquet_; }
    float back_timer() const { return back_timer_; }
    const std::shared_ptr<lumo::Tooltip>& drag_balloon() const { return drag_balloon_; }
    const std::shared_ptr<lumo::Tooltip>& sell_balloon() const { return sell_balloon_; }
    const std::shared_ptr<lumo::Tooltip>& back_balloon() const { return back_balloon_; }
    // Says why the sell panel does not answer while the tutorial runs.
    const std::shared_ptr<lumo::Tooltip>& sell_later_balloon() const { return sell_later_balloon_; }
    const lumo::StringSpot* price_label(Bouquet* order) const;
    const lumo::ImagePushButton& next_button() const { return *next_button_; }
    const lumo::ImagePushButton& prev_button() const { return *prev_button_; }
    BouquetsSellPanel* sell_panel() const { return sell_panel_.get(); }
    GainMedalScreen* medal_screen() const { return medals_.screen(); }
    const std::shared_ptr<lumo::BasicScreen>& menu_screen() const { return menu_screen_; }

    void on_enter() override;
    void on_calculate() override;
    void on_escape() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    bool shown(const std::string& flag) const;
    void mark_shown(const std::string& flag);
    void refresh_page_buttons();
    void turn_page(void (BouquetsSellPanel::*step)());
    void fill_basket();
    // Moves the tutorial on to the next empty place of the first order, or ends it.
    void next_tutorial_place();
    void give_tutorial_flowers();
    void make_price_labels();
    // A balloon of the text beside the point, on the screen.
    std::shared_ptr<lumo::Tooltip> show_balloon(const std::string& text_path, int x, int y, bool mirrored);
    void remove_balloon(std::shared_ptr<lumo::Tooltip>& balloon);
    bool show_gained_medal();
    void show_sell_balloon();
    void run_back_balloon();

    GameSession& session_;
    Game* game_;                 // the session's
    std::shared_ptr<Farm> farm_; // the current farm, kept while the screen lives
    std::shared_ptr<ItemStatControl> stat_panel_;
    std::shared_ptr<lumo::BasicScreen> menu_screen_;
    std::unique_ptr<BouquetItems> bouquet_items_;
    Zest::Image* background_ = nullptr; // the skin's
    float step_seconds_;
    std::unique_ptr<lumo::ImagePushButton> next_button_;
    std::unique_ptr<lumo::ImagePushButton> prev_button_;
    std::unique_ptr<lumo::PropertyControlHolder> next_button_layout_;
    std::unique_ptr<lumo::PropertyControlHolder> prev_button_layout_;
    std::unique_ptr<lumo::StringButton> back_button_;
    std::map<Bouquet*, std::shared_ptr<lumo::StringSpot>> price_labels_;
    std::array<std::unique_ptr<lumo::TextSpotProp>, 4> captions_;
    std::unique_ptr<BouquetsSellPanel> sell_panel_;
    std::unique_ptr<FaderPushScreenEffect> fader_;
    std::shared_ptr<InputHandler> input_handler_;
    int tutorial_order_ = -1;
    int tutorial_place_ = -1;
    std::shared_ptr<lumo::Tooltip> drag_balloon_;
    std::shared_ptr<lumo::Tooltip> sell_balloon_;
    std::shared_ptr<lumo::Tooltip> back_balloon_;
    std::shared_ptr<lumo::Tooltip> sell_later_balloon_;
    std::shared_ptr<lumo::LumoPropertyHolder> sell_balloon_holder_;
    MedalPresenter medals_;
    float back_timer_ = 0.0f;
    Bouquet* pending_bouquet_ = nullptr;
    InventoryManager* product_inventory_ = nullptr;
    int inventory_listener_id_ = -1;
    std::unique_ptr<AutoBouquetLevelControl> level_control_;
    std::unique_ptr<BouquetsHintSchedule> hint_schedule_;
};

} // namespace tavok::sunvale
