#pragma once

#include "../../lumo/text/SkinWorld.h"
#include "../../zest/font/BoxFont.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/files/SpecialFolders.h"
#include "platform/window/MessageIds.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/TempFiles.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/SystemUtil.h"
#include "zest/widget/WidgetManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavok::sunvale::skin_test
{

inline int32_t point(int x, int y)
{
    return static_cast<int32_t>(uint32_t(y) << 16 | uint32_t(x));
}

// Hands a font to a resource manager under an id, as a manifest would.
struct FontShelf : Zest::ResourceManager
{
    static BoxFont* add(Zest::ResourceManager& resources, const std::string& id)
    {
        auto res = std::make_unique<FontRes>();
        res->mId = id;
        auto font = std::make_unique<BoxFont>();
        BoxFont* added = font.get();
        res->mFont = std::move(font);
        (resources.*(&FontShelf::mFontMap))[id] = std::move(res);
        return added;
    }
};

// Hands an image to a resource manager under an id, as a manifest would.
struct ImageShelf : Zest::ResourceManager
{
    // The image stays with the caller's list, which the application outlives.
    static void add(Zest::ResourceManager& resources, const std::string& id,
                    std::vector<std::shared_ptr<Zest::MemoryImage>>& kept,
                    std::shared_ptr<Zest::MemoryImage> image)
    {
        auto res = std::make_unique<ImageRes>();
        res->mId = id;
        res->mImage = image.get();
        (resources.*(&ImageShelf::mImageMap))[id] = std::move(res);
        kept.push_back(std::move(image));
    }
};

// The skin, language and resource files of the screens under test.
struct SkinFiles
{
    const char* skin;
    const char* texts;
    const char* manifest;
    const char* common = "<root/>";
};

// The game's application on fakes with the skins of the files, and a profiles folder of the
// process's own; the fixture that derives makes the session once it has added its resources.
class SkinnedAppFixture : public app_test::AppFixture
{
protected:
    SkinnedAppFixture(const std::string& name, const SkinFiles& files)
        : app(app_test::FakeServices(app_test::FreshFolder(name)))
    {
        home =
            std::filesystem::path(testing::TempDir()) / ("sunvale_" + name + "_" + std::to_string(getpid()));
        folders.app_data = (home / "data").string();
        folders.settings = (home / "settings").string();
        platform::set_special_folders(&folders);
        Zest::SetAppDataSubFolder("/tavolabs07/sunvaletide/");
        // An earlier test's profiles in the old folder would be migrated into this one's.
        std::filesystem::remove_all(profiles_dir());
        std::filesystem::remove_all(old_profiles_dir());

        lang = &registry.create_manager(lumo::lang_property_manager_id, "");
        common = &registry.create_manager(lumo::common_property_manager_id, "");
        lumo::set_property_manager_registry(&registry);
        tavok::test::write_file(dir.path("skin.xml"), files.skin);
        tavok::test::write_file(dir.path("common.xml"), files.common);
        tavok::test::write_file(dir.path("texts.xml"), files.texts);
        tavok::test::write_file(dir.path("resource.xml"), files.manifest);
        tavok::test::write_file(dir.path("resource_en.xml"), "<ResourceManifest/>");
        lumo::set_resources_file_name(dir.path("resource.xml"));
        lumo::set_skin_file_name(dir.path("skin.xml").c_str());
        lumo::set_common_skin_file_name(dir.path("common.xml").c_str());
        lumo::set_language_file_name(dir.path("texts.xml").c_str());
        lumo::set_skin_language("en");
        lumo::set_screen_size(800, 600);
        lumo::create_skin(resources());
        lumo::create_common_skin(resources());
        frame.Create(800, 600);
    }
    ~SkinnedAppFixture() override
    {
        session.reset();
        // The game's image cache is process-wide; its pictures belong to this application.
        ResourceManager::instance()->clear();
        lumo::release_skins();
        lumo::set_resources_file_name("properties/resources.xml");
        lumo::set_skin_file_name("");
        lumo::set_common_skin_file_name("");
        lumo::set_language_file_name("");
        lumo::set_skin_language("");
        lumo::set_screen_size(0, 0);
        lumo::set_property_manager_registry(nullptr);
        platform::set_special_folders(nullptr);
    }

    lumo::ResourceManager& resources() { return static_cast<lumo::ResourceManager&>(*app.resourceManager); }

    // A property of the language files, as a property file would give it.
    void put(const std::string& set, const std::string& key, const std::string& value)
    {
        lumo::test::SkinWorld::put(*lang, set, key, value);
    }

    screens::ScreenSystem& screens() { return app.screen_system(); }
    // One engine step and the frame drawn after it (the push fades run on drawn frames).
    void step()
    {
        app.screen_system().calculate();
        Zest::Graphics graphics(&frame);
        app.screen_system().widget_root().DrawWidgetsTo(&graphics);
    }
    // Enough steps for the fades to end.
    void settle()
    {
        for (int i = 0; i < 40; ++i)
            step();
    }

    // A left click at a point of the window.
    void click(int x, int y)
    {
        using namespace platform::msg;
        app.screen_system().input(WM_MOUSEMOVE, 0, point(x, y));
        app.screen_system().input(WM_LBUTTONDOWN, MK_LBUTTON, point(x, y));
        app.screen_system().input(WM_LBUTTONUP, 0, point(x, y));
    }
    void key(int code) { app.screen_system().input(platform::msg::WM_KEYDOWN, uint32_t(code), 1); }

    Zest::MemoryImage frame;
    std::filesystem::path home;
    platform::FakeSpecialFolders folders;
    App app;
    std::vector<std::shared_ptr<Zest::MemoryImage>> shelf;
    tavok::test::TempDir dir;
    lumo::PropertyManagerRegistry registry;
    lumo::LumoPropertyManager* lang = nullptr;
    lumo::LumoPropertyManager* common = nullptr;
    std::unique_ptr<GameSession> session;
};

} // namespace tavok::sunvale::skin_test
