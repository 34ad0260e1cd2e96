#include "sunvale/images/ResourceManager.h"

#include "lumo/spots/ImageSpot.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/files/SpecialFolders.h"
#include "platform/system/Process.h"
#include "sunvale/images/ImageSpotProp.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/Image.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using tavok::sunvale::ResourceManager;

class CacheApp : public tavok::sunvale::App
{
public:
    explicit CacheApp(const std::string& folder) : App(app_test::FakeServices(folder)) {}
    bool ChangeDirectoryHook(const std::string&) override { return true; }
};

// A started application on fake windows in the folder of the generated pictures.
class ImageCacheTest : public app_test::AppFixture
{
protected:
    ImageCacheTest() : previous(fs::current_path()), home(app_test::FreshFolder("image_cache"))
    {
        folders.app_data = home + "/data";
        folders.settings = home + "/settings";
        platform::set_special_folders(&folders);
        process.executable = home + "/bin/sunvale";
        platform::set_process(&process);
        fs::current_path(SUNVALE_BINARY_DIR);
        app = std::make_unique<CacheApp>(home);
        app->Init();
    }
    ~ImageCacheTest() override
    {
        cache.clear();
        app.reset();
        fs::current_path(previous);
        platform::set_process(nullptr);
        platform::set_special_folders(nullptr);
    }

    fs::path previous;
    std::string home;
    platform::FakeSpecialFolders folders;
    platform::FakeProcess process;
    std::unique_ptr<CacheApp> app;
    ResourceManager cache;
};

TEST_F(ImageCacheTest, KeepsOneImagePerGroupAndPath)
{
    const std::string path = "data/cursors/normal";
    EXPECT_EQ(cache.get_image("common", ""), nullptr);
    EXPECT_FALSE(cache.has_group("common"));

    Zest::Image* first = cache.get_image("cursor", path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.get_image("cursor", path), first);
    Zest::Image* other = cache.get_image("shop", path);
    EXPECT_NE(other, first) << "each group holds its own";

    cache.unload_group("cursor");
    EXPECT_FALSE(cache.has_group("cursor"));
    EXPECT_EQ(cache.get_image("shop", path), other);
    EXPECT_NE(cache.get_image("cursor", path), nullptr) << "read again after the unload";

    EXPECT_EQ(cache.get_image("quests", "data/cursors/missing"), nullptr);
    EXPECT_FALSE(cache.has_group("quests")) << "a missing file leaves no group";
}

// The picture spot follows its "image" property through the global cache.
TEST_F(ImageCacheTest, APictureSpotShowsTheImageItsPropertyNames)
{
    tavok::lumo::PropertyManagerRegistry registry;
    auto& lang = registry.create_manager(tavok::lumo::lang_property_manager_id, "");
    tavok::lumo::set_property_manager_registry(&registry);
    {
        tavok::sunvale::ImageSpotProp logo(nullptr, "root/main_menu/logotype", "common");
        EXPECT_EQ(logo.spot()->image(), nullptr) << "no name, no picture";
        tavok::properties::Property* image = lang.find_properties("root/main_menu/logotype")->find("image");
        ASSERT_NE(image, nullptr);
        image->set_value("data/cursors/normal");
        Zest::Image* shown = logo.spot()->image();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, ResourceManager::instance()->get_image("common", "data/cursors/normal"));
        image->set_value("data/cursors/missing");
        EXPECT_EQ(logo.spot()->image(), nullptr);
    }
    ResourceManager::instance()->clear();
    tavok::lumo::set_property_manager_registry(nullptr);
}

} // namespace
