/*
 * Loads resource groups from real files and checks the images, fonts, sounds and error texts that
 * come out. The fixture writes pictures, font descriptors and sounds into a folder and parses a
 * manifest that declares the group Level; parsing loads none of the images, so the tests can still
 * change files before a load. The tests share the manager, whose error stays set until a group
 * load resets it and whose default path carries over into manifests parsed later. The pictures
 * encode their own coordinates, so a pixel read from the wrong place shows up as a wrong value.
 */
#include "ResourceTestSupport.h"
#include "zest/display/DDImage.h"
#include "zest/font/ImageFont.h"
#include "zest/font/SysFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakTestSupport.h"
#include "zest/sound/SoundManager.h"
#include "zest/sound/SoundTestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using resource_test::ResourceFixture;
using Zest::ResourceManagerException;

// Two glyphs side by side in one strip.
const char* const kDescriptor = R"(Define Chars ('A', 'B');
CreateHorzSpanRectList Rects (0, 0, 999, 8) (4, 4);
SetDefaultPointSize 8;
CreateLayer Face;
LayerSetImage Face 'font.png';
LayerSetImageMap Face Chars Rects;
LayerSetCharWidths Face Chars (4, 4);
LayerSetAscent Face 6;
)";

// Puts x in the red byte and y in the green one, so pixels of one picture differ: (3, 2) gives
// 0xFF030200. Blue stays 0 and alpha is full, so a lower alpha after a load must come from a mask.
uint32_t Opaque(int x, int y)
{
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8;
}

uint32_t Alpha(const Zest::SharedImageHandle& handle, int x, int y)
{
    Zest::DDImage* image = handle.GetDDImage();
    if (!image)
        return 0x100; // no image: no alpha byte can match
    return image->GetBits()[y * image->GetWidth() + x] >> 24;
}

class GroupLoadTest : public ResourceFixture
{
protected:
    GroupLoadTest()
    {
        app.Init();
        Png("plain.png", 4, 2, Opaque);
        Png("hero.png", 4, 4, Opaque);
        // The mask's own alpha is full and its blue byte carries the value, 16 * 3 + 2 = 50 at (3,
        // 2). A merge that took the wrong channel would give 255 or 0.
        Png("hero_mask.png", 4, 4, [](int x, int y) { return 0xFF000000u | uint32_t(16 * x + y); });
        Png("ghost.png", 2, 2, Opaque);
        // The manifest does not mention this file. The load has to find it from the name ghost.png
        // with an underscore in front; its two columns give alpha 0x40 and 0x80.
        Png("_ghost.png", 2, 2, [](int x, int) { return 0xFF000000u | uint32_t(x ? 0x80 : 0x40); });
        Png("walk.png", 8, 2, Opaque);
        // As large as one cel of walk.png, not the whole strip: 8 pixels over 4 columns gives cels
        // 2 wide, and both are 2 high.
        Png("walk_grid.png", 2, 2, [](int x, int y) { return 0xFF000000u | uint32_t(10 * x + y); });
        Png("font.png", 8, 8, Opaque);
        folder.write("font.txt", kDescriptor);
        folder.write("empty.txt", "");
        const std::string descriptor = kDescriptor;
        // Ends the text between two statements. What is left is well formed and names characters
        // and a picture, but gives no character a width.
        folder.write("cut.txt", descriptor.substr(0, descriptor.find("LayerSetCharWidths")));
        // The manifest says path="beep" and path="tone" without an ending, while the files are
        // beep.wav and tone.ogg, so the load must work out the ending itself.
        folder.write("beep.wav", soundtest::Riff(soundtest::Fmt(1, 1, 22050, 16) +
                                                 soundtest::Chunk("data", std::string(400, '\x10'))));
        // Without options copy_file throws when the target exists, so the folder has to start out
        // without a tone.ogg.
        std::filesystem::copy_file(std::string(SUNVALE_SOUND_FIXTURES) + "/tone_mono.ogg",
                                   folder.path("tone.ogg"));
        // The default path points at the folder, so the relative paths below resolve there. The
        // font small has to stand before alias: a reference is looked up among fonts already
        // loaded, and the group loads in manifest order.
        manifest = Manifest("resources.xml",
                            "<Resources id=\"Level\">\n<SetDefaults path=\"" + folder.path() + "\"/>\n" + R"(
<Image id="plain" path="plain.png"/>
<Image id="hero" path="hero.png" alphaimage="hero_mask.png"/>
<Image id="ghost" path="ghost.png"/>
<Image id="walk" path="walk.png" cols="4" anim="loop" framedelay="3" alphagrid="walk_grid.png"/>
<Image id="canvas" path="!program"/>
<Font id="small" path="font.txt" tags="bold"/>
<Font id="alias" path="!ref:small"/>
<Font id="label" path="!sys:DejaVu Sans" size="12"/>
<Sound id="beep" path="beep" volume="0.5"/>
<Sound id="tone" path="tone" pan="200"/>
</Resources>
)");
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(manager.ParseManifestFile(manifest)) << manager.GetErrorText();
    }

