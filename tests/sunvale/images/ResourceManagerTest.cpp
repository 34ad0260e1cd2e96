/*
 * Exercises the cache that loads images and fonts by group and path, and the two kinds of spots
 * that take their pictures from it by property. The fixture starts an application over fake
 * platform services and moves to the build folder, because the tests name their files by relative
 * paths. Some tests use the fixture's own cache; the spot tests go through the global instance and
 * have to clear it themselves. Those tests also install a property registry before making a spot
 * and take it out again at the end.
 */
#include "sunvale/images/ResourceManager.h"

#include "lumo/spots/AnimationSpot.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/files/SpecialFolders.h"
#include "platform/system/Process.h"
#include "sunvale/images/ImageSpotProp.h"
#include "sunvale/images/MakeAnimationSpot.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "zest/app/AppTestSupport.h"
#include "zest/font/ImageFont.h"
#include "zest/graphics/Image.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using tavok::sunvale::ResourceManager;

class CacheApp : public tavok::sunvale::App
{
public:
    explicit CacheApp(const std::string& folder) : App(app_test::FakeServices(folder)) {}
    // Reports success without changing the directory, so this hook does not move the process away
    // from the folder the fixture chose.
    bool ChangeDirectoryHook(const std::string&) override { return true; }
};

// A started application on fake windows in the folder of the generated pictures.
class ImageCacheTest : public app_test::AppFixture
{
protected:
    // The order matters: the old working directory is stored before it is changed, and the fake
    // folders, the fake process and the build folder are in place before the application is
    // created and initialised.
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
    // Undoes the setup in reverse. The cache lets go of its images and fonts while the application
    // still exists, and the application goes while the fakes are still installed. The platform
    // pointers are then reset, since they point at members that are destroyed right after this
    // body.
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
    // Separate from ResourceManager::instance(), so clearing this one does nothing for a test that
    // loaded pictures through the global cache.
    ResourceManager cache;
};

TEST_F(ImageCacheTest, KeepsOneImagePerGroupAndPath)
{
    const std::string path = "data/cursors/normal";
    // An empty path gives null and must not create the group as a side effect.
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
    // Checked for null alone: the image read again may get the address of the unloaded one, so
    // comparing it with the old pointer would prove nothing.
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
        // The inner scope destroys the spot before the global cache is cleared and the registry is
        // removed, so it never outlives the picture it shows or the properties it follows.
        tavok::sunvale::ImageSpotProp logo(nullptr, "root/main_menu/logotype", "common");
        EXPECT_EQ(logo.spot()->image(), nullptr) << "no name, no picture";
        // The test adds no property of its own; it expects to find "image" at the spot's path once
        // the spot has been constructed.
        tavok::properties::Property* image = lang.find_properties("root/main_menu/logotype")->find("image");
        ASSERT_NE(image, nullptr);
        image->set_value("data/cursors/normal");
        Zest::Image* shown = logo.spot()->image();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, ResourceManager::instance()->get_image("common", "data/cursors/normal"));
        // Changing to a file that cannot be found must drop the earlier picture, not leave it
        // showing.
        image->set_value("data/cursors/missing");
        EXPECT_EQ(logo.spot()->image(), nullptr);
    }
    ResourceManager::instance()->clear();
    tavok::lumo::set_property_manager_registry(nullptr);
}

TEST_F(ImageCacheTest, KeepsOneFontPerGroupAndPathAndNoneThatCannotBeRead)
{
    const std::string path = "data/fonts/body12.txt";
    EXPECT_EQ(cache.get_font("common", ""), nullptr);
    Zest::ImageFont* first = cache.get_font("common", path);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->StringWidth(L"Ann"), 0);
    EXPECT_EQ(cache.get_font("common", path), first);
    Zest::ImageFont* other = cache.get_font("shop", path);
    EXPECT_NE(other, first) << "each group holds its own";
    cache.unload_group("common");
    EXPECT_FALSE(cache.has_font_group("common"));
    EXPECT_EQ(cache.get_font("shop", path), other);

    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loop tries to read it as a font.
    std::ofstream(home + "/broken.txt") << "Define Broken ((( 12";
    for (const std::string& bad : {std::string("data/fonts/missing.txt"), home + "/broken.txt"})
        EXPECT_EQ(cache.get_font("quests", bad), nullptr) << bad;
    EXPECT_FALSE(cache.has_font_group("quests")) << "nothing is kept of a font that cannot be read";
}

