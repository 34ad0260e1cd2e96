// Reads arbitrary bytes as the field's saved records: the occupancy grid, an obstacle, the marks
// obstacle, a storage and the farm's controller list (with the drops' products, prizes and quest
// items). Every input must end in a good or failed stream, never
// a crash, a leak or a grid whose sizes disagree with its counters.
#include "sunvale/field/ControllerList.h"
#include "sunvale/field/FarmField.h"
#include "sunvale/field/FindPath.h"
#include "sunvale/field/MarksObstacleObject.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WayMap.h"
#include "tavok/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

namespace
{

using namespace tavok::sunvale;

// A farm whose location has no data file: the marks obstacle reads its record alone.
class FuzzFarm : public FarmField
{
public:
    WayMap& way_map() override { return map; }
    InventoryManager* inventory() override { return nullptr; }
    const std::string& location_name() const override { return location; }
    bool has_mark(const std::string&) const override { return true; }
    void show_dynamic_obstacle(const std::string&) override {}
    bool hide_dynamic_obstacle(const std::string&) override { return false; }

    WayMap map;
    std::string location = "fuzz_location";
};

// A grid that read well must answer every question about itself within its bounds.
void exercise(WayMap& map)
{
    if (map.empty())
        return;
    for (int column = 0; column < map.columns(); ++column)
        for (int row = 0; row < map.rows(); ++row)
            if (map.counter(column, row) < 0)
                std::abort();
    NodePath path;
    find_path(path, map, {0, 0}, {map.columns() - 1, map.rows() - 1});
    for (const auto& [id, nodes] : WayMap::Reservations(map.reservations()))
        map.release(id);
    map.reserve_around({0, 0}, 30);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    try
    {
        tavok::io::IStream in(&buffer);
        in.exceptions(0);
        FuzzFarm farm;
        in >> farm.map;
        if (in.ok())
            exercise(farm.map);
        Obstacle obstacle;
        in >> obstacle;
        MarksObstacleObject marks(&farm, "marks_obstacle");
        in >> marks;
        ProductStorage storage(&farm);
        storage.read(in);
        storage.update_fill();
        ControllerList controllers;
        in >> controllers;
        controllers.update(0.032f);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