    Zest::SoundManager& Sounds() { return *app.sound.Manager(); }

    static const std::vector<std::string>& ImageIds()
    {
        // Leaves out canvas, which the program makes itself and which has no picture even after a
        // load.
        static const std::vector<std::string> ids{"plain", "hero", "ghost", "walk"};
        return ids;
    }

    std::string manifest;
};

TEST_F(GroupLoadTest, AGroupLoadsWholeWithAlphaAnimationFontsAndSounds)
{
    // Ten records are declared; canvas is not counted.
    EXPECT_EQ(manager.GetNumResources("Level"), 9);
    ASSERT_TRUE(manager.LoadGroup("Level")) << manager.GetErrorText();
    EXPECT_TRUE(manager.IsGroupLoaded("level"));

    for (const std::string& id : ImageIds())
        EXPECT_NE(manager.GetImage(id).GetDDImage(), nullptr) << id;
    const auto hero = manager.GetImage("hero");
    EXPECT_EQ(Alpha(hero, 3, 2), 16u * 3 + 2) << "the alpha image's blue channel";
    // Index 2 * 4 + 3 is the pixel (3, 2) in a picture 4 wide. The mask drops the alpha byte,
    // which the merge has changed.
    EXPECT_EQ(hero.GetDDImage()->GetBits()[2 * 4 + 3] & 0xFFFFFF, Opaque(3, 2) & 0xFFFFFF) << "colours stay";
    const auto ghost = manager.GetImage("ghost");
    EXPECT_EQ(Alpha(ghost, 0, 1), 0x40u) << "the companion file found by name";
    EXPECT_EQ(Alpha(ghost, 1, 0), 0x80u);
    const auto walk = manager.GetImage("walk");
    // The points lie in the first and the last cel. The grid repeats every 2 pixels, so x 7 reads
    // grid column 1: at (7, 1) alpha is 10 * 1 + 1 = 11.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {6, 0}, {7, 1}})
        EXPECT_EQ(Alpha(walk, x, y), uint32_t(10 * (x % 2) + y)) << "every cel takes the grid: " << x;
    EXPECT_EQ(walk.GetDDImage()->mNumCols, 4);
    ASSERT_NE(walk.GetDDImage()->mAnimation, nullptr);
    // Four frames of 3 each.
    EXPECT_EQ(walk.GetDDImage()->mAnimation->mTotalAnimTime, 12);
    EXPECT_EQ(manager.GetImage("canvas").GetDDImage(), nullptr) << "the program makes its own";

    auto* small = dynamic_cast<Zest::ImageFont*>(manager.GetFont("small"));
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->HasTag("bold"));
    EXPECT_EQ(small->StringWidth(L"AB"), 8);
    Zest::Font* alias = manager.GetFont("alias");
    ASSERT_NE(alias, nullptr);
    EXPECT_NE(alias, small) << "a copy of its own";
    EXPECT_EQ(alias->StringWidth(L"AB"), 8);
    EXPECT_NE(dynamic_cast<Zest::SysFont*>(manager.GetFont("label")), nullptr);

    EXPECT_GE(manager.RequireSound("beep"), 0);
    EXPECT_GE(manager.RequireSound("tone"), 0);
    EXPECT_NE(manager.RequireSound("beep"), manager.RequireSound("tone"));
    EXPECT_EQ(Sounds().GetNumSounds(), 2);
    EXPECT_EQ(manager.RequireFont("small"), small);
    EXPECT_EQ(manager.RequireImage("hero").GetDDImage(), hero.GetDDImage());

    // This adds one to the group's load count but must not load the sounds again, so their number
    // stays at 2.
    EXPECT_TRUE(manager.LoadGroup("Level")) << "already loaded: nothing to do";
    EXPECT_EQ(Sounds().GetNumSounds(), 2);
}

