/*
 * Gives town and quest tests a small world to run in: a real game, a farm that answers from plain
 * fields, recorded message boxes and quest files on disk. Quest code reaches the farm, the date,
 * the keys and the medals through the environment, whose fields a test sets directly. What the
 * quests then do shows up in the farm's fields, its ridges, its inventory and its call log. The
 * world builds the game before the farm, because the farm's inventory takes a pointer to the game,
 * and takes them down in the opposite order.
 */
#pragma once

#include "../../lumo/text/SkinWorld.h"
#include "../game/GameFixture.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/field/FarmField.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/game/CommonParam.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/towns/QuestEnvironment.h"
#include "sunvale/towns/QuestFarm.h"
#include "support/WorkingFolder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavok::sunvale::town_test
{

// A farm of the test's own: real storages (three boxes of 2 and three barrels of 3), the
// farm's inventory, ridges the test installs, and a log of every other operation asked of it.
class FakeFarm : public FarmField, public QuestFarm
{
public:
    // Both storages receive this farm while it is still under construction. Members are built in
    // the order they are declared, so goods and map_ already exist at that point, but ridges_ does
    // not. Keep that order when adding fields.
    explicit FakeFarm(Game* game) : goods(game), products_(this), water_(this)
    {
        map_.init(800, 600, 25, 15);
        // The 2 is the room in one box, so the farm takes 3 x 2 = 6 products; the barrels below
        // take 3 x 3 = 9 of water.
        for (const char* unit : {"box_1", "box_2", "box_3"})
            products_.add_place(unit, {0, 0}, 30, 2, 100);
        for (const char* unit : {"barrel_1", "barrel_2", "barrel_3"})
            water_.add_place(unit, {0, 0}, 30, 3, 100);
    }

    // FarmField
    WayMap& way_map() override { return map_; }
    // This is the farm's own inventory, separate from the one the game holds; TownWorld::held()
    // adds the two together.
    InventoryManager* inventory() override { return &goods; }
    const std::string& location_name() const override { return location_; }
    bool has_mark(const std::string&) const override { return false; }
    void show_dynamic_obstacle(const std::string&) override {}
    bool hide_dynamic_obstacle(const std::string&) override { return false; }

    // QuestFarm
    WaterStorage& water_storage() override { return water_; }
    ProductStorage& product_storage() override { return products_; }
    int water_capacity() const override { return water_.capacity(); }
    const std::vector<std::shared_ptr<Ridge>>& ridges() const override { return ridges_; }
    int installed_ridge_count() const override { return static_cast<int>(ridges_.size()); }
    int ridge_count() const override { return installed_ridge_count() + buyable_ridges; }
    // Takes ridges from the end or appends new ones until the installed number is reached. With 3
    // ridges, a call with 1 and 2 drops the last two, and ridge_count() then gives 1 + 2 = 3. A
    // negative installed number leaves the ridges alone, since neither loop runs, but the buyable
    // number is still stored.
    void arrange_ridges(int installed, int buyable) override
    {
        calls.push_back("arrange_ridges " + std::to_string(installed) + " " + std::to_string(buyable));
        buyable_ridges = buyable;
        while (static_cast<int>(ridges_.size()) > installed && installed >= 0)
            ridges_.pop_back();
        while (static_cast<int>(ridges_.size()) < installed)
            add_ridge();
    }
    // More than a question: on the first ridge that is bare or whose vegetation is marked removed,
    // it also detaches what is left there. Later ridges stay untouched, even if they hold removed
    // vegetation too.
    bool has_empty_ridge() override
    {
        for (const auto& ridge : ridges_)
            if (!ridge->vegetation() || ridge->vegetation()->is_removed())
            {
                ridge->remove_vegetation();
                return true;
            }
        return false;
    }
    // Uses the first free ridge and links both sides: the ridge gets the shared pointer, the
    // vegetation a raw pointer back. When no ridge is free, the vegetation is left unchanged and
    // the result is false.
    bool plant_on_free_ridge(const std::shared_ptr<Vegetation>& vegetation) override
    {
        for (const auto& ridge : ridges_)
            if (ridge->is_free())
            {
                ridge->set_vegetation(vegetation);
                vegetation->set_ridge(ridge.get());
                return true;
            }
        return false;
    }
    void add_buy_vegetation(const std::string& name) override
    {
        calls.push_back("add_buy_vegetation " + name);
    }
    void remove_buy_vegetation(const std::string& name) override
    {
        calls.push_back("remove_buy_vegetation " + name);
    }
    bool has_well() const override { return well; }
    void remove_well() override { well = false; }
    void restore_well() override { well = true; }
    bool well_enabled() const override { return well_on; }
    // Disabling also takes the well away, but enabling does not bring it back; that needs
    // restore_well().
    void set_well_enabled(bool enabled) override
    {
        well_on = enabled;
        if (!enabled)
            well = false;
    }
    int well_control_count() const override { return well_controls; }
    void set_well_control_count(int count) override { well_controls = count; }
    bool buy_water_enabled() const override { return buy_water; }
    void set_buy_water_enabled(bool enabled) override { buy_water = enabled; }
    bool farm_enabled() const override { return manual; }
    void set_farm_enabled(bool enabled) override { manual = enabled; }
    // These getters are const, so they use at(), which throws for a missing key; the five names
    // must stay in the initial value of levels.
    int altar_level() const override { return levels.at("altar"); }
    int horn_level() const override { return levels.at("horn"); }
    int neptun_level() const override { return levels.at("neptun"); }
    int owl_level() const override { return levels.at("owl"); }
    int clock_level() const override { return levels.at("clock"); }
    void upgrade_altar() override { upgrade("altar"); }
    void upgrade_horn() override { upgrade("horn"); }
    void upgrade_neptun() override { upgrade("neptun"); }
    void upgrade_owl() override { upgrade("owl"); }
    void upgrade_clock() override { upgrade("clock"); }
    void reset_altar() override { reset("altar"); }
    void reset_horn() override { reset("horn"); }
    void reset_neptun() override { reset("neptun"); }
    void reset_owl() override { reset("owl"); }
    void reset_clock() override { reset("clock"); }
    std::string wave_key() const override { return key; }
    void set_wave_key(const std::string& value) override { key = value; }
    void set_wave_variant(const std::string& name) override { calls.push_back("set_wave_variant " + name); }
    void clear_bouquets() override { calls.push_back("clear_bouquets"); }
    // Turns each listed name into one product in the farm's inventory, so a name listed twice
    // gives two. The list is emptied afterwards, and a second call adds nothing.
    void return_bouquet_flowers() override
    {
        for (const std::string& name : bouquet_flowers)
        {
            auto product = std::make_shared<Product>();
            product->load(name);
            goods.add_item(product);
        }
        bouquet_flowers.clear();
    }

    // The reference stays good while more ridges are added, because the vector moves only the
    // shared pointers. It ends when arrange_ridges() drops that ridge and nobody else shares it.
    Ridge& add_ridge()
    {
        ridges_.push_back(std::make_shared<Ridge>());
        ridges_.back()->set_installed(true);
        return *ridges_.back();
    }
    int held(const InventoryItem& sample) const { return goods.count(&sample); }

    InventoryManager goods;
    // Entries stand in call order, each the operation's name followed by its arguments, such as
    // "arrange_ridges 1 2". Setters that only change a field, and the upgrades, leave no entry.
    std::vector<std::string> calls;
    std::map<std::string, int> levels{{"altar", 0}, {"horn", 0}, {"neptun", 0}, {"owl", 0}, {"clock", 0}};
    std::vector<std::string> bouquet_flowers;
    std::string key;
    int buyable_ridges = 0;
    int well_controls = 0;
    bool well = true;
    bool well_on = true;
    bool buy_water = true;
    bool manual = true;

private:
    // Levels stop at 3: from 0, a fourth upgrade changes nothing.
    void upgrade(const std::string& name)
    {
        if (levels[name] < 3)
            ++levels[name];
    }
    // Logged even when the level was already 0, so a test can tell that the reset was asked for.
    void reset(const std::string& name)
    {
        levels[name] = 0;
        calls.push_back("reset_" + name);
    }

    std::string location_ = "location_1";
    WayMap map_;
    ProductStorage products_;
    WaterStorage water_;
    std::vector<std::shared_ptr<Ridge>> ridges_;
};

// A calendar, a keyboard and a farm of the test's.
class FakeEnvironment : public QuestEnvironment
{
public:
    LocalDate local_date() const override { return today; }
    bool is_key_down(const Game&, int key) const override { return keys.count(key) != 0; }
    QuestFarm* current_farm(Game&) const override { return farm; }
    Medals* profile_medals(Game&) const override { return medals; }

    LocalDate today;
    std::set<int> keys;
    // Not owned; it stays null until the world or a test sets it.
    QuestFarm* farm = nullptr;
    Medals* medals = nullptr;
};

// Message boxes recorded instead of shown.
class RecordedBoxes
{
public:
    // Registers the address of a member, so the destructor must withdraw it before that member
    // goes. Keep one alive at a time: the first to end clears the registration for any other.
    RecordedBoxes() { platform::set_message_box(&boxes); }
    ~RecordedBoxes() { platform::set_message_box(nullptr); }
    platform::FakeMessageBox boxes;
};

// The skins, a new game of the test's own with a farm, and quest and location files written
// where the game looks for them ("xml/locations/" below a fresh working folder of the world's
// own), each town under a name of its own.
class TownWorld : public lumo::test::SkinWorld
{
public:
    TownWorld() : SkinWorld("<root/>", "<root/>")
    {
        // The shared parameters outlive a single world, so they are dropped here and again in the
        // destructor, and no test starts with another's.
        CommonParam::destroy_instance();
        items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
        items_document()->set_attribute("weapons/axe", "attack", L"2");
        // Before the game: a catalogue left with farms by another test makes them at once.
        for (const char* unit : {"box_1", "box_2", "box_3"})
            for (const char* picture : {"/storage", "/content", "/mask"})
                resources.add_image(std::string("root/product_storage/") + unit + picture, 20, 30);
        for (const char* unit : {"barrel_1", "barrel_2", "barrel_3"})
            for (const char* picture : {"/barrel", "/water", "/mask"})
                resources.add_image(std::string("root/water_storage/") + unit + picture, 20, 30);
        game = std::make_unique<Game>("adventure", *skills);
        // On the global map the game has no farm: the fake farm keeps the goods the quests move.
        game->set_location("");
        farm = std::make_unique<FakeFarm>(game.get());
        environment.farm = farm.get();
        // The item creator makes items by name from these entries, which is also how held() gets
        // its samples.
        Vegetation rose;
        rose.change_to("rose");
        game->item_creator().add(&rose);
        Vegetation tulip;
        tulip.change_to("tulip");
        game->item_creator().add(&tulip);
        Product petal;
        petal.load("petal");
        game->item_creator().add(&petal);
        const Water water;
        game->item_creator().add(&water);
    }
    ~TownWorld()
    {
        // The farm goes first, while the game its inventory points to still exists.
        farm.reset();
        game.reset();
        CommonParam::destroy_instance();
    }

    // A town name of its own, with the quest file (and the location file, when given).
    std::string town_files(const std::string& quests_xml, const std::string& location_xml = "")
    {
        // The process id and a counter shared by all worlds keep names apart: process 4711 gets
        // towns_test_4711_1, then towns_test_4711_2.
        static int count = 0;
        const std::string name = "towns_test_" + std::to_string(getpid()) + "_" + std::to_string(++count);
        write("xml/locations/" + name + "_quests.xml", quests_xml);
        if (!location_xml.empty())
            write("xml/locations/" + name + ".xml", location_xml);
        return name;
    }
    // Puts the XML declaration in front, so callers pass only the root element. The path is
    // relative and relies on working_folder being current.
    void write(const std::string& file, const std::string& xml)
    {
        std::filesystem::create_directories("xml/locations");
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" << xml;
    }

    int money() const { return game->money(); }
    int held(const std::string& name) const
    {
        // A name the creator makes no item for counts as 0. Otherwise 2 on the farm and 1 with the
        // game give 3.
        const std::shared_ptr<InventoryItem> sample = game->item_creator().create_item(name);
        return sample ? farm->held(*sample) + game->inventory().count(sample.get()) : 0;
    }

    // Declared first so that the folder is current before the other members are built and is
    // removed only after they are gone.
    const test::WorkingFolder working_folder{"town_world"};
    DifficultParams params;
    const DifficultParams::Installed installed{params};
    // Must stay declared before game, which is built from this document.
    const std::unique_ptr<lumo::xml::Document> skills = gametest::document("<character/>");
    std::unique_ptr<Game> game;
    std::unique_ptr<FakeFarm> farm;
    FakeEnvironment environment;
    RecordedBoxes boxes;
};

} // namespace tavok::sunvale::town_test
