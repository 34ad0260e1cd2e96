/*
 * Supplies the global skins together with fonts and images made in memory, for tests that need to
 * look up resources by id and change properties. The world writes its XML files, registers both
 * property managers, sets the global names and then creates the skins from its own resource
 * manager. Tests keep the returned raw pointers, while the manager and the world own the objects.
 */
#pragma once

#include "../../zest/font/BoxFont.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/TempFiles.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/resource/ResourceManager.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo::test
{

// A resource manager whose fonts and images the tests hand in by id.
class TestResources : public Zest::ResourceManager
{
public:
    TestResources() : ResourceManager(nullptr) {}

    // The pointer returned stays owned by the font map. A second font under the same id replaces
    // the map entry, so take the new pointer then.
    template <class F = BoxFont> F* add_font(const std::string& id)
    {
        auto font = std::make_unique<F>();
        F* raw = font.get();
        auto res = std::make_unique<FontRes>();
        res->mId = id;
        res->mFont = std::move(font);
        mFontMap[id] = std::move(res);
        return raw;
    }
    // A width x height image filled with one ARGB value.
    Zest::MemoryImage* add_image(const std::string& id, int width, int height, uint32_t argb = 0xFF808080)
    {
        auto image = std::make_unique<Zest::MemoryImage>();
        image->Create(width, height);
        // The fill covers width * height pixels in one run, so both sizes must match those passed
        // to Create.
        std::fill(image->GetBits(), image->GetBits() + width * height, argb);
        image->mFilePath = id;
        auto res = std::make_unique<ImageRes>();
        res->mId = id;
        // The resource entry gets a plain pointer; ownership goes to images_ below. Replacing an
        // id therefore leaves the earlier image alive until the manager ends, and growth of the
        // vector moves only the owning pointers, not the images.
        res->mImage = image.get();
        mImageMap[id] = std::move(res);
        images_.push_back(std::move(image));
        return images_.back().get();
    }

private:
    std::vector<std::unique_ptr<Zest::MemoryImage>> images_;
};

// The global language and common skins over files of the test's own, with both property
// managers; released again at the end.
class SkinWorld
{
public:
    SkinWorld(const std::string& skin_xml, const std::string& texts_xml,
              const std::string& common_xml = "<root/>")
        : common_manager(registry.create_manager(common_property_manager_id, "")),
          lang_manager(registry.create_manager(lang_property_manager_id, ""))
    {
        set_property_manager_registry(&registry);
        tavok::test::write_file(dir.path("skin.xml"), skin_xml);
        tavok::test::write_file(dir.path("common.xml"), common_xml);
        tavok::test::write_file(dir.path("texts.xml"), texts_xml);
        tavok::test::write_file(dir.path("resource.xml"), "<ResourceManifest/>");
        tavok::test::write_file(dir.path("resource_en.xml"), "<ResourceManifest/>");
        set_resources_file_name(dir.path("resource.xml"));
        // Held in members, so the character pointers passed to the setters below stay valid as
        // long as this object does.
        skin_file = dir.path("skin.xml");
        common_file = dir.path("common.xml");
        texts_file = dir.path("texts.xml");
        set_skin_file_name(skin_file.c_str());
        set_common_skin_file_name(common_file.c_str());
        set_language_file_name(texts_file.c_str());
        set_skin_language("en");
        create_skin(resources);
        create_common_skin(resources);
    }
    ~SkinWorld()
    {
        // The skins are released before the registry pointer is cleared and before the members
        // they were created from are destroyed.
        release_skins();
        set_resources_file_name("properties/resources.xml");
        set_property_manager_registry(nullptr);
    }

    // The stored text of a property, or "<none>".
    static std::string stored(properties::PropertyManager& manager, const std::string& set,
                              const std::string& key)
    {
        const properties::Properties* found = manager.find_properties(set);
        const properties::Property* property = found ? found->find(key) : nullptr;
        return property ? property->value() : "<none>";
    }
    // Sets a property as the editor or a property file would.
    static void put(properties::PropertyManager& manager, const std::string& set, const std::string& key,
                    const std::string& value)
    {
        // The set is created on first use. An existing property keeps its object and only takes a
        // new value, which lets a spot already bound to it follow the edit; a missing one is
        // added.
        properties::Properties* found = manager.find_properties(set);
        if (!found)
            found = manager.create_properties(set);
        if (properties::Property* property = found->find(key))
            property->set_value(value);
        else
            found->add_property(std::make_shared<properties::Property>(key, value));
    }

    tavok::test::TempDir dir;
    // Must stay ahead of the two manager references, since these are initialized by calls on it.
    PropertyManagerRegistry registry;
    LumoPropertyManager& common_manager;
    LumoPropertyManager& lang_manager;
    TestResources resources;
    std::string skin_file;
    std::string common_file;
    std::string texts_file;
};

} // namespace tavok::lumo::test
