#pragma once

#include "sunvale/items/InventoryItem.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
}

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

class InventoryManager;

// What a vegetation yields and the player gathers, stores, sells and binds into bouquets. Its
// values come from "root/products/<name>" and follow later edits; it also carries its field
// state: claimed by a gatherer, where it lands, its place in a bouquet.
class Product : public InventoryItem
{
public:
    // Where a product image of one key sits on its node.
    struct NodeData
    {
        math::Vector2<int> offset{0, 0};
        int radius = 25;
        std::shared_ptr<lumo::LumoPropertyHolder> holder;
    };

    Product();
    // The copy reads its own property set, so the two follow edits each for itself.
    Product(const Product& other);
    Product& operator=(const Product&) = delete;
    ~Product() override;

    void load(const std::string& name);
    void load_properties();
    void reset();

    int buy_price() const override { return price_; }
    int sell_price() const override { return price_; }
    const char* name() const override { return name_.c_str(); }
    const char* kind() const override { return "product"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override;
    std::shared_ptr<InventoryItem> clone() const override;
    bool is_shop_goods() const override { return true; }
    // The products of all names that the keeping inventory holds have reached the farm's
    // product capacity; also when that inventory has no product group.
    bool is_limit_reached(Game* game) const override;
    // The same rule for a known inventory and capacity.
    static bool is_limit_reached(InventoryManager* inventory, int capacity);

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    int sort_index() const { return sort_index_; }
    float orientation_min() const { return orientation_min_; }
    float orientation_max() const { return orientation_max_; }
    float orientation_to_zero() const { return orientation_to_zero_; }
    const std::vector<std::string>& bonuses() const { return bonuses_; }
    bool is_shooting() const { return shooting_; }
    int exp() const { return exp_; }
    bool is_reserved() const { return reserved_; }
    void set_reserved(bool reserved) { reserved_ = reserved; }
    bool has_drop_point() const { return has_drop_point_; }
    const math::Point2<int>& drop_point() const { return drop_point_; }
    void set_drop_point(const math::Point2<int>& point);
    const math::Point2<int>& bouquet_position() const { return bouquet_position_; }
    void set_bouquet_position(const math::Point2<int>& point) { bouquet_position_ = point; }

    // The skin image "root/products/<key>", cached per key; the skin's error when it has none.
    Zest::Image* image(const std::string& key);
    NodeData* node_data(const std::string& key);
    int node_radius(const std::string& key) { return node_data(key)->radius; }

private:
    void on_bonuses_changed(const std::string& value);

    math::Point2<int> bouquet_position_{0, 0};
    std::string name_;
    int price_ = 0;
    int exp_ = 1;
    std::vector<std::string> bonuses_;
    bool shooting_ = false;
    bool reserved_ = false;
    bool has_drop_point_ = false;
    math::Point2<int> drop_point_{0, 0};
    float orientation_min_ = 0.0f;
    float orientation_max_ = 0.0f;
    float orientation_to_zero_ = 0.0f;
    int sort_index_ = 0;
    std::map<std::string, Zest::Image*> images_; // owned by the skin
    std::map<std::string, std::shared_ptr<NodeData>> node_data_;
    std::shared_ptr<lumo::LumoPropertyHolder> holder_;
};

} // namespace tavok::sunvale
