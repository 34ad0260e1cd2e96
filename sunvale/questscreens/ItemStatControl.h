#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/towns/TownStatPanel.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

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
class BasicScreen;
class ImageSpot;
class PropertyControlHolder;
class PropertySpotHolder;
class StaticParticles;
class StringButton;
class StringSpot;
class TextSpot;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class ExpLevels;
class Game;
class ImageSpotProp;
class InventoryManager;
class ProgressAnimSpot;
class QuestScreen;

// How far the experience has come from the level's threshold to the next one, 0 to 1; with equal
// thresholds the bar is full once they are reached.
float experience_fraction(const ExpLevels& levels, int level, int experience);

// The panel of running figures beside the farm, the towns, the bouquet screen and the farm shop:
// money (or crystals), water, stored products, the day, the level with its experience bar and
// the farm girl, with a menu button and a quest button that blinks while the quest log has news.
// A counter that changes shows a short particle effect. C switches the storages' capacity on and
// off; with "debug/@cheats_enabled" E, M, Z and R are developer cheats.
class ItemStatControl : public lumo::Control, public TownStatPanel
{
public:
    // A rectangle of the panel without a picture that runs its callback on a left press.
    class StatViewButton : public lumo::Control
    {
    public:
        explicit StatViewButton(lumo::Control* parent);
        ~StatViewButton() override;

        void set_on_click(std::function<void()> on_click) { on_click_ = std::move(on_click); }
        lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
        lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    private:
        std::function<void()> on_click_;
        std::unique_ptr<lumo::PropertyControlHolder> holder_;
    };

    // Makes the level-up screen the view button opens; the panel keeps and pushes it.
    using ScreenFactory = std::function<std::shared_ptr<lumo::BasicScreen>()>;

    // Throws the skin's error when one of its pictures is missing.
    ItemStatControl(lumo::Control* parent, Game* game);
    ~ItemStatControl() override;

    // Blinks the quest button while the quest log has news.
    void update(float seconds) override;
    bool menu_requested() const override { return menu_requested_; }
    void clear_menu_request() override { menu_requested_ = false; }
    math::Point2<int> counter_position() const;
    const math::Point2<int>& counter_centre();

    void request_menu() { menu_requested_ = true; }
    void open_quests();
    void open_level_up();
    void set_level_up_factory(ScreenFactory factory) { level_up_factory_ = std::move(factory); }

    void update_water(const InventoryManager& inventory);
    void update_products(const InventoryManager& inventory);
    void update_money();
    void update_day();
    void draw_experience(Zest::Graphics* graphics);

    const std::wstring& quest_label() const;
    const lumo::StringSpot& water_counter() const { return *water_count_; }
    const lumo::StringSpot& product_counter() const { return *product_count_; }
    const lumo::StringSpot& money_counter() const { return *money_count_; }
    // The title beside the money counter: gold's, or crystals' where the location pays in them.
    lumo::TextSpot& money_title();
    const std::wstring& day_shown() const;
    const lumo::StaticParticles& particles() const { return *particles_; }
    const ProgressAnimSpot& experience_bar() const { return *experience_; }
    QuestScreen* quest_screen() const { return quest_screen_.get(); }

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;
    void on_draw(Zest::Graphics* graphics) override;

private:
    void set_counter(lumo::StringSpot& counter, const std::wstring& text, const std::string& effect);
    void bind_counter(lumo::StringSpot& counter, lumo::PropertySpotHolder& holder);
    void show_water(int count);
    void show_products(int count);
    void reset_town_quests();
    void refresh_storages();

    Game* game_; // not owned
    InventoryManager* water_inventory_ = nullptr;
    InventoryManager* product_inventory_ = nullptr;
    int water_listener_ = -1;
    int product_listener_ = -1;
    Zest::Image* background_ = nullptr; // the skin's
    std::unique_ptr<lumo::TextSpotProp> day_count_;
    std::unique_ptr<lumo::TextSpotProp> money_title_;
    std::unique_ptr<lumo::TextSpotProp> storage_title_;
    std::unique_ptr<lumo::TextSpotProp> water_title_;
    std::unique_ptr<lumo::TextSpotProp> day_title_;
    std::unique_ptr<ImageSpotProp> girl_;
    std::unique_ptr<ImageSpotProp> girl_with_helper_;
    std::shared_ptr<lumo::StringSpot> water_count_;
    std::shared_ptr<lumo::StringSpot> product_count_;
    std::shared_ptr<lumo::StringSpot> money_count_;
    std::vector<std::unique_ptr<lumo::PropertySpotHolder>> counter_holders_;
    std::unique_ptr<lumo::StaticParticles> particles_;
    std::unique_ptr<lumo::StringButton> menu_button_;
    std::unique_ptr<lumo::StringButton> quest_button_;
    std::unique_ptr<ProgressAnimSpot> experience_;
    std::unique_ptr<lumo::PropertySpotHolder> experience_holder_;
    math::Point2<int> level_position_;
    math::Dimensions2<int> level_size_;
    std::shared_ptr<StatViewButton> view_button_;
    int cached_money_ = -1;
    int cached_day_ = -1;
    bool menu_requested_ = false;
    float quest_blink_ = 0.2f;
    math::Point2<int> centre_;
    std::shared_ptr<lumo::BasicScreen> level_up_screen_;
    std::shared_ptr<QuestScreen> quest_screen_;
    ScreenFactory level_up_factory_;
    std::shared_ptr<lumo::ImageSpot> water_icon_;
    std::shared_ptr<lumo::ImageSpot> product_icon_;
};

} // namespace tavok::sunvale
