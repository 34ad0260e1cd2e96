// Reads arbitrary bytes as the plants' saved records: a ridge with its plant, then a plant alone
// through its shared-pointer record, on a farm whose data knows the kind "rose" and one ridge.
// Every input must end in a good or failed stream, never a crash or a leak; a plant that read
// well is then bound, grown, clicked and asked for its cursor.
#include "FuzzPlantField.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/io/IStream.h"
#include "tavok/io/PointerOperators.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace tavok::sunvale;

const char* const ridge_path = "root/locations/fuzz_location/farm/ridges/at_start/ridge_1";

using fuzzfield::put;

// The data a save may name: one kind with two nodes and its products, and one ridge; installed
// while an input is read, and the registry found before put back afterwards.
class DataScope
{
public:
    DataScope() : previous_(tavok::lumo::property_manager_registry())
    {
        tavok::lumo::set_property_manager_registry(&registry());
    }
    ~DataScope() { tavok::lumo::set_property_manager_registry(previous_); }
    DataScope(const DataScope&) = delete;
    DataScope& operator=(const DataScope&) = delete;

private:
    static tavok::lumo::PropertyManagerRegistry& registry();
    tavok::lumo::PropertyManagerRegistry* previous_;
};

tavok::lumo::PropertyManagerRegistry& DataScope::registry()
{
    static tavok::lumo::PropertyManagerRegistry registry;
    static bool made = false;
    if (!made)
    {
        made = true;
        tavok::lumo::LumoPropertyManager& common =
            registry.create_manager(tavok::lumo::common_property_manager_id, "");
        put(common, "root/vegetations/rose", "hunger_min", "25");
        put(common, "root/vegetations/rose/nodes", "nodes_count", "2");
        for (const char* node : {"node_1", "node_2"})
        {
            const std::string path = std::string("root/vegetations/rose/nodes/") + node;
            put(common, path, "available_products", "1");
            put(common, path + "/product_1", "product", "petal");
        }
        put(common, "root/products/petal", "price", "3");
        put(common, ridge_path, "position", "100; 200");
    }
    return registry;
}

using FuzzFarm = fuzzfield::FuzzPlantField<>;

void exercise(Vegetation& plant, Ridge& ridge)
{
    plant.set_ridge(&ridge);
    for (int i = 0; i < 4; ++i)
        plant.grow(7.0f);
    const tavok::math::Point2<int> centre = ridge.position();
    plant.on_click(centre, &ridge, nullptr);
    plant.cursor_kind(centre, &ridge, nullptr);
    plant.pour(true);
    plant.damage(1.0f);
    std::string kind;
    if (plant.take_pending_degrade(kind) || plant.take_pending_upgrade(kind))
        plant.change_to("rose");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const DataScope data;
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(bytes), size), std::ios_base::in);
    try
    {
        tavok::io::IStream in(&buffer);
        in.exceptions(0);
        FuzzFarm farm;
        Ridge ridge;
        ridge.read(in);
        if (in.ok())
        {
            ridge.load(&farm);
            if (Vegetation* plant = ridge.vegetation())
                exercise(*plant, ridge);
        }
        std::shared_ptr<Vegetation> alone;
        in >> alone;
        if (in.ok() && alone)
        {
            Ridge bed({0, 0}, {50, 50}, nullptr, ridge_path);
            bed.load(&farm);
            exercise(*alone, bed);
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
