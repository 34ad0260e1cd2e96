#pragma once

// A game for the farm benchmarks: the common property set, and the farm of a location file of
// its own, made current. The file and the registry go when it is destroyed.
#include "lumo/xml/Document.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace benchfarm
{

class BenchFarm
{
public:
    BenchFarm() : game(no_skills) { tavok::lumo::set_property_manager_registry(&registry); }
    ~BenchFarm()
    {
        farm.reset();
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
        // Only when empty: the folders may be the game's own.
        std::filesystem::remove("xml/locations", ignored);
        std::filesystem::remove("xml", ignored);
        tavok::lumo::set_property_manager_registry(nullptr);
    }
    BenchFarm(const BenchFarm&) = delete;
    BenchFarm& operator=(const BenchFarm&) = delete;

    // A location named after the stem, so that runs side by side do not share it.
    static std::string location_name(const std::string& stem)
    {
        return stem + "_" + std::to_string(std::random_device{}());
    }

    // The farm of the location `name` whose file holds the farm element `xml`.
    void open(const std::string& name, const std::string& xml)
    {
        std::filesystem::create_directories("xml/locations");
        file_ = "xml/locations/" + name + ".xml";
        std::ofstream(file_) << xml;
        game.set_location(name);
        farm = game.farm(name);
    }

    // A value of the common property set, before the farm opens.
    void put(const std::string& set_name, const std::string& key, const std::string& value)
    {
        tavok::properties::Properties* set = common.find_properties(set_name);
        if (!set)
            set = common.create_properties(set_name);
        set->add_property(std::make_shared<tavok::properties::Property>(key, value));
    }

    tavok::lumo::PropertyManagerRegistry registry;
    tavok::lumo::LumoPropertyManager& common =
        registry.create_manager(tavok::lumo::common_property_manager_id, "");
    tavok::lumo::xml::Document no_skills;
    tavok::sunvale::Game game;
    std::shared_ptr<tavok::sunvale::Farm> farm;

private:
    std::string file_;
};

} // namespace benchfarm
