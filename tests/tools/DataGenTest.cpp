/*
 * Checks the data generators by feeding them small inputs written out in the tests. Canvas is
 * tested by drawing shapes and reading single pixels. ImagePainter and EncodeParticles both start
 * from a RecipeFile parsed from text: the first turns image specs into pictures, the second turns
 * one line into bytes. ManifestAssembler puts lists from a folder into a template. Bad input must
 * end in a RecipeError whose message points back to the source text.
 */
#include "Canvas.h"
#include "ImagePainter.h"
#include "ManifestAssembler.h"
#include "ParticleFile.h"
#include "platform/ScratchFolder.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using datagen::Canvas;
using datagen::Rgba;

namespace
{

// Pixels come back as 0xAARRGGBB with the colour not scaled by alpha: half covered red is
// 0x80FF0000. Each call copies the whole canvas to a new image, and x and y must lie inside it, as
// the index is not checked.
uint32_t Pixel(const Canvas& canvas, int x, int y)
{
    ImageLib::Image image(canvas.Width(), canvas.Height());
    canvas.CopyTo(image, 0, 0);
    return image.GetBits()[static_cast<size_t>(y) * image.mWidth + x];
}

const Rgba kRed{1, 0, 0, 1};
const Rgba kBlack{0, 0, 0, 1};

} // namespace

