// Loading on a second thread while the main thread looks up, draws and deletes: run under the
// sanitizers (the tsan preset runs this suite with ThreadSanitizer).
#include "ResourceTestSupport.h"
#include "platform/system/Thread.h"
#include "zest/display/DDImage.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/sound/SoundManager.h"
#include "zest/sound/SoundTestFiles.h"

#include <atomic>
#include <gtest/gtest.h>

namespace
{

// Widths run from 8 to 19 pixels. With two fonts and one sound added, the group holds kImages + 3
// = 15 resources, the total both the manifest check and the load count expect.
constexpr int kImages = 12;

// Builds one group, Cycle, holding images, a font, a reference to that font and a sound, so a
// single load takes the loader through several kinds of resource.
class ResourceThreadTest : public resource_test::ResourceFixture
{
protected:
    ResourceThreadTest()
    {
        app.Init();
        std::string body = "<Resources id='Cycle'><SetDefaults path='" + folder.path() + "'/>\n";
        for (int i = 0; i < kImages; ++i)
        {
            Png("img" + std::to_string(i) + ".png", 8 + i, 8,
                [i](int x, int y) { return 0xFF000000u | uint32_t(x * y + i); });
            body += "<Image id='img" + std::to_string(i) + "' path='img" + std::to_string(i) + ".png'/>\n";
        }
        Png("font.png", 8, 8, [](int x, int) { return 0xFF000000u | uint32_t(x); });
        // The layout takes one 8-pixel cell from font.png and gives 'A' a width of 8, which is
        // what DrawFrame's width check rests on.
        folder.write("font.txt", "Define Chars ('A');\nCreateHorzSpanRectList Rects (0, 0, 999, 8) (8);\n"
                                 "CreateLayer Face;\nLayerSetImage Face 'font.png';\n"
                                 "LayerSetImageMap Face Chars Rects;\nLayerSetCharWidths Face Chars (8);\n");
        folder.write("beep.wav", soundtest::Riff(soundtest::Fmt(1, 1, 22050, 8) +
                                                 soundtest::Chunk("data", std::string(64, '\x80'))));
        body += "<Font id='font' path='font.txt'/><Font id='copy' path='!ref:font'/><Sound id='beep' "
                "path='beep'/>\n";
        EXPECT_TRUE(manager.ParseManifestFile(Manifest("cycle.xml", body + "</Resources>\n")))
            << manager.GetErrorText();
        canvas.Create(32, 32);
    }

    // What a frame does with the resources while the loading thread loads.
    void DrawFrame()
    {
        Zest::Graphics g(&canvas);
        for (int i = 0; i < kImages; ++i)
            if (const Zest::SharedImageHandle image = manager.GetImage("img" + std::to_string(i));
                image.GetDDImage())
                g.DrawImage(image, i, 0);
        // Null is a normal answer until the loader gets this far. Once the font is visible it must
        // be complete: "AA" measures 2 * 8 = 16.
        if (Zest::Font* font = manager.GetFont("copy"))
        {
            EXPECT_EQ(font->StringWidth(L"AA"), 16);
        }
        // The count covers declared resources, loaded or not, so it must be 15 in every frame.
        EXPECT_EQ(manager.GetNumResources("Cycle"), kImages + 3);
        // Either answer is right in the middle of a load, so the results are dropped. The two
        // calls are here to read the manager's state while the loader changes it.
        manager.IsGroupLoaded("Cycle");
        manager.HadError();
    }

    Zest::MemoryImage canvas;
};

TEST_F(ResourceThreadTest, LoadingAndDeletingAGroupRepeatedlyLeavesNothingBehind)
{
    for (int cycle = 0; cycle < 4; ++cycle)
    {
        std::atomic<bool> done{false};
        std::atomic<int> loaded{0};
        platform::Thread loader(
            [&]
            {
                manager.BeginGroupLoad("Cycle");
                while (manager.LoadNextResource())
                    ++loaded;
                // Marking comes before done is set, so the drawing loop keeps running until the
                // whole group load has finished.
                manager.MarkGroupLoaded("Cycle");
                done = true;
            });
        while (!done)
            DrawFrame();
        // Joining first means the checks and the deletion below run with no loader active.
        loader.join();
        ASSERT_FALSE(manager.HadError()) << manager.GetErrorText();
        EXPECT_EQ(loaded.load(), kImages + 3);
        EXPECT_EQ(app.sound.Manager()->GetNumSounds(), 1);

        // One delete balances the one load. The resources must really go, or the next cycle would
        // not count 15 loads again.
        manager.DeleteGroup("Cycle");
        EXPECT_EQ(manager.GetFont("font"), nullptr);
        EXPECT_EQ(app.sound.Manager()->GetNumSounds(), 0);
        app.UpdateOnce(); // purges the released shared images
        EXPECT_EQ(app.sharedImages.Size(), 0u) << "cycle " << cycle;
    }
}

TEST_F(ResourceThreadTest, DeletingWhileTheLoadingThreadLoadsStaysConsistent)
{
    platform::Thread loader(
        [&]
        {
            for (int round = 0; round < 3; ++round)
                manager.LoadGroup("Cycle");
        });
    // Fifty deletes race three loads, so how many loads are still counted afterwards depends on
    // timing.
    for (int i = 0; i < 50; ++i)
    {
        DrawFrame();
        manager.DeleteGroup("Cycle");
    }
    loader.join();
    // Whatever interleaving happened, a final delete at zero releases everything.
    manager.DeleteGroup("Cycle");
    // Drains whatever count the race left. at() throws if the group has no entry, so this relies
    // on the calls above having made one.
    while (manager.mGroupLoadCounts.at("Cycle") > 0)
        manager.DeleteGroup("Cycle");
    manager.DeleteGroup("Cycle");
    for (int i = 0; i < kImages; ++i)
        EXPECT_EQ(manager.GetImage("img" + std::to_string(i)).GetDDImage(), nullptr);
    EXPECT_EQ(app.sound.Manager()->GetNumSounds(), 0);
}

} // namespace
