/*
 * Gives a test working global skins without real resource files. The constructor writes the files
 * to a temporary folder, points the global names at them and only then creates the skins; the
 * destructor undoes this in the opposite direction. The state is global, so two of these must not
 * live at once.
 */
#pragma once

#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/TempFiles.h"
#include "zest/resource/ResourceManager.h"

#include <gtest/gtest.h>
#include <string>

namespace tavok::lumo::test
{

// A global language skin over an empty manifest and the given skin XML, with both property
// managers; released again at the end.
class GlobalSkinFixture : public testing::Test
{
protected:
    explicit GlobalSkinFixture(const std::string& skin_xml = "<root/>")
    {
        registry.create_manager(common_property_manager_id, "");
        registry.create_manager(lang_property_manager_id, "");
        // The global registry pointer refers to a member, so it has to be cleared before the
        // fixture's members are destroyed.
        set_property_manager_registry(&registry);
        tavok::test::write_file(dir.path("skin.xml"), skin_xml);
        tavok::test::write_file(dir.path("resource.xml"), "<ResourceManifest/>");
        tavok::test::write_file(dir.path("resource_en.xml"), "<ResourceManifest/>");
        set_resources_file_name(dir.path("resource.xml"));
        set_skin_file_name(dir.path("skin.xml").c_str());
        set_common_skin_file_name(dir.path("skin.xml").c_str());
        set_skin_language("en");
        set_language_file_name("");
        create_skin(resources);
        create_common_skin(resources);
    }
    ~GlobalSkinFixture() override
    {
        // This body runs while the registry, resources and folder still exist, so the skins go
        // before what they were built on.
        release_skins();
        set_skin_file_name("");
        set_common_skin_file_name("");
        set_skin_language("");
        set_resources_file_name("properties/resources.xml");
        set_property_manager_registry(nullptr);
    }

    tavok::test::TempDir dir;
    PropertyManagerRegistry registry;
    Zest::ResourceManager resources{nullptr};
};

} // namespace tavok::lumo::test
