#pragma once

#include "tavok/math/Point2.h"
#include "tavok/math/Timer.h"
#include "tavok/math/Vector2.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo
{
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Product;
class Vegetation;

// One product that may grow, with its weight among its list.
struct ProductChance
{
    float probability = 1.0f;
    std::string product;
    std::shared_ptr<lumo::LumoPropertyHolder> holder;
};

// One place on the plant picture where a product can hang.
struct ProductNode
{
    std::vector<std::shared_ptr<ProductChance>> available;
    math::Vector2<int> offset{0, 0};
    float base_angle = 0.0f;
    std::shared_ptr<lumo::LumoPropertyHolder> holder;
};

// The state of the product hanging on one node.
struct NodeSlotState
{
    float orientation = 0.0f;
    float orientation_min = -25.0f;
    float orientation_max = 25.0f;
    int32_t node_index = 0;
    Zest::Image* cached_image = nullptr; // the skin's; looked up on first draw
    bool image_looked_up = false;
};

// The products of one vegetation: the nodes its kind defines in "root/vegetations/<kind>/nodes",
// the products that may grow on them, and the products hanging there. A new product swells into
// place; hanging products breathe and, through the 3D road, turn by their node's angle.
class ProductOnVegetation
{
public:
    explicit ProductOnVegetation(Vegetation* owner);
    // A copy for another owner: the same products and nodes' state, property sets bound anew
    // for the new owner so that no updater writes into the source.
    ProductOnVegetation(const ProductOnVegetation& other, Vegetation* owner);
    ProductOnVegetation(const ProductOnVegetation&) = delete;
    ProductOnVegetation& operator=(const ProductOnVegetation&) = delete;
    ~ProductOnVegetation();

    // Binds the kind's node and product sets.
    void load();
    // Drops nodes, chances, products and swelling; the slot states stay.
    void reset();
    void reload();

    // Swells new products into place.
    void update(float dt);
    bool has_free_node() const;
    // A random free node, or -1.
    int free_node() const;
    // Grows one product on a free node: the named one, or a random choice for an empty name.
    void grow_product(const std::string& name);
    // Empties every node (the node count stays).
    void clear();
    void remove_product(const Product* product);
    // Gathers the products within reach of the click; origin is the plant picture's top-left.
    bool gather(const math::Point2<int>& click, const math::Point2<int>& origin);
    // 2 over a hanging product, else 0.
    int cursor_kind(const math::Point2<int>& point, const math::Point2<int>& origin);
    void draw(Zest::Graphics* graphics, const math::Point2<int>& origin);
    void draw_product(Zest::Graphics* graphics, Product* product, NodeSlotState& state, float scale,
                      const math::Point2<int>& position);

    bool has_products() const { return !products_.empty(); }
    bool has_plain_product() const;
    bool has_product_named(const std::string& name) const;
    const std::list<std::shared_ptr<Product>>& product_list() const { return products_; }
    const std::vector<std::shared_ptr<Product>>& slots() const { return slots_; }
    const std::vector<NodeSlotState>& slot_states() const { return slot_states_; }
    const std::vector<std::shared_ptr<ProductNode>>& nodes() const { return nodes_; }
    const std::vector<std::shared_ptr<ProductChance>>& chances() const { return chances_; }
    // The swelling scale of a product still growing into place; none once it is whole.
    const std::map<const Product*, float>& growth() const { return growth_; }
    // Picks the candidate for a draw r in [0, total) by the running sum; the last one when no
    // candidate takes r; empty for no candidates.
    static std::string pick(const std::vector<std::shared_ptr<ProductChance>>& candidates, float r);

    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    std::string kind_path() const;
    void on_nodes_count_changed(int count);
    static void bind_chances(int count, std::vector<std::shared_ptr<ProductChance>>& list,
                             const std::string& path);
    float breathing_scale() const;

    Vegetation* owner_; // not owned: the vegetation owns this
    std::list<std::shared_ptr<Product>> products_;
    std::vector<NodeSlotState> slot_states_;
    std::vector<std::shared_ptr<ProductChance>> chances_;
    std::vector<std::shared_ptr<ProductNode>> nodes_;
    std::vector<std::shared_ptr<Product>> slots_;
    std::map<const Product*, float> growth_;
    std::shared_ptr<lumo::LumoPropertyHolder> nodes_holder_;
    std::shared_ptr<lumo::LumoPropertyHolder> products_holder_;
    Timer clock_;
};

} // namespace tavok::sunvale
