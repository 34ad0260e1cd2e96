/*
 * Tests the making of bitmap fonts from the packer up to the finished files. Glyph rectangles are
 * packed and compared pairwise, a descriptor is written as text and loaded again, and whole
 * recipes go through the builder into a scratch folder. The fonts built there are opened with the
 * image font loader, so writer and reader are held to one format. Widths are compared with
 * FreeType's own figures, and painted icons are checked pixel by pixel on a canvas. The last test
 * feeds in faulty recipes and expects a fault that names the problem.
 */
#include "AtlasPacker.h"
#include "FileFontHost.h"
#include "FontDescriptor.h"
#include "FontFace.h"
#include "FontSetBuilder.h"
#include "platform/ScratchFolder.h"
#include "zest/font/FontTestSupport.h"
#include "zest/font/ImageFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace
{

// Recipes give a bare file name such as DejaVuSans.ttf, which the builder looks up below this
// folder. The tests that build from a real face need the DejaVu fonts installed here.
const std::string kFaces = "/usr/share/fonts/truetype/dejavu";

// A file that can't be opened gives an empty string, so a manifest that was not written shows up
// as a failed comparison.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the font set of the recipe into the folder; the manifest lines of the group "Common".
std::string BuildFonts(const ScratchFolder& folder, const char* recipe)
{
    // The name "fonts.txt" is just a label for the parsed text; no such file is read. It comes
    // back at the front of the faults that RefusesRecipesThatWouldLoadWrong expects.
    fontgen::FontSetBuilder(kFaces, folder.path("fonts"), folder.path("fragments"))
        .Build(datatools::RecipeFile::Parse(recipe, "fonts.txt"));
    return ReadText(folder.path("fragments/fonts_common.xml"));
}

} // namespace

