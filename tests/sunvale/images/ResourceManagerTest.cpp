#include "sunvale/images/ResourceManager.h"

#include "platform/files/SpecialFolders.h"
#include "platform/system/Process.h"
#include "sunvale/shell/App.h"
#include "zest/app/AppTestSupport.h"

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

} // namespace
