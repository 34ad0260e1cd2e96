/*
 * Loads resource groups from real PNG files and manifests that each test writes into a fresh
 * folder. One fixture wraps manifest text into a single group and steps through it with
 * start_loading and load_next, either on the test's own thread or on the application's loading
 * thread. The other keeps one fixed manifest and checks which pictures are decoded ahead during
 * Init and which loads then take them. Pictures differ only in size, so a loaded image's width
 * tells which file, or which copy of a file, it came from. A manifest must be parsed before its
 * groups can be listed or loaded.
 */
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

void write_png(paktest::WorkFolder& work, const std::string& name, int width, int height)
{
    ImageLib::Image image(width, height);
    std::fill(image.GetBits(), image.GetBits() + width * height, 0xFF102030u);
    work.Write(name, "");
    ASSERT_TRUE(ImageLib::SavePNG(name, image)) << name;
}

// The error of the next resource's load; empty when it loads.
std::string next_load_error(ResourceManager& manager)
{
    try
    {
        // The returned bool is dropped, so an empty text also comes back when the group has
        // nothing left to load.
        manager.load_next();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return {};
}

// The engine's manager installed in a test application that runs in a folder of data files.
class EngineResources : public app_test::AppFixture
{
protected:
    // The manager is installed before Init runs, and the language is set after it. Tests therefore
    // start with an initialised application and only have to write their files and manifest.
    EngineResources() : app(app_test::FreshFolder("engine_resources")), manager(install_resource_manager(app))
    {
        app.Init();
        manager.set_language("en");
    }
    // Runs before the members are destroyed, so a test that leaves early through a failed ASSERT
    // does not take the application and manager away from a running loading thread.
    ~EngineResources() override { app.WaitForLoadingThread(); }

    void png(const std::string& name, int width, int height) { write_png(work, name, width, height); }
    // Wraps the entries in the single group "Common" and parses the result at once.
    void manifest(const std::string& body)
    {
        work.Write("resources.xml", "<ResourceManifest>\n<Resources id=\"Common\">\n" + body +
                                        "</Resources>\n</ResourceManifest>\n");
        ASSERT_TRUE(manager.ParseManifestFile("resources.xml")) << manager.GetErrorText();
    }

    // Members are built in this order: manager is a reference obtained by passing app to the
    // installer, so app has to stand before it.
    paktest::WorkFolder work;
    resource_test::ResourceApp app;
    ResourceManager& manager;
};

TEST_F(EngineResources, AGroupLoadsOnTheLoadingThreadPreferringTheLanguagesFiles)
{
    // The two logo files differ in width, 4 for the common one and 6 for the English one, so the
    // width checked at the end shows which was opened. The manifest names the logo without an
    // extension.
    png("data/images/logo.png", 4, 2);
    png("data/en/images/logo.png", 6, 3);
    png("data/images/hero.png", 5, 5);
    png("data/images/back.png", 2, 2);
    manifest(
        "<Image id=\"logo\" path=\"data/images/logo\"/>\n<Image id=\"hero\" path=\"data/images/hero.png\"/>\n"
        "<Image id=\"back\" path=\"data/images/back.png\"/>\n");

    // Filled on the loading thread and read only after WaitForLoadingThread, so it needs no lock.
    std::vector<int> seen_by_worker;
    app.loadingWork = [&]
    {
        seen_by_worker.push_back(manager.start_loading("Common"));
        // With three pictures, load_next returns true three times, giving the counts 1, 2 and 3,
        // and then false with the count still 3. With the total from start_loading in front, that
        // makes 3, 1, 2, 3, 3.
        while (manager.load_next())
            seen_by_worker.push_back(manager.loaded_count());
        seen_by_worker.push_back(manager.loaded_count());
    };
    app.StartLoadingThread();
    std::vector<int> seen_by_main;
    // Polls from the main thread while the worker loads. How many values it catches depends on
    // timing, so only their order is checked, and repeats or an empty list pass too.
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
    EXPECT_EQ(next_load_error(manager), "Can't load resourcesFailed to load image: data/images/gone.png");
    // The failed picture is not counted: the count stays at 1 of 2.
    EXPECT_EQ(manager.loaded_count(), 1);
    EXPECT_FALSE(manager.IsGroupLoaded("Common"));

    // A new start clears the error; a group loaded before ends complete at once.
    png("data/images/gone.png", 1, 1);
    // The hero picture is still loaded from the first run, so the first load_next passes over it
    // and loads the missing one, and the second call already reports the end.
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
    // Loads the first and the last entry of the group, leaving only the middle one for load_next.
    ASSERT_NE(manager.LoadImageById("hero").GetDDImage(), nullptr);
    ASSERT_NE(manager.LoadImageById("logo").GetDDImage(), nullptr);

    EXPECT_EQ(manager.start_loading("Common"), 3);
    // Earlier loads do not count at the start. They are added as load_next passes them: hero and
    // back make 2 of 3, then the call that returns false passes the logo and makes it 3 of 3.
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
    // A total of 0 gives the fraction 1 right after the start, before any load_next, so a progress
    // display would not wait on an empty group.
    EXPECT_EQ(manager.loaded_fraction(), 1.0f);
    EXPECT_FALSE(manager.load_next());
    EXPECT_EQ(manager.loaded_fraction(), 1.0f);
    EXPECT_TRUE(manager.IsGroupLoaded("Common"));
}

// Holds one entry for each case of the picture list: a path without extension, one with it, a
// picture with its own alpha colour, a sound, a font that names a picture, a font that refers to
// another font, and a group outside the start.
const char* const start_manifest =
    "<ResourceManifest>\n<Resources id=\"Common\">\n"
    "<Image id=\"logo\" path=\"data/images/logo\"/>\n<Image id=\"hero\" path=\"data/images/hero.png\"/>\n"
    "<Image id=\"tinted\" path=\"data/images/tinted.png\" alphacolor=\"FF0000\"/>\n"
    "<Sound id=\"click\" path=\"data/sounds/click\"/>\n<Font id=\"face\" path=\"data/fonts/face.txt\"/>\n"
    "<Font id=\"alias\" path=\"!ref:face\"/>\n</Resources>\n"
    "<Resources id=\"root/main_menu\">\n<Image id=\"back\" path=\"data/images/back.png\"/>\n</Resources>\n"
    "<Resources id=\"Other\">\n<Image id=\"far\" path=\"data/images/far.png\"/>\n</Resources>\n"
    "</ResourceManifest>\n";

// The start decodes the pictures of its first groups while the window is made.
class StartPictures : public app_test::AppFixture
{
protected:
    // Leaves Init to the tests, because startPictures has to be set before it. The files and the
    // manifest are written here so that they exist by then.
    StartPictures() : app(app_test::FreshFolder("start_pictures")), manager(install_resource_manager(app))
    {
        manager.set_language("en");
        for (const char* name : {"data/images/logo.png", "data/en/images/logo.png", "data/images/hero.png",
                                 "data/images/tinted.png", "data/images/back.png", "data/images/far.png"})
            write_png(work, name, 4, 4);
        // The font description names face.png, which is how that picture enters the list although
        // no Image entry mentions it.
        work.Write("data/fonts/face.txt",
                   "Define Chars ('a');\nCreateLayer Main;\nLayerSetImage Main 'face.png';\n"
                   "LayerSetImageMap Main Chars ((0, 0, 2, 2));\nLayerSetCharWidths Main Chars (2);\n");
        write_png(work, "data/fonts/face.png", 4, 4);
        work.Write("resources.xml", start_manifest);
    }
    ~StartPictures() override { app.WaitForLoadingThread(); }

    paktest::WorkFolder work;
    resource_test::ResourceApp app;
    ResourceManager& manager;
};

TEST_F(StartPictures, TheFilesAreTheGroupsPicturesAsTheLoaderOpensThem)
{
    ASSERT_TRUE(manager.ParseManifestFile("resources.xml")) << manager.GetErrorText();
    // The order follows the groups as passed and the entries within them. The logo keeps its path
    // without extension and gains only the language folder, while hero has no English file and
    // keeps the manifest's path.
    EXPECT_EQ(group_picture_files(manager, {"Common", "root/main_menu"}, "en"),
              (std::vector<std::string>{"data/en/images/logo", "data/images/hero.png", "data/fonts/face.png",
                                        "data/images/back.png"}))
        << "the language's own file, no tinted picture, no sound, the font's picture once, no other group";
    EXPECT_TRUE(group_picture_files(manager, {"Missing"}, "en").empty());
}

TEST_F(StartPictures, TheGroupLoadTakesThePicturesDecodedDuringTheWindowsSetUp)
{
    ASSERT_TRUE(manager.ParseManifestFile("resources.xml")) << manager.GetErrorText();
    // The outer function hands the application a job and the inner one lists the files when that
    // job runs. The list comes from the parsed manifest, so parsing has to come first.
    app.startPictures = [this] {
        return [this] { return group_picture_files(manager, {"Common", "root/main_menu"}, "en"); };
    };
    app.Init();
    // Changed after the start decoded them: the loads show which copy they took.
    write_png(work, "data/images/hero.png", 9, 9);
    write_png(work, "data/images/tinted.png", 9, 9);
    write_png(work, "data/images/far.png", 9, 9);

    // Width 4 means the copy decoded during Init, width 9 the file as rewritten afterwards.
    EXPECT_EQ(manager.LoadImageById("hero").GetDDImage()->GetWidth(), 4) << "decoded at the start";
    EXPECT_EQ(manager.LoadImageById("tinted").GetDDImage()->GetWidth(), 9) << "its own colour: decoded now";
    EXPECT_EQ(manager.LoadImageById("far").GetDDImage()->GetWidth(), 9) << "not a start group";
}

TEST_F(StartPictures, ABrokenPictureFailsAtItsLoadNamingTheFileAsWithoutTheStartsDecoding)
{
    work.Write("data/images/hero.png", "not a picture");
    ASSERT_TRUE(manager.ParseManifestFile("resources.xml")) << manager.GetErrorText();
    app.startPictures = [this] { return [this] { return group_picture_files(manager, {"Common"}, "en"); }; };
    // The broken file does not disturb Init; its error appears only when load_next reaches the
    // picture.
    app.Init();

    // All entries of the group count, the sound and both fonts included. The run stops at the
    // second one, so the sound, for which no file was written, is not reached.
    EXPECT_EQ(manager.start_loading("Common"), 6);
    EXPECT_TRUE(manager.load_next()) << "the logo";
    EXPECT_EQ(next_load_error(manager), "Can't load resourcesFailed to load image: data/images/hero.png");
    EXPECT_FALSE(manager.IsGroupLoaded("Common"));
}

} // namespace
} // namespace tavok::lumo