TEST(AtlasPacker, PlacesEveryGlyphApartInsideTheAtlas)
{
    std::vector<fontgen::AtlasRect> sizes;
    // The fixed seed gives the same 300 sizes on each run, so a failure can be repeated. The first
    // step makes state 4029102, which gives 61 % 20 = 1 for the width and 15738 % 24 = 18 for the
    // height. Zero widths and heights can come up too.
    uint32_t state = 7;
    for (int i = 0; i < 300; ++i)
    {
        state = state * 214013u + 2531011u;
        const int w = static_cast<int>(state >> 16) % 20, h = static_cast<int>(state >> 8) % 24;
        sizes.push_back({0, 0, w, h});
    }
    // The argument is the gap in pixels. The checks below count on 1, both at the border and
    // between two glyphs.
    fontgen::AtlasPacker packer(1);
    const auto placed = packer.Pack(sizes);
    ASSERT_EQ(placed.size(), sizes.size());
    EXPECT_LE(packer.Height(), packer.Width());
    for (size_t i = 0; i < placed.size(); ++i)
    {
        const auto& a = placed[i];
        EXPECT_EQ(a.width, sizes[i].width);
        EXPECT_EQ(a.height, sizes[i].height);
        // An empty rectangle must keep its size and its place in the list, but it covers no pixel,
        // so its position is not checked.
        if (a.width == 0 || a.height == 0)
            continue;
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        EXPECT_LE(a.x + a.width + 1, packer.Width());
        EXPECT_LE(a.y + a.height + 1, packer.Height());
        // Comparing with the earlier rectangles alone meets each pair once.
        for (size_t j = 0; j < i; ++j)
        {
            const auto& b = placed[j];
            if (b.width == 0 || b.height == 0)
                continue;
            // A gap of one pixel between any two glyphs.
            const bool apart = a.x >= b.x + b.width + 1 || b.x >= a.x + a.width + 1 ||
                               a.y >= b.y + b.height + 1 || b.y >= a.y + a.height + 1;
            // The assertion ends the test at the first clash, so one bad layout does not print
            // thousands of pairs.
            ASSERT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(FontDescriptor, QuotedCharactersReadBackThroughTheFontLoader)
{
    // The characters the descriptor language treats specially, and one above 127.
    const std::string specials = "'\"\\(),;# \xE9";
    fontgen::FontDescriptor descriptor;
    descriptor.pointSizeComment = "test";
    descriptor.imageFile = "atlas.png";
    descriptor.pointSize = 10;
    descriptor.ascent = 8;
    int x = 0;
    for (const char c : specials)
    {
        // The widths run from 3 to 12, one value for each of the ten characters, so a character
        // read back as another one shows as a wrong width.
        const int width = 3 + x / 4;
        descriptor.glyphs.push_back({static_cast<uint8_t>(c), {x, 0, 4, 4}, width, 0, 0});
        x += 4;
    }
    descriptor.kerning.push_back({'(', '\'', -2});
    descriptor.kerning.push_back({'\'', '"', 5}); // both quotes: cannot be written, left out

    ScratchFolder folder;
    font_test::FakeFontHost host;
    // No atlas.png is written to the folder; the fake host is told its size instead. Ten glyphs of
    // 4 pixels take 40 of the 64 columns.
    host.AddImage(folder.path("atlas.png"), 64, 8);
    folder.write("font.txt", descriptor.Text());
    Zest::ImageFont font(&host, folder.path("font.txt"));
    ASSERT_TRUE(host.errors.empty()) << host.errors.front();
    x = 0;
    for (const char c : specials)
    {
        // The cast through uint8_t matters where char is signed: \xE9 would otherwise become a
        // negative number and not 233.
        EXPECT_EQ(font.CharWidth(static_cast<wchar_t>(static_cast<uint8_t>(c))), 3 + x / 4) << c;
        x += 4;
    }
    // The bracket is the fourth character and 6 wide, the single quote is the first and 3 wide, so
    // the pair measures 6 + 3 - 2 = 7.
    EXPECT_EQ(font.StringWidth(L"('"), font.CharWidth(L'(') + font.CharWidth(L'\'') - 2);
    // Text holding both kinds of quote has no quoted form, which is why the second kerning pair is
    // dropped and the rest still loads.
    EXPECT_EQ(fontgen::FontDescriptor::Quote("'\""), std::nullopt);
}

TEST(FontSetBuilder, WritesAFontTheImageFontLoaderDrawsWithFreeTypesMetrics)
{
    ScratchFolder folder;
    // The whole manifest is compared, blanks included. The alias becomes an entry that refers to
    // the font's id and has no file of its own.
    EXPECT_EQ(BuildFonts(folder, "font body DejaVuSans.ttf 14 Common shadow=1\n"
                                 "alias root/quests/font body\n"),
              "    <Font id=\"body\" path=\"fonts/body.txt\"/>\n"
              "    <Font id=\"root/quests/font\" path=\"!ref:body\"/>\n");
    datacheck::FileFontHost host;
    Zest::ImageFont font(&host, folder.path("fonts/body.txt"));
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();

    const fontgen::FontFace face(kFaces + "/DejaVuSans.ttf", 14);
    // Without this guard a face that has no kerning for the pair would let the string width check
    // pass even if kerning were lost.
    ASSERT_NE(face.Kerning('A', 'T'), 0) << "the face kerns this pair";
    // The recipe asks for a shadow, yet the advances must stay those of the plain face. The list
    // includes \xE9 to cover a character above 127.
    for (const wchar_t c : {L'A', L'T', L'g', L'\xE9', L'~'})
        EXPECT_EQ(font.CharWidth(c), face.Render(c).advance) << static_cast<int>(c);
    EXPECT_EQ(font.StringWidth(L"AT"),
              face.Render('A').advance + face.Render('T').advance + face.Kerning('A', 'T'));
    EXPECT_EQ(font.GetDefaultPointSize(), 14);
}

TEST(FontSetBuilder, AnIconFontDrawsItsPaintedGlyphsOnTheBaseline)
{
    ScratchFolder folder;
    EXPECT_EQ(BuildFonts(folder, "icons ic 10 Common\n"
                                 "glyph q 8x10\n"
                                 "fill #ff0000\n"
                                 "glyph w 5x4\n"
                                 "fill #0000ff\n"
                                 "alias root/button_styles/quest_small/font ic\n"),
              "    <Font id=\"ic\" path=\"fonts/ic.txt\"/>\n"
              "    <Font id=\"root/button_styles/quest_small/font\" path=\"!ref:ic\"/>\n");

    datacheck::FileFontHost host;
    Zest::ImageFont font(&host, folder.path("fonts/ic.txt"));
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();
    // An icon advances by its painted width plus one pixel: 8 gives 9 here, and 5 gives 6 for the
    // next.
    EXPECT_EQ(font.CharWidth(L'q'), 9);
    EXPECT_EQ(font.CharWidth(L'w'), 6);
    EXPECT_EQ(font.CharWidth(L'a'), 0) << "only the painted characters";
    EXPECT_EQ(font.GetAscent(), 10);

    // Drawn in white at baseline 20: the painted colours, each icon's foot on the baseline.
    Zest::MemoryImage canvas;
    canvas.Create(40, 30);
    // The canvas starts at zero, so a pixel the font did not touch reads as 0 below.
    std::fill_n(canvas.GetBits(), 40 * 30, 0u);
    Zest::Graphics g(&canvas);
    font.DrawString(&g, 2, 20, L"qw", Zest::Color(255, 255, 255), Zest::Rect());
    // The blitter's modulation may round a full channel down by one.
    auto at = [&](int x, int y) { return canvas.GetBits()[y * 40 + x] & 0xFFF0F0F0u; };
    // The q is 8x10 and fills x 2 to 9 and y 10 to 19, just above baseline 20. The w starts at 2 +
    // 9 = 11 and, being 4 high, fills y 16 to 19. The mask drops the low four bits of each colour
    // channel, so 0xFE and 0xFF compare equal.
    EXPECT_EQ(at(2, 10), 0xFFF00000u);
    EXPECT_EQ(at(9, 19), 0xFFF00000u);
    EXPECT_EQ(at(2, 9), 0u);
    EXPECT_EQ(at(2, 20), 0u);
    EXPECT_EQ(at(11, 16), 0xFF0000F0u);
    EXPECT_EQ(at(15, 19), 0xFF0000F0u);
    EXPECT_EQ(at(11, 15), 0u);
    EXPECT_EQ(at(10, 19), 0u) << "a pixel between the icons";
}

TEST(FontSetBuilder, RefusesRecipesThatWouldLoadWrong)
{
    struct Case
    {
        const char* recipe;
        const char* message;
    };
    // The messages are parts of the fault text. The glyph 4x9 has the right form but is refused in
    // an icon font of size 8, while the test above accepts 8x10 at size 10.
    const Case cases[] = {
        {"alias root/a/font body\n", "fonts.txt:1: alias \"root/a/font\" names no font above it"},
        {"font body DejaVuSans.ttf 12 Common\nfont body DejaVuSans.ttf 14 Common\n",
         "fonts.txt:2: font \"body\""},
        {"font body DejaVuSans.ttf 12 Common\nalias root/a/ body\n",
         "fonts.txt:2: \"root/a/\" is no font id"},
        {"font body Missing.ttf 12 Common\n", "Missing.ttf: not a readable font face"},
        {"font body DejaVuSans.ttf 12 Common outline=1\n", "unknown option \"outline\""},
        {"glyph body\n", "fonts.txt:1: a glyph outside an icon font"},
        {"font body DejaVuSans.ttf 12 Common\nfill #ffffff\n", "fonts.txt:2: unknown item \"fill\""},
        {"icons ic 8 Common\nglyph q 4x9\n", "fonts.txt:2: the size is WIDTHxHEIGHT"},
        {"icons ic 8 Common\nglyph qw 4x4\n", "fonts.txt:2: \"qw\" is no single printable character"},
        {"icons ic 8 Common\nglyph q 4x4\nglyph q 4x4\n", "fonts.txt:3: glyph \"q\" is named twice"},
        {"icons ic 8 Common\nalias root/a/font ic\n", "icon font \"ic\" has no glyph"},
        {"icons ic 8 Common\nglyph q 4x4\nsparkle\n", "fonts.txt:3: unknown step \"sparkle\""},
    };
    for (const Case& c : cases)
    {
        // A new folder for each case keeps files of one recipe from reaching the next.
        ScratchFolder folder;
        try
        {
            BuildFonts(folder, c.recipe);
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.recipe << " passed";
        }
        catch (const datatools::RecipeError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
