/*
 * Measures and draws text with SysFont and checks the numbers and the pixels. Fonts are built from
 * DejaVu Sans, or from names that end up at it, so that face must be installed for the expected
 * values to hold. Drawing tests fill a MemoryImage with one colour, draw through Graphics and look
 * for pixels that no longer have that colour. One test also saves its picture as a PNG to be
 * looked at.
 */
#include "zest/font/SysFont.h"

#include "FontTestSupport.h"
#include "zest/font/BoxFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/Image.h"
#include "zest/imagefile/PngCodec.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Zest::Color;
using Zest::Graphics;
using Zest::MemoryImage;
using Zest::Rect;
using Zest::SysFont;

namespace
{

// The bounding box of pixels that differ from the background, or an empty rectangle.
Rect InkBox(MemoryImage& image, uint32_t background)
{
    const uint32_t* bits = image.GetBits();
    // The edges start inside out, so the first differing pixel sets all four. If there is none,
    // right stays -1, which is how the empty case is told apart below.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (bits[y * image.GetWidth() + x] != background)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Both edges are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
    return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
}

MemoryImage Canvas(int width, int height, uint32_t background)
{
    MemoryImage image;
    image.Create(width, height);
    std::fill(image.GetBits(), image.GetBits() + width * height, background);
    // The fill went through the raw pointer, so the image has to be told that its pixels changed.
    // Whoever writes through GetBits later does the same.
    image.MarkBitsChanged();
    return image;
}

TEST(SysFontTest, MetricsComeFromTheFace)
{
    // DejaVu Sans: 2048 units per em, ascender 1901, descender -483. Twelve points at 96 dots per
    // inch are 16 pixels: 1901 x 16 / 2048 = 14.85 rounds up to 15, 483 x 16 / 2048 = 3.77 to 4.
    SysFont font(nullptr, "DejaVu Sans", 12, SysFont::kAnsiCharset, false, false, false);
    EXPECT_EQ(font.GetWarning(), "");
    EXPECT_EQ(font.GetAscent(), 15);
    // The two rounded parts added: 15 above the baseline and 4 below.
    EXPECT_EQ(font.GetHeight(), 19);
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetLineSpacing(), 19);
    EXPECT_EQ(font.StringWidth(L""), 0);
    const int w = font.CharWidth(L'W');
    EXPECT_GE(w, 15); // 2025 units: 15.8 pixels
    EXPECT_LE(w, 17);
    EXPECT_LT(font.CharWidth(L'i'), w);
    // A string is as wide as the sum of its characters' advances, with no kerning between W and i.
    EXPECT_EQ(font.StringWidth(L"WiW"), 2 * w + font.CharWidth(L'i'));
    EXPECT_GT(font.CharWidth(L'\x0416'), 0) << "characters above 255 are measured with their own shape";

    SysFont bold(nullptr, "DejaVu Sans", 12, SysFont::kAnsiCharset, true, false, false);
    EXPECT_GE(bold.StringWidth(L"Sunvale"), font.StringWidth(L"Sunvale"));
    std::unique_ptr<Zest::Font> copy(font.Clone());
    EXPECT_EQ(copy->GetHeight(), 19);
    EXPECT_EQ(copy->StringWidth(L"WiW"), font.StringWidth(L"WiW"));
}

// Advances are kept per face once asked: measuring again, after drawing, or after other sizes
// and styles of the same family gives what a font measuring for the first time gives.
TEST(SysFontTest, KeptAdvancesBelongToTheirFaceSizeAndStyle)
{
    struct Style
    {
        int points;
        bool bold;
    };
    // Against the first style, the second differs only in size and the third only in weight, while
    // the last differs in both. Advances kept under too coarse a key would show up in one of them.
    const Style styles[] = {{12, false}, {24, false}, {12, true}, {7, true}};
    // The probes range from plain letters and a space through the euro sign, a Cyrillic letter and
    // a Chinese character to U+FFFF, which is no character at all.
    const std::wstring probes[] = {L"W", L"i", L" ", L"\x20AC", L"\x0416", L"\x4E2D", L"\xFFFF"};
    auto make = [](const Style& s)
    {
        return std::make_unique<SysFont>(nullptr, "DejaVu Sans", s.points, SysFont::kAnsiCharset, s.bold,
                                         false, false);
    };

    std::vector<std::unique_ptr<SysFont>> shared;
    for (const Style& s : styles)
        shared.push_back(make(s));
    MemoryImage canvas = Canvas(64, 64, 0xFF000000);
    Graphics g(&canvas);
    // The second round asks again for advances that were already asked for, after the other styles
    // have been drawn and measured in between.
    for (int round = 0; round < 2; ++round)
        for (size_t f = 0; f < shared.size(); ++f)
        {
            g.SetFont(shared[f].get());
            // Drawing comes before measuring, so in the first round each shared font has drawn
            // before its first width is asked for.
            g.DrawString(L"Wi\x20AC", 2, 40);
            for (const std::wstring& probe : probes)
            {
                // The reference is a font built for this one question, which has itself neither
                // drawn nor measured anything.
                const int first = make(styles[f])->StringWidth(probe);
                EXPECT_EQ(shared[f]->StringWidth(probe), first)
                    << "style " << f << " round " << round << " character " << int(probe[0]);
            }
        }
    // Guards the loop above: if size or weight were ignored everywhere, shared and new fonts would
    // still agree with each other. These two lines demand that the styles really differ.
    EXPECT_GT(shared[1]->StringWidth(L"W"), shared[0]->StringWidth(L"W"));
    EXPECT_GT(shared[2]->StringWidth(L"W"), shared[0]->StringWidth(L"W"));
    EXPECT_EQ(shared[0]->StringWidth(L"WiWi"), 2 * shared[0]->StringWidth(L"Wi"));
}