TEST(Canvas, ShapesCoverWholePixelsInsideAndShareTheEdgeOnes)
{
    Canvas canvas(10, 10);
    canvas.RoundedRect(2, 2, 4.5, 4, 0, kRed);
    EXPECT_EQ(Pixel(canvas, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(canvas, 1, 3), 0x00000000u);
    EXPECT_EQ(Pixel(canvas, 6, 3), 0x80FF0000u) << "half the pixel is covered: half alpha, same colour";

    Canvas round(10, 10);
    // A radius of 5 makes this a circle round (5, 5). The corner pixel's nearest point, (1, 1), is
    // about 5.7 from the centre, so it gets no ink at all.
    round.RoundedRect(0, 0, 10, 10, 5, kRed);
    EXPECT_EQ(Pixel(round, 0, 0), 0x00000000u) << "the rounded corner leaves the corner pixel out";
    EXPECT_EQ(Pixel(round, 5, 0) >> 24, 0xFFu);

    // Even-odd: a square drawn twice round the same outline inside another.
    Canvas ring(8, 8);
    // One path draws both squares: it returns to (0, 0), then goes on to (2, 2). The closing edge
    // runs back along the same bridge, so the two cancel out. A ray to the left from (4, 4)
    // crosses two outlines and counts as outside; one from (1, 4) crosses one.
    ring.Polygon({{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}}, kRed);
    EXPECT_EQ(Pixel(ring, 1, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(ring, 4, 4), 0x00000000u);
}

TEST(Canvas, OutlineAndShadowGoBehindWhatIsPainted)
{
    Canvas canvas(12, 12);
    canvas.RoundedRect(4, 4, 4, 4, 0, kRed);
    // The shape spans 4 to 8, so one pixel of outline takes column 3 and leaves column 2 clear.
    // The shape has to be painted first, because the outline follows what is already there.
    canvas.Outline(kBlack, 1);
    EXPECT_EQ(Pixel(canvas, 5, 5), 0xFFFF0000u) << "the shape stays on top";
    EXPECT_EQ(Pixel(canvas, 3, 5), 0xFF000000u);
    EXPECT_EQ(Pixel(canvas, 2, 5), 0x00000000u);

    Canvas shadowed(12, 12);
    shadowed.RoundedRect(2, 2, 4, 4, 0, kRed);
    // Moved by 3, the shadow of the square from 2 to 6 lies from 5 to 9: pixel 7 is in it at half
    // alpha and pixel 9 is just past it.
    shadowed.Shadow(Rgba{0, 0, 0, 0.5}, 3, 3, 0);
    EXPECT_EQ(Pixel(shadowed, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(shadowed, 7, 7), 0x80000000u);
    EXPECT_EQ(Pixel(shadowed, 9, 9), 0x00000000u);
}

TEST(ImagePainter, PaintsStripsWhoseBarsGrowFrameByFrame)
{
    // Three frames of 10 give a strip 30 wide. The bar fills 0, 5 and 10 pixels of them in turn,
    // so the middle frame, x 10 to 19, is green up to 14 and black from 15.
    const auto recipe = datatools::RecipeFile::Parse("image loading/bar Loading 10x2 frames=3\n"
                                                     "fill #000000\n"
                                                     "bar 0 0 10 2 #00ff00\n",
                                                     "images.txt");
    const datagen::ImagePainter painter(recipe);
    ASSERT_EQ(painter.Images().size(), 1u);
    EXPECT_EQ(painter.Images()[0].id, "bar");
    const auto strip = painter.Paint(painter.Images()[0]);
    ASSERT_EQ(strip->GetWidth(), 30);
    auto at = [&](int x) { return strip->GetBits()[x]; };
    EXPECT_EQ(at(0), 0xFF000000u) << "the first frame's bar is empty";
    EXPECT_EQ(at(14), 0xFF00FF00u);
    EXPECT_EQ(at(15), 0xFF000000u) << "the middle frame's bar is half way";
    EXPECT_EQ(at(29), 0xFF00FF00u);
}

TEST(ImagePainter, AControlsPictureTakesItsSkinPathAndAPictureByPathNoGroup)
{
    // An id= value replaces the id, which otherwise is the last part of the path, as "bar" for
    // loading/bar. A dash in the group's place gives an empty group.
    const auto recipe =
        datatools::RecipeFile::Parse("image menu/back root/main_menu 2x2 id=root/main_menu/background\n"
                                     "image buttons/button - 2x2\n",
                                     "images.txt");
    const datagen::ImagePainter painter(recipe);
    ASSERT_EQ(painter.Images().size(), 2u);
    EXPECT_EQ(painter.Images()[0].id, "root/main_menu/background");
    EXPECT_EQ(painter.Images()[0].group, "root/main_menu");
    EXPECT_EQ(painter.Images()[1].group, "") << "listed in no group";
}

TEST(ImagePainter, DrawsATextInItsColourOnTheBaselineAlignedOnItsPoint)
{
    // "H" has no descender: its ink ends on the baseline. Centred on x 30, right-aligned on 96.
    const auto recipe = datatools::RecipeFile::Parse("image t - 100x40\n"
                                                     "text 30 30 24 #ff0000 H H align=center\n"
                                                     "text 96 30 24 #0000ff H align=right\n",
                                                     "images.txt");
    const datagen::ImagePainter painter(recipe, "/usr/share/fonts/truetype/dejavu");
    const auto picture = painter.Paint(painter.Images()[0]);
    int redLeft = 100, redRight = -1, blueRight = -1, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const uint32_t p = picture->GetBits()[static_cast<size_t>(y) * 100 + x];
            if (p >> 24 < 0x80)
                continue;
            bottom = std::max(bottom, y);
            if ((p & 0xFFFFFF) == 0xFF0000)
                redLeft = std::min(redLeft, x), redRight = std::max(redRight, x);
            else if ((p & 0xFFFFFF) == 0x0000FF)
                blueRight = std::max(blueRight, x);
            else
                ADD_FAILURE() << "an opaque pixel of another colour at " << x << "," << y;
        }
    EXPECT_EQ(bottom, 29);
    // The 1 is added because the last column has a width: ink in columns 14 to 45 spans 14 to 46,
    // with its middle at 30.
    EXPECT_NEAR((redLeft + redRight + 1) / 2.0, 30, 2.5) << "two words joined by a blank, centred";
    EXPECT_GT(redRight - redLeft, 30);
    EXPECT_NEAR(blueRight, 95, 3) << "the right side bearing is all that is left of x 96";
}

TEST(ImagePainter, FaultsNameTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"fill #fff\n", "images.txt:1: a painting step before any image"},
        {"image a Common 4x4\nfill #ff00zz\n", "images.txt:2: \"#ff00zz\" is no colour"},
        {"image a Common 4x4\nsparkle\n", "images.txt:2: unknown step \"sparkle\""},
        {"image a Common 4x4\npoly #ffffff 1,1 2,2\n", "images.txt:2: a polygon needs three points"},
        {"image a Common 4x4\nrect 0 0 2\n", "images.txt:2: rect takes 5 values"},
        {"image a Common 4y4\n", "images.txt:1: the size is WIDTHxHEIGHT"},
        {"image _a Common 4x4\n", "images.txt:1: \"_a\" is no data path"},
        {"image a Common 4x4\nimage b Common 4x4 id=a\n", "images.txt:2: image \"b\" or its id \"a\""},
        {"image a Common 4x4 format=gif\n", "images.txt:1: format is png or jpeg"},
        {"image a Common 4x4 id=root//a\n", "images.txt:1: \"root//a\" is no data name or path"},
        {"image a root/ 4x4\n", "images.txt:1: \"root/\" is no group name"},
        {"image a Common 4x4\ntext 0 0 12 #ffffff\n",
         "images.txt:2: text takes X Y PIXELS COLOR and its words"},
        {"image a Common 4x4\ntext 0 0 12 #ffffff Hi align=middle\n", "images.txt:2: align is left, center"},
        {"image a Common 4x4\ntext 0 0 12 #ffffff Hi\n", "images.txt:2: a text needs the face folder"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string fault;
        try
        {
            // Parsing, building the painter and painting all stand in the try block, so the fault
            // may come from any of them. With no exception the string stays empty and the search
            // fails.
            const auto recipe = datatools::RecipeFile::Parse(text, "images.txt");
            const datagen::ImagePainter painter(recipe);
            for (const auto& spec : painter.Images())
                painter.Paint(spec);
        }
        catch (const datatools::RecipeError& e)
        {
            fault = e.what();
        }
        EXPECT_NE(fault.find(message), std::string::npos) << text << " gave: " << fault;
    }
}

TEST(ManifestAssembler, PutsTheListsInAndNamesAMissingOne)
{
    ScratchFolder folder;
    folder.write("images_common.xml", "    <Image id=\"a\" path=\"a\"/>\n");
    folder.write("images_root.menu.xml", "    <Image id=\"root/menu/background\" path=\"b\"/>\n");
    // An include line is replaced as a whole, with its indent and line end, by the file of that
    // name plus .xml; an ordinary comment is kept.
    const std::string assembled = datagen::ManifestAssembler::Assemble(
        "<ResourceManifest>\n  <!-- include images_common -->\n  <!-- a comment -->\n"
        "  <!-- include images_root.menu -->\n</ResourceManifest>\n",
        "resource.xml", folder.path());
    EXPECT_EQ(assembled, "<ResourceManifest>\n    <Image id=\"a\" path=\"a\"/>\n  <!-- a comment -->\n"
                         "    <Image id=\"root/menu/background\" path=\"b\"/>\n</ResourceManifest>\n");
    try
    {
        datagen::ManifestAssembler::Assemble("<a>\n<!-- include sounds_common -->\n", "resource.xml",
                                             folder.path());
        FAIL() << "no error";
    }
    catch (const datatools::RecipeError& e)
    {
        EXPECT_STREQ(e.what(), "resource.xml:2: no generated list \"sounds_common\"");
    }
}

namespace
{
// Copies the bytes because a string gives no promise of float alignment. Unlike WordAt it takes
// them in the machine's own order.
float FloatAt(const std::string& bytes, size_t offset)
{
    float value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
// The step through uint8_t stops a byte of 0x80 or more from being sign-extended over the higher
// bytes where char is signed.
uint32_t WordAt(const std::string& bytes, size_t offset)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 3])) << 24;
}
} // namespace

