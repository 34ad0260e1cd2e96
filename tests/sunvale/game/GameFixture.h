#pragma once

#include "lumo/xml/Document.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/game/CommonParam.h"
#include "sunvale/images/GameDocuments.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace gametest
{

// The application's two property managers, empty, installed for the test; the common parameters
// are read anew from them.
class Properties : public testing::Test
{
protected:
    Properties()
        : common(registry.create_manager(tavok::lumo::common_property_manager_id, "")),
          lang(registry.create_manager(tavok::lumo::lang_property_manager_id, ""))
    {
        tavok::lumo::set_property_manager_registry(&registry);
        tavok::sunvale::CommonParam::destroy_instance();
        // A new game takes the start weapon from the items document.
        tavok::sunvale::items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
    }
    ~Properties() override
    {
        tavok::sunvale::CommonParam::destroy_instance();
        tavok::lumo::set_property_manager_registry(nullptr);
    }

    // Sets a property of the common manager, announcing the change when it existed.
    void put(const std::string& set, const std::string& key, const std::string& value)
    {
        tavok::properties::Properties* found = common.find_properties(set);
        if (!found)
            found = common.create_properties(set);
        if (tavok::properties::Property* property = found->find_own(key))
            property->set_value(value);
        else
            found->add_property(std::make_shared<tavok::properties::Property>(key, value));
    }

    tavok::lumo::PropertyManagerRegistry registry;
    tavok::lumo::LumoPropertyManager& common;
    tavok::lumo::LumoPropertyManager& lang;
};

// A document read from the XML text through a file of its own.
inline std::unique_ptr<tavok::lumo::xml::Document> document(const std::string& xml)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sunvale_game_" + std::to_string(getpid()) + ".xml");
    {
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" << xml;
    }
    auto loaded = std::make_unique<tavok::lumo::xml::Document>(file.string());
    std::filesystem::remove(file);
    return loaded;
}

} // namespace gametest
