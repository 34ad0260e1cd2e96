/*
 * Gives the plant tests a small working world: a game, a farm that stands in for the real one, and
 * a rose kind with its settings and pictures. PlantWorld puts settings into the shared property
 * managers, and ridges and plants made afterwards by the farm read them from there. What the
 * plants ask of the farm, such as sounds, hints and flying products, is kept in its public lists,
 * while events they raise on the game's bus go to the EventLog. Settings must therefore be put
 * before the ridge or plant that needs them is made.
 */
#pragma once

#include "../../lumo/text/SkinWorld.h"
#include "../game/GameFixture.h"
#include "sunvale/field/ControllerList.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/field/Whether.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/GameEventsListener.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/PlantField.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/random/Random.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavok::sunvale::plant_test
{

// A farm of the test's own: a field-sized grid, a game with its bus, the farm's inventory with
// an empty product group, storages, controllers and the flying products, ridges it installs,
// and logs of the sounds and hints the plants ask for. Farms of interfaces built on the plants'
// (the pests') take it as their base.
template <class Field = PlantField> class BasicTestFarm : public Field
{
public:
    // Members are built in the order of their declaration, and goods comes before owner_. It
    // therefore takes the parameter, as owner_ has no value yet at that point.
    explicit BasicTestFarm(Game* owner) : goods(owner), owner_(owner), products_(this), water_(this)
    {
        map_.init(800, 600, 25, 15);
        goods.clear_group("product");
    }

    WayMap& way_map() override { return map_; }
    InventoryManager* inventory() override { return &goods; }
    const std::string& location_name() const override { return location_; }
    // A farm made without a game has no marks, so the null owner is tested first.
    bool has_mark(const std::string& name) const override { return owner_ && owner_->has_mark(name); }
    void show_dynamic_obstacle(const std::string&) override {}
    bool hide_dynamic_obstacle(const std::string&) override { return false; }

    Game* game() override { return owner_; }
    const Whether& whether() const override { return whether_; }
    int whether_kind() const override { return weather; }
    int product_capacity() const override { return capacity; }
    ProductStorage& product_storage() override { return products_; }
    WaterStorage& water_storage() override { return water_; }
    ControllerList& controllers() override { return controllers_; }
    void add_flying_product(const std::shared_ptr<FlyingProduct>& product) override
    {
        // Flying products are only collected here; a test that wants them to move has to step them
        // itself.
        flying.push_back(product);
    }
    const std::vector<std::shared_ptr<Ridge>>& ridges() const override { return ridges_; }
    void keep_item(const std::shared_ptr<InventoryItem>& item) override { goods.add_item(item); }
    void play_sound(const std::string& name) override { sounds.push_back(name); }
    bool hints_enabled() const override { return hints_on; }
    bool queue_hint(const std::string& screen, const std::string& hint, const math::Point2<int>& at) override
    {
        // Each request is logged, repeated or not, but the result is true only the first time a
        // screen and hint come together. Asking twice for the same pair adds two lines and returns
        // true, then false, even if the position differs.
        hints.push_back(screen + " " + hint + " " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        return queued.insert(screen + "/" + hint).second;
    }
    bool tutorial_shown(const std::string& flag) const override { return shown.count(flag) != 0; }
    void mark_tutorial_shown(const std::string& flag) override { shown.insert(flag); }

    // An installed ridge of the given top-left and size, bound to its property set.
    Ridge& add_ridge(const math::Point2<int>& top_left, const math::Dimensions2<int>& size = {60, 40})
    {
        // Numbers start at 1 and follow the count of ridges, so the first is ridge_1 and the next
        // ridge_2, each with a property set of its own.
        const std::string path = "root/locations/" + location_ + "/farm/ridges/at_start/ridge_" +
                                 std::to_string(ridges_.size() + 1);
        lumo::test::SkinWorld::put(*lumo::common_property_manager(), path, "position",
                                   std::to_string(top_left.x()) + "; " + std::to_string(top_left.y()));
        lumo::test::SkinWorld::put(*lumo::common_property_manager(), path, "dimensions",
                                   std::to_string(size.width()) + "; " + std::to_string(size.height()));
        // The position and size given here are placeholders. The real ones were put under the path
        // above and come in with load, so the settings must be there first.
        auto ridge = std::make_shared<Ridge>(math::Point2<int>{0, 0}, math::Dimensions2<int>{50, 50},
                                             std::make_shared<Obstacle>(), path);
        ridge->load(this);
        // Done after load, since the obstacle has its proper place and size only then; earlier,
        // the wrong cells would be marked.
        map_.occupy_rect(ridge->obstacle()->position(), ridge->obstacle()->dimensions());
        ridge->set_installed(true);
        ridges_.push_back(ridge);
        // The list holds shared pointers, so this reference stays good when later ridges make the
        // list grow.
        return *ridge;
    }
    // A new plant of the kind on the ridge.
    std::shared_ptr<Vegetation> plant(Ridge& ridge, const std::string& kind)
    {
        auto vegetation = std::make_shared<Vegetation>();
        vegetation->change_to(kind);
        // The link goes both ways: the ridge shares ownership of the plant, and the plant keeps a
        // plain pointer back. The ridge must therefore outlive any use the plant makes of it.
        ridge.set_vegetation(vegetation);
        vegetation->set_ridge(&ridge);
        return vegetation;
    }
    void add_water(int count)
    {
        // Each water is an object of its own, so a count of zero or less adds nothing.
        for (int i = 0; i < count; ++i)
            goods.add_item(std::make_shared<Water>());
    }
    // A kind that has no group yet counts as zero, so tests can ask before the first item is
    // added.
    int held(const std::string& kind) { return goods.group(kind) ? goods.group(kind)->total_count() : 0; }

    InventoryManager goods;
    // The overrides above return these three values at each call, so a test can change them at any
    // time and the plants see it at their next question.
    int capacity = 100;
    int weather = 0;
    bool hints_on = false;
    std::vector<std::shared_ptr<FlyingProduct>> flying;
    std::vector<std::string> sounds;
    std::vector<std::string> hints;
    std::set<std::string> queued;
    std::set<std::string> shown;

private:
    Game* owner_;
    std::string location_ = "location_test";
    WayMap map_;
    Whether whether_;
    ProductStorage products_;
    WaterStorage water_;
    ControllerList controllers_;
    std::vector<std::shared_ptr<Ridge>> ridges_;
};

using TestFarm = BasicTestFarm<>;

// Every event the plants raise, as text in order.
class EventLog : public GameEventsListener
{
public:
    // The name is copied into the line, so the log can still be read after the product is gone.
    void on_product_appeared(Vegetation*, Product* p) override { add("appeared " + std::string(p->name())); }
    void on_product_gathered(Vegetation*, Product* p) override { add("gathered " + std::string(p->name())); }
    void on_vegetation_attacked(Vegetation*, float damage) override
    {
        // The fraction is cut off, not rounded: damage of 2.9 is logged as "attacked 2".
        add("attacked " + std::to_string(static_cast<int>(damage)));
    }
    void on_vegetation_destroyed(Vegetation*) override { add("destroyed"); }
    void on_vegetation_died(Vegetation*) override { add("died"); }
    void on_vegetation_hungry(Vegetation*) override { add("hungry"); }
    void on_vegetation_poured(Vegetation*, bool by_player) override
    {
        add(by_player ? "poured by player" : "poured");
    }
    void on_no_room(Vegetation*, Product* p) override { add("no room " + std::string(p->name())); }
    void on_no_water_for_vegetation(Vegetation*) override { add("no water"); }

    void add(const std::string& line) { lines.push_back(line); }
    int count(const std::string& line) const
    {
        int n = 0;
        // Only whole lines match, so counting "poured" leaves out "poured by player".
        for (const std::string& l : lines)
            n += l == line;
        return n;
    }
    std::vector<std::string> lines;
};

// The skins and property managers, a game (seeded generator) and a farm with pictures of a
// test kind "rose" (two nodes, products "petal" weight 1 and "bud" weight 3) and its products.
class PlantWorld : public lumo::test::SkinWorld
{
public:
    // The base sets up the property managers first; the members follow in the order skills, game,
    // farm, because the game takes the document and the farm takes the game's address.
    PlantWorld() : SkinWorld("<root/>", "<root/>"), game(*skills), farm(&game)
    {
        // The fixed seed makes random choices, such as which product grows, come out the same on
        // each run.
        tavok::srand(7);
        game.events().add_listener(&log);
        kind("rose", {{"hunger_min", "25"}, {"hunger_max", "70"}, {"image_offset", "-20; -50"}});
        put(common_manager, "root/vegetations/rose/nodes", "nodes_count", "2");
        // The weights add up to 4, so a node picks a petal one time in four and a bud three times
        // in four.
        node("rose", 1, "-10; -30", {{"petal", "1"}, {"bud", "3"}});
        node("rose", 2, "10; -30", {{"petal", "1"}, {"bud", "3"}});
        for (const char* product : {"petal", "bud"})
        {
            put(common_manager, std::string("root/products/") + product, "price", "3");
            resources.add_image(std::string("root/products/") + product, 10, 8, 0xFFE03A2A);
        }
        resources.add_image("root/vegetations/rose", 40, 50, 0xFF3A8A2A);
        resources.add_image("root/waterpot", 16, 16, 0xFF3A8EE6);
    }
    // The log is the last member and so is destroyed before the game. Taking it off the bus here
    // keeps the game from holding a pointer to a dead listener.
    ~PlantWorld() { game.events().remove_listener(&log); }

    void kind(const std::string& name, const std::map<std::string, std::string>& values)
    {
        // Only the keys given are put; others set earlier for the kind remain, so a test can add
        // "upgrade" to the rose and keep its hunger bounds.
        for (const auto& [key, value] : values)
            put(common_manager, "root/vegetations/" + name, key, value);
    }
    void node(const std::string& kind, int index, const std::string& offset,
              const std::vector<std::pair<std::string, std::string>>& products)
    {
        // Nodes are numbered from 1. This does not raise "nodes_count", so a test that adds a
        // third node must also put "3" there.
        const std::string path = "root/vegetations/" + kind + "/nodes/node_" + std::to_string(index);
        put(common_manager, path, "offset", offset);
        put(common_manager, path, "available_products", std::to_string(products.size()));
        for (std::size_t j = 0; j < products.size(); ++j)
        {
            // Products are numbered from 1 as well: two entries become product_1 and product_2,
            // matching the count of 2 written above.
            put(common_manager, path + "/product_" + std::to_string(j + 1), "product", products[j].first);
            put(common_manager, path + "/product_" + std::to_string(j + 1), "probability",
                products[j].second);
        }
    }

    const std::unique_ptr<lumo::xml::Document> skills = gametest::document("<character/>");
    Game game;
    TestFarm farm;
    EventLog log;
};

} // namespace tavok::sunvale::plant_test