TEST(ParticleFile, WritesTheEnginesFieldsInTheirPlaces)
{
    const datatools::RecipeFile recipe = datatools::RecipeFile::Parse(
        "psi fx/spark emission=120 lifetime=0.25 life=0.3,0.6 speed=40,90 size=1,0.5 "
        "color_start=1,0.5,0.25,1 blend=normal\n",
        "particles.txt");
    const std::string bytes = datagen::EncodeParticles(recipe, recipe.Lines()[0]);
    // Fatal, because the reads below go up to byte 127 and have no check of their own.
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(WordAt(bytes, 0), 1u << 17) << "normal blending";
    EXPECT_EQ(WordAt(bytes, 4), 120u);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 8), 0.25f);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 12), 0.3f);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 16), 0.6f);
    EXPECT_EQ(WordAt(bytes, 28), 0u) << "the relative flag";
    EXPECT_FLOAT_EQ(FloatAt(bytes, 36), 90.0f) << "the top speed";
    EXPECT_FLOAT_EQ(FloatAt(bytes, 64), 1.0f) << "the start size";
    EXPECT_FLOAT_EQ(FloatAt(bytes, 88 + 4), 0.5f) << "the start colour's green";
    EXPECT_FLOAT_EQ(FloatAt(bytes, 124), 0.0f);
}

TEST(ParticleFile, FaultsNameTheLine)
{
    for (const char* text : {"psi fx/spark life=0.3\n", "psi fx/spark colour=1\n",
                             "psi fx/spark blend=screen\n", "psi fx/spark speed=1,x\n"})
    {
        SCOPED_TRACE(text);
        // Parsing is outside the try block: these lines have to parse, and the fault has to come
        // from EncodeParticles.
        const datatools::RecipeFile recipe = datatools::RecipeFile::Parse(text, "particles.txt");
        try
        {
            datagen::EncodeParticles(recipe, recipe.Lines()[0]);
            ADD_FAILURE() << "no fault";
        }
        catch (const datatools::RecipeError& e)
        {
            EXPECT_NE(std::string(e.what()).find("particles.txt"), std::string::npos) << e.what();
        }
    }
}