TEST_F(GroupLoadTest, OneResourcePerCallOnTheLoadingThreadWhileTheMainThreadDraws)
{
    // Has to be set before StartLoadingThread, which runs it. It does by single steps what
    // LoadGroup does in one call: begin the group, load record after record, then mark it loaded.
    app.loadingWork = [this]
    {
        manager.BeginGroupLoad("Level");
        app.loadingTotal = manager.GetNumResources("Level");
        while (manager.LoadNextResource())
            ++app.loadingDone;
        // LoadNextResource returns false at the end of the group and also after a fault, so the
        // error must be asked for before the group may be marked loaded.
        if (!manager.HadError())
            manager.MarkGroupLoaded("Level");
    };
    Zest::MemoryImage canvas;
    canvas.Create(16, 16);
    Zest::Graphics g(&canvas);
    app.StartLoadingThread();
    std::vector<double> progress;
    // Looks things up while the other thread is still adding them. An image without a picture or a
    // null font means that its record has not been loaded yet, hence the checks before use.
    while (!app.loadingCompleted)
    {
        progress.push_back(app.GetLoadingThreadProgress());
        for (const std::string& id : ImageIds())
            if (const Zest::SharedImageHandle image = manager.GetImage(id); image.GetDDImage())
                g.DrawImage(image, 0, 0);
        if (Zest::Font* font = manager.GetFont("small"))
        {
            // EXPECT, since an ASSERT would return from here and skip WaitForLoadingThread while
            // the loading thread still uses this fixture.
            EXPECT_EQ(font->StringWidth(L"A"), 4);
        }
    }
    app.WaitForLoadingThread();
    // Taken after the wait, so the last value belongs to the finished load even if the loop above
    // ended early or never ran.
    progress.push_back(app.GetLoadingThreadProgress());

    EXPECT_FALSE(manager.HadError()) << manager.GetErrorText();
    EXPECT_EQ(app.loadingDone.load(), 9);
    EXPECT_EQ(app.loadingTotal.load(), 9);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "the counts only rise";
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_TRUE(manager.IsGroupLoaded("Level"));
    EXPECT_FALSE(manager.LoadNextResource()) << "the group is done";
}

TEST_F(GroupLoadTest, LoadCountsDecideWhenADeleteReleases)
{
    ASSERT_TRUE(manager.LoadGroup("Level")) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadGroup("level"));
    EXPECT_EQ(manager.mGroupLoadCounts.at("LEVEL"), 2) << "one count whatever the letter case";
    // Takes the count from 2 to 1, so everything stays loaded; the delete after it reaches 0 and
    // releases the group.
    manager.DeleteGroup("LEVEL");
    EXPECT_NE(manager.GetFont("small"), nullptr) << "one load is still outstanding";
    EXPECT_TRUE(manager.IsGroupLoaded("Level"));

    manager.DeleteGroup("level");
    EXPECT_FALSE(manager.IsGroupLoaded("Level"));
    for (const std::string& id : ImageIds())
        EXPECT_EQ(manager.GetImage(id).GetDDImage(), nullptr) << id << " released, whatever the letter case";
    EXPECT_EQ(manager.GetFont("small"), nullptr);
    EXPECT_EQ(manager.GetFont("label"), nullptr);
    EXPECT_EQ(manager.GetSound("beep"), -1);
    EXPECT_EQ(Sounds().GetNumSounds(), 0);
    EXPECT_THROW(manager.RequireFont("small"), ResourceManagerException);

    // An extra delete does not leave the count below zero, where the next load would never be
    // released.
    manager.DeleteGroup("Level");
    EXPECT_EQ(manager.mGroupLoadCounts.at("Level"), 0);
    // From 0 this load makes the count 1, and the single delete below must release the images
    // again. With a count left at -1 it would have reached just 0 here.
    ASSERT_TRUE(manager.LoadGroup("Level")) << manager.GetErrorText();
    EXPECT_NE(manager.GetImage("hero").GetDDImage(), nullptr);
    manager.DeleteGroup("Level");
    EXPECT_EQ(manager.GetImage("hero").GetDDImage(), nullptr);
}