// An animation spot follows the property set at its path; without a picture there is none.
TEST_F(ImageCacheTest, AnAnimationSpotIsMadeFromItsPropertySet)
{
    tavok::lumo::PropertyManagerRegistry registry;
    auto& common = registry.create_manager(tavok::lumo::common_property_manager_id, "");
    registry.create_manager(tavok::lumo::lang_property_manager_id, "");
    tavok::lumo::set_property_manager_registry(&registry);
    // Creates the property set on the first call for a path and adds to the same set on later
    // ones, so the "strip" animation can be described key by key.
    const auto set = [&](const std::string& path, const std::string& key, const std::string& value)
    {
        tavok::properties::Properties* properties = common.find_properties(path);
        if (!properties)
            properties = common.create_properties(path);
        properties->add_property(std::make_shared<tavok::properties::Property>(key, value));
    };

    // Two ways to get no spot: no property set at the path, and a set whose picture cannot be
    // loaded.
    EXPECT_EQ(tavok::sunvale::make_animation_spot("root/anims/none", true, "common"), nullptr);
    set("root/anims/missing", "anim_image", "data/cursors/missing");
    EXPECT_EQ(tavok::sunvale::make_animation_spot("root/anims/missing", true, "common"), nullptr);

    set("root/anims/plain", "anim_image", "data/cursors/normal");
    const auto plain = tavok::sunvale::make_animation_spot("root/anims/plain", true, "common");
    ASSERT_NE(plain, nullptr);
    // With nothing but a picture named, the animation falls back to one frame, one second and
    // looping.
    EXPECT_EQ(plain->frame_count(), 1);
    EXPECT_FLOAT_EQ(plain->play_time(), 1.0f);
    EXPECT_TRUE(plain->is_loop());

    set("root/anims/strip", "anim_image", "data/cursors/select");
    set("root/anims/strip", "rows", "2");
    set("root/anims/strip", "cols", "4");
    set("root/anims/strip", "play_time", "0.5");
    set("root/anims/strip", "loop", "0");
    const auto strip = tavok::sunvale::make_animation_spot("root/anims/strip", true, "shop");
    ASSERT_NE(strip, nullptr);
    // 2 rows by 4 columns give 8 frames.
    EXPECT_EQ(strip->frame_count(), 8);
    EXPECT_FLOAT_EQ(strip->play_time(), 0.5f);
    EXPECT_FALSE(strip->is_loop());
    // The column count is written into the cached image itself, so whoever asks for this path in
    // the "shop" group gets the picture already cut.
    EXPECT_EQ(ResourceManager::instance()->get_image("shop", "data/cursors/select")->mNumCols, 4)
        << "the cached picture is cut for all its users";

    set("root/anims/zero", "anim_image", "data/cursors/pour");
    set("root/anims/zero", "rows", "0");
    const auto zero = tavok::sunvale::make_animation_spot("root/anims/zero", true, "common");
    ASSERT_NE(zero, nullptr);
    // A row count of 0 is treated as 1, which keeps the frame count from becoming 0.
    EXPECT_EQ(zero->frame_count(), 1) << "no picture is cut into no rows";

    ResourceManager::instance()->clear();
    // The global pointer is reset before the local registry it refers to goes out of scope.
    tavok::lumo::set_property_manager_registry(nullptr);
}

} // namespace
