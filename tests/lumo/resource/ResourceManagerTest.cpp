#include "lumo/resource/ResourceManager.h"

#include "zest/display/DDImage.h"
#include "zest/imagefile/Image.h"
#include "zest/imagefile/PngCodec.h"
#include "zest/pak/PakTestSupport.h"
#include "zest/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace tavok::lumo
{
namespace
{

// The engine's manager installed in a test application that runs in a folder of data files.
class EngineResources : public app_test::AppFixture
{
protected:
    EngineResources() : app(app_test::FreshFolder("engine_resources")), manager(install_resource_manager(app))
    {
        app.Init();
        manager.set_language("en");
    }
    ~EngineResources() override { app.WaitForLoadingThread(); }

    void png(const std::string& name, int width, int height)
    {
        ImageLib::Image image(width, height);
        std::fill(image.GetBits(), image.GetBits() + width * height, 0xFF102030u);
        work.Write(name, "");
        ASSERT_TRUE(ImageLib::SavePNG(name, image)) << name;
    }
    void manifest(const std::string& body)
    {
        work.Write("resources.xml", "<ResourceManifest>\n<Resources id=\"Common\">\n" + body +
                                        "</Resources>\n</ResourceManifest>\n");
        ASSERT_TRUE(manager.ParseManifestFile("resources.xml")) << manager.GetErrorText();
    }

    paktest::WorkFolder work;
    resource_test::ResourceApp app;
    ResourceManager& manager;
};

TEST_F(EngineResources, AGroupLoadsOnTheLoadingThreadPreferringTheLanguagesFiles)
{
    png("data/images/logo.png", 4, 2);
    png("data/en/images/logo.png", 6, 3);
    png("data/images/hero.png", 5, 5);
    png("data/images/back.png", 2, 2);
    manifest(
        "<Image id=\"logo\" path=\"data/images/logo\"/>\n<Image id=\"hero\" path=\"data/images/hero.png\"/>\n"
        "<Image id=\"back\" path=\"data/images/back.png\"/>\n");

    std::vector<int> seen_by_worker;
    app.loadingWork = [&]
    {
        seen_by_worker.push_back(manager.start_loading("Common"));
        while (manager.load_next())
            seen_by_worker.push_back(manager.loaded_count());
        seen_by_worker.push_back(manager.loaded_count());
    };
    app.StartLoadingThread();
    std::vector<int> seen_by_main;
    while (!app.loadingCompleted)
        seen_by_main.push_back(manager.loaded_count());
    app.WaitForLoadingThread();

    EXPECT_EQ(seen_by_worker, (std::vector<int>{3, 1, 2, 3, 3}));
    EXPECT_TRUE(std::is_sorted(seen_by_main.begin(), seen_by_main.end())) << "the count only rises";
    EXPECT_EQ(manager.total_count(), 3);
    EXPECT_TRUE(manager.IsGroupLoaded("Common"));
    ASSERT_NE(manager.GetImage("logo").GetDDImage(), nullptr);
    EXPECT_EQ(manager.GetImage("logo").GetDDImage()->GetWidth(), 6) << "the language's own file";
    EXPECT_EQ(manager.GetImage("hero").GetDDImage()->GetWidth(), 5) << "no language file: the common one";
}

TEST_F(EngineResources, AFailedResourceThrowsWithTheErrorAndLeavesTheGroupUnloaded)
{
    png("data/images/hero.png", 5, 5);
    manifest("<Image id=\"hero\" path=\"data/images/hero.png\"/>\n<Image id=\"gone\" "
             "path=\"data/images/gone.png\"/>\n");
    EXPECT_EQ(manager.start_loading("Common"), 2);
    EXPECT_TRUE(manager.load_next());
    try
    {
        manager.load_next();
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(std::string(error.what()),
                  "Can't load resourcesFailed to load image: data/images/gone.png");
    }
    EXPECT_EQ(manager.loaded_count(), 1);
    EXPECT_FALSE(manager.IsGroupLoaded("Common"));

    // A new start clears the error; a group loaded before ends complete at once.
    png("data/images/gone.png", 1, 1);
    EXPECT_EQ(manager.start_loading("Common"), 2);
    EXPECT_TRUE(manager.load_next());
    EXPECT_FALSE(manager.load_next());
    EXPECT_EQ(manager.loaded_count(), 2);
    EXPECT_TRUE(manager.IsGroupLoaded("Common"));
    EXPECT_EQ(manager.start_loading("Common"), 2);
    EXPECT_FALSE(manager.load_next());
    EXPECT_EQ(manager.loaded_count(), manager.total_count());
}

TEST_F(EngineResources, ResourcesLoadedByIdBeforeCountSoTheFractionReachesOneWithTheLastLoad)
{
    png("data/images/hero.png", 5, 5);
    png("data/images/back.png", 2, 2);
    png("data/images/logo.png", 3, 3);
    manifest("<Image id=\"hero\" path=\"data/images/hero.png\"/>\n<Image id=\"back\" "
             "path=\"data/images/back.png\"/>\n<Image id=\"logo\" path=\"data/images/logo.png\"/>\n");
    ASSERT_NE(manager.LoadImageById("hero").GetDDImage(), nullptr);
    ASSERT_NE(manager.LoadImageById("logo").GetDDImage(), nullptr);

    EXPECT_EQ(manager.start_loading("Common"), 3);
    EXPECT_EQ(manager.loaded_fraction(), 0.0f);
    EXPECT_TRUE(manager.load_next());
    EXPECT_EQ(manager.loaded_count(), 2) << "the one loaded before and the one loaded now";
    EXPECT_FALSE(manager.load_next()) << "the rest was loaded before";
    EXPECT_EQ(manager.loaded_fraction(), 1.0f);
    EXPECT_TRUE(manager.IsGroupLoaded("Common"));
}

TEST_F(EngineResources, AnEmptyGroupCountsAsDone)
{
    work.Write("resources.xml", "<ResourceManifest>\n<Resources id=\"Common\"/>\n</ResourceManifest>\n");
    ASSERT_TRUE(manager.ParseManifestFile("resources.xml")) << manager.GetErrorText();
    EXPECT_EQ(manager.start_loading("Common"), 0);
    EXPECT_EQ(manager.loaded_fraction(), 1.0f);
    EXPECT_FALSE(manager.load_next());
    EXPECT_EQ(manager.loaded_fraction(), 1.0f);
    EXPECT_TRUE(manager.IsGroupLoaded("Common"));
}

} // namespace
} // namespace tavok::lumo