TEST_F(GroupLoadTest, LookupsByIdLoadOnRequestButRequireNeverLoads)
{
    // Catches by std::exception, not with EXPECT_THROW, because the message has to be readable
    // through what() of the base class.
    try
    {
        manager.RequireImage("hero");
        FAIL() << "not loaded";
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "Image resource not found: hero") << "what() carries the message";
    }
    EXPECT_EQ(manager.GetImage("hero").GetDDImage(), nullptr);
    EXPECT_NE(manager.LoadImageById("hero").GetDDImage(), nullptr);
    // A load by id merges the alpha image too: 16 * 1 + 1 = 17.
    EXPECT_EQ(Alpha(manager.GetImage("hero"), 1, 1), 17u);
    EXPECT_EQ(manager.LoadImageById("canvas").GetDDImage(), nullptr) << "the program's own is not loaded";
    EXPECT_EQ(manager.LoadImageById("nothing").GetDDImage(), nullptr);
    EXPECT_NE(manager.LoadFontById("small"), nullptr);
    EXPECT_EQ(manager.LoadFontById("nothing"), nullptr);
    // Loading single records, however many, does not mark their group as loaded.
    EXPECT_FALSE(manager.IsGroupLoaded("Level"));
}

TEST_F(GroupLoadTest, TagsOfAnyLengthAreAllAdded)
{
    std::string tags = "first";
    // The tag takes its number from the current length, which keeps growing, so no tag repeats. At
    // most six characters are added at a time, so 3000 characters hold nearly 500 tags, well above
    // the 300 checked below.
    while (tags.size() < 3000)
        tags += ",t" + std::to_string(tags.size());
    tags += ",last";
    // Sets no default path of its own; font.txt is found through the one the fixture's manifest
    // left behind.
    const std::string file =
        Manifest("tags.xml",
                 "<Resources id='Tags'><Font id='tagged' path='font.txt' tags='" + tags + "'/></Resources>");
    ASSERT_TRUE(manager.ParseManifestFile(file)) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadGroup("Tags")) << manager.GetErrorText();
    auto* font = dynamic_cast<Zest::ImageFont*>(manager.GetFont("tagged"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasTag("first"));
    EXPECT_TRUE(font->HasTag("last"));
    EXPECT_GT(font->mTags.size(), 300u);
}

