#pragma once

#include "sunvale/field/VisualObject.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/plants/ProductOnVegetation.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zest
{
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::sunvale
{

class InventoryManager;
class PlantField;
class Product;
class Ridge;
class Water;

// One plant. As an item it is a seed the player buys and holds; planted on a ridge it drinks,
// gets hungry and asks for water, bears products on its nodes, suffers bites, and announces an
// upgrade after enough pours or a degrade when it runs dry. The farm drives it: it takes the
// announced changes of kind, calls update every frame, removes it when dead and restarts it
// each day. Its tuning lives in "root/vegetations/" + its kind.
class Vegetation : public InventoryItem, public VisualObject
{
public:
    Vegetation();
    // Same kind and state; the copy binds its own property sets.
    Vegetation(const Vegetation& other);
    Vegetation& operator=(const Vegetation&) = delete;
    ~Vegetation() override;

    // The record of version 1; reading accepts version 0 and refuses a kind the data lacks.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;
    int buy_price() const override { return price_buy_; }
    int sell_price() const override { return price_sell_; }
    const char* name() const override { return vegetation_name_.c_str(); }
    const char* kind() const override { return "vegetation"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override;
    std::shared_ptr<InventoryItem> clone() const override;
    bool is_shop_goods() const override { return true; }
    // No free ridge is left on the current farm.
    bool is_limit_reached(Game* game) const override;

    int draw_order() const override;
    void update(float) override {}
    void draw(Zest::Graphics* graphics) override;

    // Turns the plant into another kind with fresh water, life and timers.
    void change_to(const std::string& name);
    void reset();
    void load_properties();

    // One frame on the field.
    void grow(float dt);
    // The start of a game day.
    void restart();
    void damage(float amount);
    // Waters a hungry plant; by_player is reported with the refill.
    void pour(bool by_player);
    void refill_hunger();
    float next_product_delay() const;
    void choose_new_product();
    // Throws the product from the start point onto a free cell of the field; false when no
    // cell was found (the product is not placed).
    bool throw_product(const math::Point2<int>& start, const std::shared_ptr<Product>& product);
    bool take_pending_upgrade(std::string& out);
    bool take_pending_degrade(std::string& out);
    void set_ridge(Ridge* ridge) { ridge_ = ridge; }
    Ridge* ridge() const { return ridge_; }
    void set_product_timer(float seconds) { product_timer_ = seconds; }
    float product_timer() const { return product_timer_; }

    // The click of the player on the plant; true when it was used.
    bool on_click(const math::Point2<int>& point, Ridge* ridge, Game* game);
    // 2 over a product, 5 when it can be watered from the inventory, else 0.
    int cursor_kind(const math::Point2<int>& point, Ridge* ridge, InventoryManager* inventory);

    bool is_dead() const { return dead_; }
    bool is_hungry() const { return hungry_; }
    bool is_degrading() const { return degrading_; }
    float life() const { return current_life_; }
    float max_life() const { return life_; }
    float hunger() const { return hunger_; }
    float max_hunger() const { return max_hunger_; }
    int exp_for_pour() const { return exp_for_pour_; }
    int pours_left() const { return pours_left_; }
    int pours_to_upgrade() const { return pours_to_upgrade_; }
    const math::Vector2<int>& image_offset() const { return image_offset_; }
    bool can_attack() const { return can_attack_; }
    bool first_product_after_upgrade() const { return first_product_after_upgrade_; }
    const std::string& name_string() const { return vegetation_name_; }
    const std::string& upgrade_to_vegetation() const { return upgrade_to_vegetation_; }
    const std::string& degrade_to_vegetation() const { return degrade_to_vegetation_; }
    // The skin's picture of the kind; null for an empty kind.
    Zest::Image* image();
    // The farm the plant grows on and its game; null without a ridge.
    PlantField* field() const;
    Game* game() const;
    bool has_products() const { return products_.has_products(); }
    bool has_plain_product() const { return products_.has_plain_product(); }
    bool owns_item(const std::string& name) const;
    ProductOnVegetation& products() { return products_; }
    const ProductOnVegetation& products() const { return products_; }

    // The first water item of the inventory; none without one.
    static std::shared_ptr<Water> find_water(InventoryManager* inventory);
    // The picture's shape in opaque red, its alpha kept; the caller owns it.
    static std::unique_ptr<Zest::MemoryImage> make_red_image(Zest::Image* image);
    // The red tint's alpha for the water left: 0 down to a quarter of the refill, 191 at empty.
    static int red_tint_alpha(float hunger, float max_hunger);
    // Draws the red picture at (x, y) with the alpha, through the context's translation and clip.
    static void draw_red_tint(Zest::Graphics* graphics, Zest::Image* red, int x, int y, int alpha);
    static float random_unit();

private:
    void set_pours_to_upgrade(int upgrade);
    math::Point2<int> origin() const;
    math::Point2<int> centre() const;
    void queue_hint(const std::string& hint, const math::Point2<int>& at);

    std::string vegetation_name_;
    math::Vector2<int> image_offset_{0, 0};
    int32_t pours_to_upgrade_ = 0;
    int32_t pours_left_ = -1;
    int32_t reserved_int_ = 0;
    std::string upgrade_to_vegetation_;
    std::string degrade_to_vegetation_;
    std::string product_after_upgrate_;
    int32_t min_product_delay_ = 0;
    int32_t max_product_delay_ = 0;
    int32_t hunger_min_ = 0;
    int32_t hunger_max_ = 0;
    float life_ = 0.0f;
    float current_life_ = 0.0f;
    int32_t exp_for_pour_ = 1;
    int32_t price_sell_ = 0;
    int32_t price_buy_ = 0;
    std::string reserved_text_;
    Zest::Image* cached_image_ = nullptr;          // the skin's
    Zest::Image* cached_waterpot_image_ = nullptr; // the skin's
    float product_timer_ = 0.0f;
    float hunger_ = 0.0f;
    float max_hunger_ = 0.0f;
    bool dead_ = false;
    bool degrading_ = false;
    bool first_product_after_upgrade_ = true;
    Ridge* ridge_ = nullptr; // not owned
    bool hungry_ = false;
    bool can_attack_ = true;
    bool last_pour_flag_ = false;
    std::string pending_upgrade_;
    std::string pending_degrade_;
    ProductOnVegetation products_;
    std::shared_ptr<Zest::MemoryImage> red_image_;
    std::shared_ptr<lumo::LumoPropertyHolder> properties_;
};

} // namespace tavok::sunvale
