/*
 * Gives a test two property managers, common and language, installed process-wide for the life of
 * the fixture. put and text work on the managers directly, so a test can seed or inspect stored
 * values without going through the holder it examines.
 */
#pragma once

#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tavok::lumo::test
{

// The common and the language property manager of a test, installed process-wide while it runs.
class PropertyManagersTest : public testing::Test
{
protected:
    PropertyManagersTest()
        : common(registry.create_manager(common_property_manager_id, "")),
          lang(registry.create_manager(lang_property_manager_id, ""))
    {
        set_property_manager_registry(&registry);
    }
    // The destructor body runs before members are destroyed, so the global pointer is cleared
    // while the registry still exists.
    ~PropertyManagersTest() override { set_property_manager_registry(nullptr); }

    static void put(properties::PropertyManager& manager, const std::string& set, const std::string& key,
                    const std::string& value)
    {
        properties::Properties* found = manager.find_properties(set);
        if (!found)
            found = manager.create_properties(set);
        found->add_property(std::make_shared<properties::Property>(key, value));
    }
    static std::string text(properties::PropertyManager& manager, const std::string& set,
                            const std::string& key)
    {
        const properties::Properties* found = manager.find_properties(set);
        const properties::Property* property = found ? found->find(key) : nullptr;
        return property ? property->value() : "<none>";
    }

    // Must stay declared before the two references, which are initialised from it.
    PropertyManagerRegistry registry;
    LumoPropertyManager& common;
    LumoPropertyManager& lang;
};

} // namespace tavok::lumo::test