TEST(SysFontTest, FacesAreMappedAndMissingOnesFallBack)
{
    // A known Windows name is mapped silently. Only a name with no mapping and no installed face,
    // as below, yields a warning, which names both the request and the substitute.
    SysFont windowsFace(nullptr, "Arial Unicode MS", 10, SysFont::kAnsiCharset, false, false, false);
    EXPECT_EQ(windowsFace.GetFamily(), "DejaVu Sans");
    EXPECT_EQ(windowsFace.GetWarning(), "");
    SysFont missing(nullptr, "No Such Face At All", 10, SysFont::kAnsiCharset, false, false, false);
    EXPECT_EQ(missing.GetFamily(), "DejaVu Sans");
    EXPECT_EQ(missing.GetWarning(), "Font \"No Such Face At All\" is not installed; using DejaVu Sans");
    EXPECT_GT(missing.GetHeight(), 0);
}

TEST(SysFontTest, DrawsOnTheBaselineWithinTheMeasuredWidth)
{
    SysFont font(nullptr, "DejaVu Sans", 12, SysFont::kAnsiCharset, false, false, false);
    MemoryImage canvas = Canvas(200, 40, 0xFF000000);
    Graphics g(&canvas);
    g.SetFont(&font);
    g.SetColor(Color(255, 255, 255));
    g.DrawString(L"Hx", 10, 25);
    const Rect ink = InkBox(canvas, 0xFF000000);
    // H stands on the baseline: its top is the cap height above y, its bottom row is y - 1.
    EXPECT_GE(ink.mX, 10);
    // The ink has to end within the advances, so text placed directly after this string does not
    // run into it.
    EXPECT_LE(ink.mX + ink.mWidth, 10 + font.StringWidth(L"Hx"));
    EXPECT_EQ(ink.mY + ink.mHeight, 25);
    EXPECT_GE(ink.mY, 25 - font.GetAscent());
    EXPECT_LE(ink.mY, 25 - 10) << "a 16-pixel H is at least 10 pixels tall";

    // Drawing again repeats the same pixels from the glyph picture made the first time.
    const std::vector<uint32_t> first(canvas.GetBits(), canvas.GetBits() + 200 * 40);
    // Without this clearing the old pixels would satisfy the comparison even if the second call
    // drew nothing.
    std::fill(canvas.GetBits(), canvas.GetBits() + 200 * 40, 0xFF000000);
    canvas.MarkBitsChanged();
    g.DrawString(L"Hx", 10, 25);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), canvas.GetBits()));

    // The euro sign is a Windows-1252 character: it draws, unlike the character without one.
    MemoryImage euro = Canvas(40, 40, 0xFF000000);
    Graphics ge(&euro);
    ge.SetFont(&font);
    ge.SetColor(Color(255, 255, 255));
    ge.DrawString(L"\x20AC", 5, 25);
    // InkBox gives Rect() when every pixel still has the background colour, so this says that
    // something was drawn.
    EXPECT_NE(InkBox(euro, 0xFF000000), Rect());
}

TEST(SysFontTest, RenderedLineIsSavedForPeople)
{
    SysFont font(nullptr, "DejaVu Sans", 14, SysFont::kAnsiCharset, false, false, false);
    BoxFont boxes;
    MemoryImage canvas = Canvas(480, 60, 0xFF203040);
    Graphics g(&canvas);
    g.SetFont(&font);
    g.SetColor(Color(255, 255, 255));
    // The line mixes a colour code, its reset and characters beyond ASCII. Each hex escape is
    // followed by a character that is no hex digit, since a digit or a letter from A to F there
    // would be read as part of the escape.
    g.DrawJustifiedString(L"Sunvale: ^FFD040^carrots^oldclr^ 12 \x20AC, caf\xE9 & Jam", 8, 24, 464, -1);
    g.SetFont(&boxes);
    g.SetColor(Color(120, 200, 120));
    g.DrawString(L"box glyphs", 8, 50);
    ImageLib::Image png(480, 60);
    // One copy is enough because both images are 480 by 60 with 32-bit pixels in unbroken rows.
    // Changing the canvas size means changing it in the PNG and here too.
    std::memcpy(png.GetBits(), canvas.GetBits(), 480 * 60 * sizeof(uint32_t));
    const std::string dir = std::string(SUNVALE_BINARY_DIR) + "/test-output";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/font_line.png";
    ASSERT_TRUE(ImageLib::SavePNG(path, png));
    std::cout << "rendered text: " << path << "\n";
    // The only automatic check of the picture: something was drawn. Colours and shapes are left to
    // the eye.
    EXPECT_NE(InkBox(canvas, 0xFF203040), Rect());
}

} // namespace