TEST_F(GroupLoadTest, AFailedAlphaMergeLeavesNoSharedImageBehind)
{
    const std::string file = Manifest(
        "late.xml",
        "<Resources id='Late'><Image id='late' path='plain.png' alphaimage='late_mask.png'/></Resources>");
    ASSERT_TRUE(manager.ParseManifestFile(file)) << manager.GetErrorText();
    EXPECT_FALSE(manager.LoadGroup("Late"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load image: " + folder.path("late_mask.png"));
    EXPECT_EQ(manager.GetImage("late").GetDDImage(), nullptr);

    Png("late_mask.png", 4, 2, [](int, int) { return 0xFF000033u; });
    // Had the failed attempt left plain.png among the shared images without its mask, this load
    // could have picked it up with alpha 0xFF instead of 0x33.
    ASSERT_TRUE(manager.LoadGroup("Late")) << manager.GetErrorText();
    EXPECT_EQ(Alpha(manager.GetImage("late"), 2, 1), 0x33u) << "the second load merges afresh";
}

struct BadLoad
{
    const char* name;
    std::string resource; // one element of group Bad, after a good image
    std::string error;    // the folder's path stands for "@"
};

class LoadErrorTest : public GroupLoadTest, public testing::WithParamInterface<BadLoad>
{
protected:
    std::string Expand(std::string text) const
    {
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
            text.replace(at, 1, folder.path());
        return text;
    }
};

TEST_P(LoadErrorTest, TheGroupStopsAtTheFaultAndKeepsWhatLoaded)
{
    const std::string file = Manifest("bad.xml", "<Resources id='Bad'><SetDefaults path='" + folder.path() +
                                                     "'/><Image id='first' path='plain.png'/>" +
                                                     Expand(GetParam().resource) + "</Resources>");
    ASSERT_TRUE(manager.ParseManifestFile(file)) << manager.GetErrorText();
    // Can be written after the parse because pictures are opened by the load. At 3 by 3 it does
    // not fit the 4 by 4 hero_mask.png.
    Png("small.png", 3, 3, Opaque);

    EXPECT_FALSE(manager.LoadGroup("Bad"));
    EXPECT_EQ(manager.GetErrorText(), Expand(GetParam().error));
    EXPECT_FALSE(manager.IsGroupLoaded("Bad"));
    EXPECT_NE(manager.GetImage("first").GetDDImage(), nullptr) << "loaded before the fault";
    EXPECT_FALSE(manager.LoadNextResource()) << "nothing more until the error is reset";
}

// In GridSize two columns make the cels of walk.png 4 wide, while the grid picture is 2 wide.
// MissingFontImage names a w.dat that does not exist either, yet the error must name the picture.
// RefNotLoaded refers to a font that the fixture's manifest declares, but Level is not loaded
// here, and being declared is not enough. The names become part of the test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoadErrorTest,
    testing::Values(
        BadLoad{"MissingImage", "<Image id='gone' path='gone.png'/>", "Failed to load image: @/gone.png"},
        BadLoad{"AlphaSize", "<Image id='a' path='small.png' alphaimage='hero_mask.png'/>",
                "AlphaImage size mismatch between @/small.png and @/hero_mask.png"},
        BadLoad{"GridSize", "<Image id='a' path='walk.png' cols='2' alphagrid='walk_grid.png'/>",
                "GridAlphaImage size mismatch between @/walk.png and @/walk_grid.png"},
        BadLoad{"MissingSound", "<Sound id='s' path='silence'/>", "Failed to load sound: @/silence"},
        BadLoad{"MissingDescriptor", "<Font id='f' path='none.txt'/>", "Failed to load font: @/none.txt"},
        BadLoad{"EmptyDescriptor", "<Font id='f' path='empty.txt'/>",
                "Failed to load font: @/empty.txt (no character has a width: the descriptor is empty or cut "
                "short)"},
        BadLoad{"CutDescriptor", "<Font id='f' path='cut.txt'/>",
                "Failed to load font: @/cut.txt (no character has a width: the descriptor is empty or cut "
                "short)"},
        BadLoad{"MissingFontImage", "<Font id='f' path='w.dat' image='@/none.png'/>",
                "Failed to load image: @/none.png"},
        BadLoad{"RefNotLoaded", "<Font id='f' path='!ref:small'/>", "Ref font not found: small"}),
    [](const testing::TestParamInfo<BadLoad>& info) { return std::string(info.param.name); });

TEST_F(GroupLoadTest, AFileNotFoundBesideARefusedArchiveNamesTheArchiveAndItsFault)
{
    paktest::FreshProcessPak pak;
    folder.write("main.pak", paktest::Scrambled(paktest::PlainArchive({}, 0x12345678)));
    ASSERT_FALSE(Zest::gPakInterfaceInstance->AddPakFile(folder.path("main.pak")));
    // The same fault text must follow every file error below, in brackets, so that a file missing
    // because its archive was refused can be traced to the archive.
    const std::string fault = " (" + folder.path("main.pak") + ": not a pak archive (wrong magic number))";
    EXPECT_EQ(Zest::PakArchiveFaults(), folder.path("main.pak") + ": not a pak archive (wrong magic number)");

    EXPECT_FALSE(manager.ParseManifestFile(folder.path("absent.xml")));
    EXPECT_EQ(manager.GetErrorText(), "Resource file not found: " + folder.path("absent.xml") + fault);

    // The default path of the fixture's manifest still holds.
    const std::string file =
        Manifest("gone.xml", "<Resources id='Gone'><Image id='gone' path='gone.png'/></Resources>");
    manager.LoadGroup("Level"); // resets the error
    ASSERT_TRUE(manager.ParseManifestFile(file)) << manager.GetErrorText();
    EXPECT_FALSE(manager.LoadGroup("Gone"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load image: " + folder.path("gone.png") + fault);
}

TEST_F(GroupLoadTest, AGroupNoManifestDeclaresIsAnError)
{
    EXPECT_FALSE(manager.LoadGroup("Levle"));
    EXPECT_EQ(manager.GetErrorText(), "Resource group not declared: Levle");
    EXPECT_TRUE(manager.LoadGroup("Level")) << "a group load resets the error";
}

} // namespace
