/*
 * Loads ImageFont objects from descriptors written to disk, from legacy widths files or from
 * layers filled by hand, then checks their data, their measurements and what they draw. Most
 * descriptors extend one small font whose face and shadow layers share a strip. Drawing is checked
 * in two ways: a RecordingImage lists the calls in order, while real memory pictures are compared
 * pixel by pixel with whole cells drawn through Graphics or with a fresh clone's output. The
 * latter also covers what a font keeps between draws. The host records error boxes, so failed
 * loads can be checked by their messages.
 */
#include "zest/font/ImageFont.h"

#include "FontTestSupport.h"
#include "zest/font/FontData.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"

#include <algorithm>
#include <gtest/gtest.h>

using Zest::Color;
using Zest::FontLayer;
using Zest::Graphics;
using Zest::ImageFont;
using Zest::Rect;

namespace
{

// Three glyphs side by side in one strip, a face layer and a shadow drawn one pixel down-right.
const std::string kDescriptor = R"(# a small font
Define Chars ('A', 'B', 'C');
CreateHorzSpanRectList Rects (0, 0, 999, 10) (4, 5, 6);
SetDefaultPointSize 10;
CreateLayer Face;
LayerSetImage Face 'font.png';
LayerSetImageMap Face Chars Rects;
LayerSetCharWidths Face Chars (4, 5, 6);
LayerSetAscent Face 8;
LayerSetSpacing Face 1;
LayerSetKerningPairs Face ('AB') (-2);
CreateLayerFrom Shadow Face;
LayerSetBaseOrder Shadow -1;
LayerSetOffset Shadow (1, 1);
LayerSetColorMult Shadow (0, 0, 0, 0.5);
)";

// Holds the host that fonts load through. Each test keeps its fonts as locals, so they are
// released before the host and the pictures it owns.
class ImageFontTest : public ::testing::Test
{
protected:
    // The folder is made once for each test, since making it again would delete the files in it.
    // The picture is 32 x 16, larger than the 15 x 10 pixels the three glyphs cover, which leaves
    // room for rectangles inside and outside it.
    ImageFontTest() : folder(font_test::TestFolder()) { host.AddImage(folder + "/font.png", 32, 16); }

    // Writes the text to a file and loads it. A test that needs several descriptors gives each its
    // own name, so an earlier file is not overwritten.
    std::unique_ptr<ImageFont> Load(const std::string& text, const std::string& name = "font.txt")
    {
        return std::make_unique<ImageFont>(&host, font_test::WriteFile(folder + "/" + name, text));
    }

    std::string folder;
    font_test::FakeFontHost host;
};

TEST_F(ImageFontTest, DescriptorBuildsLayersGlyphsAndMetrics)
{
    auto font = Load(kDescriptor);
    ASSERT_TRUE(font->mData->mLoaded) << (host.errors.empty() ? "" : host.errors[0]);
    ASSERT_EQ(font->mData->mLayers.size(), 2u);
    // Layer names are stored in upper case, whatever case the descriptor uses.
    const FontLayer& face = *font->mData->mLayersByName.at(L"FACE");
    // The span command lays the widths 4, 5 and 6 side by side from x 0, so B starts at 4 and C at
    // 4 + 5 = 9. The 999 in the base rectangle does not limit them, and its height of 10 goes to
    // every glyph.
    EXPECT_EQ(face.FindGlyph('B')->mImageRect, Rect(4, 0, 5, 10));
    EXPECT_EQ(face.FindGlyph('C')->mImageRect, Rect(9, 0, 6, 10));
    EXPECT_EQ(face.mGlyphHeight, 10);
    EXPECT_EQ(face.FindGlyph(0x1234), nullptr);
    const FontLayer& shadow = *font->mData->mLayersByName.at(L"SHADOW");
    // 0.5 x 255 = 127.5 is cut to 127.
    EXPECT_EQ(shadow.mColorMult, Color(0, 0, 0, 127));
    // The kerning was set on the face alone; the shadow has it because it was created from the
    // face afterwards.
    EXPECT_EQ(shadow.FindGlyph('A')->mKerning.at('B'), -2);
    EXPECT_EQ(font->GetAscent(), 8);
    // The shadow reaches one pixel lower than the face, but its offset does not add to the height.
    EXPECT_EQ(font->GetHeight(), 10);
    EXPECT_EQ(font->GetPointSize(), 10);
    EXPECT_EQ(font->GetDefine("chars"), L"(A, B, C)");

    // Spacing and kerning count between two characters, not after the last one, so an empty text
    // is 0 wide and a single A is 4.
    EXPECT_EQ(font->StringWidth(L""), 0);
    EXPECT_EQ(font->CharWidth(L'A'), 4);
    // B follows A: spacing 1 and kerning -2; C follows B: spacing 1.
    EXPECT_EQ(font->StringWidth(L"ABC"), 4 + 5 + 1 - 2 + 6 + 1);
    EXPECT_EQ(font->CharWidth(L'\x0410'), 0) << "U+0410 falls back to page 0 slot 0x10, which is empty";
}

TEST_F(ImageFontTest, ShadowGlyphsAreDrawnBeforeFaceGlyphs)
{
    auto font = Load(kDescriptor);
    RecordingImage canvas(100, 50);
    Graphics g(&canvas);
    g.SetColor(Color(255, 255, 255));
    std::list<Rect> areas;
    int width = 0;
    font->DrawStringEx(&g, 10, 20, L"AB", Color(255, 255, 255), Rect(), &areas, &width);
    const std::string png = folder + "/font.png";
    // y is the baseline, so the face starts at 20 - 8 = 12 and the shadow, offset by (1, 1), at
    // 13. A advances the pen by 4 + 1 - 2 = 3, which puts B at 13 in the face and 14 in the
    // shadow. The shadow's order of -1 brings both its glyphs before the face's, rather than
    // pairing the layers character by character.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{
                                "Blt " + png + " 11 13 (0,0,4,10) #7f000000 0",
                                "Blt " + png + " 14 13 (4,0,5,10) #7f000000 0",
                                "Blt " + png + " 10 12 (0,0,4,10) #ffffffff 0",
                                "Blt " + png + " 13 12 (4,0,5,10) #ffffffff 0",
                            }));
    EXPECT_EQ(width, font->StringWidth(L"AB"));
    // One area for each glyph of each layer: two characters times two layers.
    EXPECT_EQ(areas.size(), 4u);
    EXPECT_EQ(g.GetColor(), Color(255, 255, 255));
    // The glyphs are tinted through the graphics' colorizing, which must be off again for the
    // caller.
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(ImageFontTest, OrdersOutsideTheBucketsAreClamped)
{
    // Shadow's -300 falls below the lowest list and Face's 300 above the highest. B has an order
    // of -1000 of its own in Face, which sends it to the lowest list despite the layer's 300. Each
    // character queues its layers in the order they were created, so face B comes before shadow B.
    auto font = Load(kDescriptor + "LayerSetBaseOrder Face 300; LayerSetBaseOrder Shadow -300;"
                                   "LayerSetCharOrders Face ('B') (-1000);");
    RecordingImage canvas(100, 50);
    Graphics g(&canvas);
    font->DrawString(&g, 0, 20, L"AB", Color(255, 255, 255), Rect());
    // Shadow glyphs and the face's B share the first list in queue order; the face's A is last.
    ASSERT_EQ(canvas.calls.size(), 4u);
    EXPECT_NE(canvas.calls[0].find("(0,0,4,10) #7f000000"), std::string::npos);
    EXPECT_NE(canvas.calls[1].find("(4,0,5,10) #ffffffff"), std::string::npos);
    EXPECT_NE(canvas.calls[2].find("(4,0,5,10) #7f000000"), std::string::npos);
    EXPECT_NE(canvas.calls[3].find("(0,0,4,10) #ffffffff"), std::string::npos);
}

TEST_F(ImageFontTest, TagsAndPointRangesPickLayers)
{
    auto font = Load(kDescriptor + "LayerRequireTags Shadow ('shadowed'); LayerPointRange Face 10 20;");
    // Prepare brings the active layers up to date with the present tags and point size; without it
    // the count could be that of the previous state.
    auto layers = [&]
    {
        font->Prepare();
        return font->mActiveLayers.size();
    };
    // Shadow needs a tag that the font does not have yet, so Face is alone.
    EXPECT_EQ(layers(), 1u);
    // Tags are compared without case, so the second spelling is already present and adding it
    // reports false.
    EXPECT_TRUE(font->AddTag("SHADOWED"));
    EXPECT_FALSE(font->AddTag("Shadowed"));
    EXPECT_TRUE(font->HasTag("shadowed"));
    EXPECT_EQ(layers(), 2u);
    // Both ends of the range count: Face is active at 10 and 20 but not at 9 or 21. Shadow has no
    // range and stays active throughout.
    for (const auto& [size, expected] : {std::pair{9, 1u}, {10, 2u}, {20, 2u}, {21, 1u}})
    {
        font->SetPointSize(size);
        EXPECT_EQ(layers(), expected) << size;
    }
    EXPECT_TRUE(font->RemoveTag("shadowed"));
    EXPECT_FALSE(font->RemoveTag("shadowed"));
    // The size is still 21, outside Face's range, so taking the tag from Shadow leaves no layer at
    // all.
    EXPECT_EQ(layers(), 0u);
    // A very long tag is only a longer string.
    EXPECT_TRUE(font->AddTag(std::string(5000, 't')));
}

TEST_F(ImageFontTest, PointSizeAndScaleResizeGlyphs)
{
    // Each layer is given a size of 10 points, which makes 15 points a factor of 1.5: the ascent
    // goes from 8 to 12 and the height from 10 to 15.
    auto font = Load(kDescriptor + "LayerSetPointSize Face 10; LayerSetPointSize Shadow 10;");
    font->SetPointSize(15);
    EXPECT_EQ(font->CharWidth(L'B'), 7) << "5 x 1.5, truncated";
    EXPECT_EQ(font->GetAscent(), 12);
    EXPECT_EQ(font->GetHeight(), 15);
    // CharWidth has already built the active layers at this size. The reference is used only until
    // the next size change, after which they are built again.
    const Zest::ActiveFontLayer& active = font->mActiveLayers.front();
    // A scaled layer draws from a resized picture of its own, and its glyph rectangles refer to
    // that picture rather than to the strip.
    ASSERT_TRUE(active.mOwnedImage);
    EXPECT_EQ(active.GlyphRect('B').mWidth, 7);
    EXPECT_EQ(active.GlyphRect('B').mHeight, 15);

    font->SetPointSize(10);
    font->Prepare();
    EXPECT_FALSE(font->mActiveLayers.front().mOwnedImage) << "the layer's own picture serves unscaled";
    // The scale multiplies the result at the current point size: C goes from 6 to 12 and the
    // height from 10 to 20.
    font->SetScale(2.0);
    EXPECT_EQ(font->CharWidth(L'C'), 12);
    EXPECT_EQ(font->GetHeight(), 20);

    // The clone takes over the scale but shares the loaded data, which is why the count rises to 2
    // and nothing is loaded again.
    std::unique_ptr<Zest::Font> copy(font->Clone());
    EXPECT_EQ(copy->CharWidth(L'C'), 12);
    EXPECT_EQ(font->mData->mRefCount, 2);
}

TEST_F(ImageFontTest, ColourModulationSaturates)
{
    // Empty has neither picture nor glyphs. It must add no draw call, or the last call looked at
    // below would not be the face's.
    auto font = Load(kDescriptor +
                     "LayerSetColorMult Face (0.5, 0.5, 0.5, 1); LayerSetColorAdd Face (0.4, 0.8, 0, 0);"
                     "CreateLayer Empty;");
    RecordingImage canvas(100, 50);
    Graphics g(&canvas);
    font->DrawString(&g, 0, 20, L"A", Color(200, 200, 200, 255), Rect());
    // 200 x 127 / 255 + 102 = 201; 200 x 127 / 255 + 204 = 303, saturated.
    EXPECT_NE(canvas.calls.back().find("#ffc9ff63"), std::string::npos) << canvas.calls.back();
}

TEST_F(ImageFontTest, CharacterMapAndNarrowBytes)
{
    // The descriptor is a byte file, so its \xE9 is character 233, the same slot that the narrow
    // string must find.
    auto font = Load(kDescriptor + "SetCharMap ('a') ('A'); LayerSetCharWidths Face ('\xE9') (7);");
    EXPECT_EQ(font->CharWidth(L'a'), 4);
    EXPECT_EQ(font->StringWidthA("\xE9"), 7) << "bytes above 0x7F are slots 128 to 255, never negative";
    // The second argument is the character before: B after A is 5 + 1 - 2 = 4.
    EXPECT_EQ(font->CharWidthKernedA('B', 'A'), 4);
}

TEST_F(ImageFontTest, TextBeyondTheCommandPoolIsCut)
{
    auto font = Load(kDescriptor);
    RecordingImage canvas(10, 10);
    Graphics g(&canvas);
    int width = 0;
    // Two layers per glyph: the pool holds 2,048 characters.
    font->DrawStringEx(&g, 0, 0, std::wstring(3000, L'C'), Color(), Rect(), nullptr, &width);
    // Each C that is drawn has another C after it in the text, so each counts 6 plus a spacing of
    // 1.
    EXPECT_EQ(width, 2048 * 7);

    // Three layers: the pool fills after the first layer of character 1,366, whose queued glyph
    // is drawn and so advances the pen.
    auto three = Load(kDescriptor + "CreateLayerFrom Glow Face; LayerSetBaseOrder Glow -2;", "three.txt");
    RecordingImage wide(10, 10);
    Graphics wideG(&wide);
    std::list<Rect> areas;
    three->DrawStringEx(&wideG, -8000, 0, std::wstring(1400, L'C'), Color(), Rect(), &areas, &width);
    // Three layers for 1,365 characters take 4,095 places, and the first layer of the next
    // character takes the last of the 4,096.
    EXPECT_EQ(areas.size(), 4096u);
    EXPECT_EQ(width, 1366 * 7);
}

// A line of commands of which the last one fails, with the messages it must raise in order.
struct ErrorCase
{
    std::string commands;
    std::vector<std::string> messages; // each followed by the line and command
};

TEST_F(ImageFontTest, DescriptorErrorsNameFileLineAndCommand)
{
    // The picture is 32 pixels wide, so a rectangle 33 wide does not fit, and a negative width is
    // refused too. Paths that climb out of the folder, start at the root or name a drive are
    // refused for where they point, with a different message from a picture that is not found. An
    // unknown layer raises two messages, one for the name and one for the parameter.
    const ErrorCase cases[] = {
        {"Frobnicate 1;", {"Unknown Command"}},
        {"CreateLayer;", {"Invalid Number of Parameters"}},
        {"Define 1abc 2;", {"Invalid Paramater Type"}},
        {"SetDefaultPointSize SIZE;", {"Invalid Paramater Type"}},
        {"SetDefaultPointSize '12';", {"Invalid Paramater Type"}},
        {"Define X (UNDEFINED);", {"Unable to Dereference \"UNDEFINED\""}},
        {"LayerSetAscent Nope 3;", {"Undefined Layer", "Invalid Paramater Type"}},
        {"CreateLayer L; LayerSetDrawMode L 2;", {"Invalid Paramater Type"}},
        {"CreateLayer L; LayerSetColorMult L (1, 1, 1);", {"Invalid Paramater Type"}},
        {"CreateLayer L; LayerSetCharWidths L ('a', 'b') (1);", {"List Size Mismatch"}},
        {"CreateLayer L; LayerSetImageMap L ('a') ((0, 0, 1, 1));", {"Layer image not set"}},
        {"CreateLayer L; LayerSetImage L 'font.png'; LayerSetImageMap L ('a') ((0, 0, 33, 1));",
         {"Image rectangle out of bounds"}},
        {"CreateLayer L; LayerSetImage L 'font.png'; LayerSetImageMap L ('a') ((4, 0, -2, 1));",
         {"Image rectangle out of bounds"}},
        {"CreateLayer L; LayerSetImage L 'missing.png';", {"Failed to Load Image"}},
        {"CreateLayer L; LayerSetImage L '../font.png';", {"Image Path Outside The Data Folder"}},
        {"CreateLayer L; LayerSetImage L '/etc/font.png';", {"Image Path Outside The Data Folder"}},
        {"CreateLayer L; LayerSetImage L 'C:\\font.png';", {"Image Path Outside The Data Folder"}},
    };
    int n = 0;
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.commands);
        host.errors.clear();
        const std::string name = "e" + std::to_string(n++) + ".txt";
        auto font = Load("# header\n" + c.commands, name);
        EXPECT_FALSE(font->mData->mLoaded);
        ASSERT_EQ(host.errors.size(), c.messages.size());
        // Takes the last command out of the line. The search starts before the closing semicolon,
        // and + 2 steps over the separating semicolon and space: CreateLayer L; LayerSetDrawMode L
        // 2; gives LayerSetDrawMode L 2; and the comparison below drops its final semicolon. A
        // line with one command is taken whole.
        const std::string failing =
            c.commands.substr(c.commands.rfind(';', c.commands.size() - 2) == std::string::npos
                                  ? 0
                                  : c.commands.rfind(';', c.commands.size() - 2) + 2);
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(host.errors[i], "Font Descriptor Error in " + folder + "/" + name + "\r\n" +
                                          c.messages[i] + " on Line 2:\r\n\r\n" +
                                          failing.substr(0, failing.size() - 1));
    }
}

TEST_F(ImageFontTest, CommandsKeepWhatTheyStoredBeforeAFailure)
{
    // The second layer name differs only in case, so it counts as a duplicate. 'ab' is two
    // characters where one is needed, but the pair after it is still handled.
    auto font = Load("CreateLayer L; CreateLayer l; LayerSetCharWidths L ('ab', 'c') (1, 2);");
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_NE(host.errors[0].find("Layer Already Exists"), std::string::npos);
    EXPECT_NE(host.errors[1].find("Invalid Paramater Type"), std::string::npos);
    const Zest::FontData& data = *font->mData;
    // The duplicate layer is still added to the list, but the name keeps pointing to the first
    // one. The widths therefore go to the front layer, and the back one has no glyph page.
    EXPECT_EQ(data.mLayers.size(), 2u);
    EXPECT_EQ(data.mLayersByName.size(), 1u);
    EXPECT_EQ(data.mLayers.front().FindGlyph('c')->mWidth, 2);
    EXPECT_EQ(data.mLayers.back().mGlyphPages[0], nullptr);
}

TEST_F(ImageFontTest, LayerCopiesAndPicturesAreShared)
{
    // U+0100 lies outside the first page, and no glyph was ever set on its page. The kerning
    // command stops there, so the 200 for AB is not stored and the copied -2 stays.
    const std::wstring extra =
        L"LayerSetImage Shadow './sub/../font.png'; LayerSetCharWidths Shadow ('A') (9);"
        L"LayerSetKerningPairs Shadow ('\x0100x', 'AB') (1, 200);";
    // Written as UTF-16 because a byte file cannot hold U+0100.
    auto font = Load(font_test::Utf16(std::wstring(kDescriptor.begin(), kDescriptor.end()) + extra));
    ASSERT_TRUE(font->mData->mLoaded);
    EXPECT_EQ(host.requests.size(), 1u) << "two spellings of one file load it once";
    const FontLayer& face = *font->mData->mLayersByName.at(L"FACE");
    const FontLayer& shadow = *font->mData->mLayersByName.at(L"SHADOW");
    // The shadow began as a copy of the face, but its glyphs are its own: setting A to 9 there
    // leaves the face's A at 4.
    EXPECT_EQ(face.FindGlyph('A')->mWidth, 4);
    EXPECT_EQ(shadow.FindGlyph('A')->mWidth, 9);
    // Both layers refer to the same picture object, not to equal copies.
    EXPECT_EQ(static_cast<Zest::Image*>(face.mImage), static_cast<Zest::Image*>(shadow.mImage));
    EXPECT_EQ(shadow.FindGlyph('A')->mKerning.at('B'), -2) << "a pair on a missing page ends the command";
}

TEST_F(ImageFontTest, CharacterMapHoldsOnlyTheFirst256Characters)
{
    // One pair has its key above 255 and the other its value. Cut to a byte they would be 0x00 and
    // 0x41, so a map that wrapped them would fail the identity check below.
    auto font = Load(font_test::Utf16(L"SetCharMap ('\x0100', 'b') ('a', '\x0141');"));
    EXPECT_FALSE(font->mData->mLoaded);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("Invalid Paramater Type"), std::string::npos);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(font->mData->mCharMap[c], c);
}

TEST_F(ImageFontTest, LegacyWidthsFile)
{
    Zest::MemoryImage strip;
    strip.Create(13, 12);
    // The file gives the width of a space, the ascent and then pairs of a character and its width.
    // The glyphs lie side by side on the strip: a takes 0 to 5 and b takes 6 to 12, which fills
    // its 13 pixels, and each is as tall as the strip.
    ImageFont font(&strip, font_test::WriteFile(folder + "/w.txt", "4 10 a 6 b 7"));
    ASSERT_TRUE(font.mData->mLoaded);
    const FontLayer& layer = font.mData->mLayers.front();
    EXPECT_EQ(layer.FindGlyph(' ')->mWidth, 4);
    EXPECT_EQ(layer.mAscent, 10);
    EXPECT_EQ(layer.FindGlyph('b')->mImageRect, Rect(6, 0, 7, 12));
    // The file has no capitals, so they are mapped to the small letters and B measures as b.
    EXPECT_EQ(font.mData->mCharMap['A'], 'a');
    EXPECT_EQ(font.mData->mCharMap['a'], 'a');
    EXPECT_EQ(font.CharWidth(L'B'), 7);

    // A widths file that cannot be read leaves a font that is not loaded but can still be asked
    // for widths.
    ImageFont missing(&strip, folder + "/none.txt");
    EXPECT_FALSE(missing.mData->mLoaded);
    EXPECT_EQ(missing.StringWidth(L"ab"), 0);
}

TEST_F(ImageFontTest, LegacyWidthsRunningPastTheStripLoadAndThatGlyphIsNotDrawnOutside)
{
    // Widths of 44 over a 40-pixel strip: the last glyph reaches 4 pixels past it.
    Zest::MemoryImage strip;
    strip.Create(40, 4);
    std::fill_n(strip.GetBits(), 40 * 4, 0xFFFFFFFFu);
    ImageFont font(&strip, font_test::WriteFile(folder + "/wide.txt", "3 4 a 20 b 24"));
    ASSERT_TRUE(font.mData->mLoaded) << "one glyph too wide does not lose the font";
    const FontLayer& layer = font.mData->mLayers.front();
    // The rectangle keeps its full width of 24 and ends at 44, past the strip's 40 pixels, so
    // drawing has to cope with the part that has no source.
    EXPECT_EQ(layer.FindGlyph('b')->mImageRect, Rect(20, 0, 24, 4));
    EXPECT_EQ(font.StringWidth(L"ab"), 44);

    Zest::MemoryImage canvas;
    canvas.Create(60, 8);
    std::fill_n(canvas.GetBits(), 60 * 8, 0u);
    Graphics g(&canvas);
    font.DrawString(&g, 0, 4, L"ab", Color(255, 255, 255), Rect());
    // The baseline 4 less the ascent 4 puts the top of the text on row 0, so row 1, column 5 lies
    // inside a. The canvas is 60 wide to leave 16 columns beyond the text's 44.
    EXPECT_EQ(canvas.GetBits()[1 * 60 + 5] >> 24, 0xFFu) << "the glyph inside the strip is drawn";
    for (int x = 44; x < 60; ++x)
        EXPECT_EQ(canvas.GetBits()[1 * 60 + x], 0u) << "nothing beyond the glyphs at " << x;

    // The two widths add up to 4,000,000,000, more than the 2,147,483,647 an int can hold.
    ImageFont huge(&strip, font_test::WriteFile(folder + "/huge.txt", "3 4 a 2000000000 b 2000000000"));
    EXPECT_FALSE(huge.mData->mLoaded) << "positions past the range of a number";
}

// Glyphs are drawn by their inked part only; that must land exactly the pixels the whole cells
// land: soft and hard-edged glyphs, plain and palettised strips, every destination kind, tinted or
// not, normal or additive (which adds a hard-edged glyph's clear but coloured margin), and again
// after the strip changes under the font.
TEST_F(ImageFontTest, GlyphsLandTheSamePixelsAsTheirWholeCells)
{
    constexpr int kCanvasW = 16, kCanvasH = 8;
    const struct
    {
        const char* name;
        uint32_t canvas;
        Color color;
        int mode;
    } cases[] = {
        {"opaque", 0xFF204060u, Color(255, 255, 255), Zest::DRAWMODE_NORMAL},
        {"clear", 0u, Color(255, 255, 255), Zest::DRAWMODE_NORMAL},
        {"translucent", 0x80404040u, Color(255, 255, 255), Zest::DRAWMODE_NORMAL},
        {"tinted", 0x80404040u, Color(200, 100, 50, 180), Zest::DRAWMODE_NORMAL},
        {"additive", 0xFF204060u, Color(255, 255, 255), Zest::DRAWMODE_ADDITIVE},
        {"tinted additive", 0xFF204060u, Color(200, 100, 50, 180), Zest::DRAWMODE_ADDITIVE},
    };
    for (const bool soft : {true, false})
        for (const bool palettised : {false, true})
        {
            // Two 6 x 5 cells, each inked in a 3 x 2 block off its centre; the margins clear but coloured.
            Zest::MemoryImage strip;
            strip.Create(12, 5);
            uint32_t* bits = strip.GetBits();
            std::fill_n(bits, 12 * 5, 0x00336699u);
            for (int cell = 0; cell < 2; ++cell)
                for (int y = 1; y < 3; ++y)
                    for (int x = 2; x < 5; ++x)
                        bits[y * 12 + cell * 6 + x] =
                            (soft && x != 3 ? 0x60000000u : 0xFF000000u) | 0x90A0B0u;
            // Changes one pixel and then tells the strip, so that whatever was worked out from the
            // old pixels is not used again. Palettising comes last because it has to see the new
            // pixel. The bits are asked for afresh instead of through the pointer taken before
            // palettising.
            auto ink = [&](int x, int y, uint32_t p)
            {
                strip.GetBits()[y * 12 + x] = p;
                strip.MarkBitsChanged();
                if (palettised)
                    strip.Palletize();
            };
            // Writes back the pixel's own value: the picture stays the same, but the strip is
            // marked and, where wanted, palettised for the first round.
            ink(0, 0, bits[0]);

            ImageFont font(nullptr, &strip);
            FontLayer& layer = font.mData->mLayers.front();
            layer.GlyphForWrite('a').mImageRect = Rect(0, 0, 6, 5);
            layer.GlyphForWrite('a').mWidth = 5; // the cells overlap by a pixel
            layer.GlyphForWrite('b').mImageRect = Rect(6, 0, 6, 5);
            layer.GlyphForWrite('b').mWidth = 6;
            layer.mAscent = 4;
            // Built after the rectangles, widths and ascent are filled in by hand, as the active
            // layers are made from them.
            font.BuildActiveLayers();
            font.mLayersBuilt = true;

            for (int round = 0; round < 2; ++round)
            {
                // The pixel is the bottom left corner of the second cell, outside its inked block.
                // Bounds remembered from the first round would leave it out.
                if (round == 1)
                    ink(6, 4, 0xC0FFFFFFu); // ink where the second glyph's margin was
                for (const auto& c : cases)
                {
                    Zest::MemoryImage drawn, wanted;
                    // Both canvases start from the same pixels, so a difference at the end can
                    // come only from the drawing.
                    for (Zest::MemoryImage* canvas : {&drawn, &wanted})
                    {
                        canvas->Create(kCanvasW, kCanvasH);
                        std::fill_n(canvas->GetBits(), kCanvasW * kCanvasH, c.canvas);
                        canvas->MarkBitsChanged();
                        canvas->UpdateAlphaFlags(); // an opaque canvas takes the opaque paths
                    }
                    Graphics g(&drawn);
                    g.SetDrawMode(c.mode);
                    font.DrawString(&g, 2, 5, L"ab", c.color, Rect());

                    // The reference draws each cell whole. The baseline 5 less the ascent 4 gives
                    // row 1, and a's width of 5 puts the second cell at 2 + 5 = 7.
                    Graphics whole(&wanted);
                    whole.SetDrawMode(c.mode);
                    whole.SetColorizeImages(true);
                    whole.SetColor(c.color);
                    whole.DrawImage(&strip, 2, 1, Rect(0, 0, 6, 5));
                    whole.DrawImage(&strip, 7, 1, Rect(6, 0, 6, 5));
                    for (int i = 0; i < kCanvasW * kCanvasH; ++i)
                        ASSERT_EQ(drawn.GetBits()[i], wanted.GetBits()[i])
                            << c.name << (soft ? ", soft" : ", hard") << (palettised ? ", palettised" : "")
                            << ", round " << round << ", pixel " << i % kCanvasW << "," << i / kCanvasW;
                }
            }
        }
}

// Text cut by each edge of the picture and of the clip rectangle, or ending right at the picture's
// edge, lands the pixels of the whole cells drawn there, white, partly transparent or tinted, drawn
// once or again from the font's kept lines.
TEST_F(ImageFontTest, ClippedTextLandsTheWholeCellsPixels)
{
    constexpr int kCanvasW = 16, kCanvasH = 8;
    Zest::MemoryImage strip;
    strip.Create(12, 5);
    uint32_t* bits = strip.GetBits();
    // Every seventh pixel is clear; of the others every third is opaque and the rest are partly
    // transparent. Clear, solid and blended pixels thus meet at every cut, and a shift by one
    // column shows.
    for (int i = 0; i < 12 * 5; ++i)
        bits[i] = i % 7 == 0
                      ? 0u
                      : (i % 3 == 0 ? 0xFF000000u : uint32_t(40 + i * 3) << 24) | 0x90A0B0u * (i % 5 + 1);
    strip.MarkBitsChanged();
    ImageFont font(nullptr, &strip);
    FontLayer& layer = font.mData->mLayers.front();
    layer.GlyphForWrite('a').mImageRect = Rect(0, 0, 6, 5);
    layer.GlyphForWrite('a').mWidth = 5;
    layer.GlyphForWrite('b').mImageRect = Rect(6, 0, 6, 5);
    layer.GlyphForWrite('b').mWidth = 6;
    layer.mAscent = 4;
    font.BuildActiveLayers();
    font.mLayersBuilt = true;

    // The text is 5 + 6 = 11 pixels wide and covers the rows from y - 4 to y. At x 8 it would end
    // at 19 and is cut at 16, at -3 it loses three columns, and at 16 - 11 = 5 it ends exactly at
    // the edge. With baseline 2 the top two rows are lost, with 10 the bottom three.
    const struct
    {
        const char* name;
        int x, y;
        Rect clip;
    } places[] = {
        {"inside", 2, 5, Rect(0, 0, kCanvasW, kCanvasH)},
        {"past the left edge", -3, 5, Rect(0, 0, kCanvasW, kCanvasH)},
        {"past the right edge", 8, 5, Rect(0, 0, kCanvasW, kCanvasH)},
        {"ending at the right edge", kCanvasW - 11, 5, Rect(0, 0, kCanvasW, kCanvasH)},
        {"past the top", 2, 2, Rect(0, 0, kCanvasW, kCanvasH)},
        {"past the bottom", 2, 10, Rect(0, 0, kCanvasW, kCanvasH)},
        {"clipped left", 2, 5, Rect(5, 0, kCanvasW, kCanvasH)},
        {"clipped right", 2, 5, Rect(0, 0, 9, kCanvasH)},
        {"clipped top", 2, 5, Rect(0, 3, kCanvasW, kCanvasH)},
        {"clipped bottom", 2, 5, Rect(0, 0, kCanvasW, 4)},
    };
    const Color colors[] = {Color(255, 255, 255), Color(255, 255, 255, 128), Color(200, 100, 50, 180)};
    for (const auto& place : places)
        for (const Color& color : colors)
        {
            Zest::MemoryImage drawn, wanted;
            for (Zest::MemoryImage* canvas : {&drawn, &wanted})
            {
                canvas->Create(kCanvasW, kCanvasH);
                // The shift keeps the low byte of i * 37, so the alpha under the text varies from
                // pixel to pixel.
                for (int i = 0; i < kCanvasW * kCanvasH; ++i)
                    canvas->GetBits()[i] = uint32_t(i * 37) << 24 | 0x406080u;
                canvas->MarkBitsChanged();
            }
            Graphics g(&drawn);
            // The same clip is set on both sides, since the reference must be cut in the same way
            // as the text.
            g.IntersectClipRect(place.clip.mX, place.clip.mY, place.clip.mWidth, place.clip.mHeight);
            g.SetColor(color);
            g.SetFont(&font);
            Graphics whole(&wanted);
            whole.IntersectClipRect(place.clip.mX, place.clip.mY, place.clip.mWidth, place.clip.mHeight);
            whole.SetColorizeImages(true);
            whole.SetColor(color);
            // The first draw lays the line out, later ones reuse it, and one drawn often enough is
            // prepared whole and drawn so.
            for (int round = 0; round < 6; ++round)
            {
                // The canvases are not cleared between rounds: each draw blends onto the result of
                // the last, on both sides alike. Text is placed by its baseline and pictures by
                // their top, hence the y - 4 for the cells.
                g.DrawString(L"ab", place.x, place.y);
                whole.DrawImage(&strip, place.x, place.y - 4, Rect(0, 0, 6, 5));
                whole.DrawImage(&strip, place.x + 5, place.y - 4, Rect(6, 0, 6, 5));
                // Compared after each draw, so a failure names the round, and with it the way the
                // line was drawn.
                for (int i = 0; i < kCanvasW * kCanvasH; ++i)
                    ASSERT_EQ(drawn.GetBits()[i], wanted.GetBits()[i])
                        << place.name << ", colour alpha " << color.mAlpha << " red " << color.mRed
                        << ", round " << round << ", pixel " << i % kCanvasW << "," << i / kCanvasW;
            }
        }
}

// A line drawn again from the font's kept lines lands what a fresh font lands, with the same width
// and areas, shadow layer and face alike; a font whose scale changes lays its lines out anew.
TEST_F(ImageFontTest, LinesDrawnAgainLandWhatAFreshFontLands)
{
    host.AddImage(folder + "/soft.png", 32, 16);
    Zest::MemoryImage* soft = host.entries[folder + "/soft.png"]->mImage;
    // The host's own pictures are opaque throughout. These pixels are clear, partly transparent or
    // nearly solid in two alternating colours, so blending errors become visible.
    for (int i = 0; i < 32 * 16; ++i)
        soft->GetBits()[i] =
            (i % 5 == 0 ? 0u : uint32_t(i * 41 % 256) << 24) | (i % 2 ? 0xFFFFFFu : 0x123456u);
    soft->MarkBitsChanged();
    auto font = Load(kDescriptor + "LayerSetImage Face 'soft.png'; LayerSetImage Shadow 'soft.png';");
    constexpr int kW = 40, kH = 30;
    // Gives both sides the same starting picture with varying alpha; they are then drawn on
    // through all the draws without being cleared.
    auto canvas = [&]
    {
        auto image = std::make_unique<Zest::MemoryImage>();
        image->Create(kW, kH);
        for (int i = 0; i < kW * kH; ++i)
            image->GetBits()[i] = uint32_t(i * 37 % 256) << 24 | 0x406080u;
        image->MarkBitsChanged();
        return image;
    };
    // Each drawn several times, so that the line is laid out, reused and prepared whole.
    const struct
    {
        double scale;
        Color color;
        int x, y;
    } draws[] = {{1, Color(255, 255, 255), 3, 12},
                 {1, Color(255, 255, 255, 100), 20, 25},
                 {1, Color(255, 255, 255, 100), 1, 25},
                 {1, Color(255, 255, 255), 4, 13},
                 {1.5, Color(255, 255, 255), 4, 13}};
    auto kept = canvas(), fresh = canvas();
    Graphics keptG(kept.get()), freshG(fresh.get());
    for (const auto& d : draws)
        for (int round = 0; round < 5; ++round)
        {
            // Set only when it changes, because setting it in every round could drop the kept
            // lines and leave nothing to reuse.
            if (font->mScale != d.scale)
                font->SetScale(d.scale);
            // A clone made for each round has the same data and scale but has not drawn this line
            // before, so it shows what a first draw gives. The caller owns it.
            std::unique_ptr<ImageFont> once(static_cast<ImageFont*>(font->Clone()));
            std::list<Rect> keptAreas, freshAreas;
            int keptWidth = 0, freshWidth = 0;
            font->DrawStringEx(&keptG, d.x, d.y, L"ABBA", d.color, Rect(), &keptAreas, &keptWidth);
            once->DrawStringEx(&freshG, d.x, d.y, L"ABBA", d.color, Rect(), &freshAreas, &freshWidth);
            EXPECT_EQ(keptWidth, freshWidth);
            EXPECT_EQ(keptAreas, freshAreas);
            for (int i = 0; i < kW * kH; ++i)
                ASSERT_EQ(kept->GetBits()[i], fresh->GetBits()[i])
                    << "round " << round << ", scale " << d.scale << " at " << d.x << "," << d.y << ", pixel "
                    << i % kW << "," << i / kW;
        }
}

TEST_F(ImageFontTest, SecondLoadAndMissingFile)
{
    auto font = Load(kDescriptor);
    // Font data loads one file: a second load is refused and the name of the first stays.
    EXPECT_FALSE(font->mData->Load(&host, folder + "/other.txt"));
    EXPECT_EQ(font->mData->mFileName, folder + "/font.txt");
    ImageFont missing(&host, folder + "/none.txt");
    EXPECT_FALSE(missing.mData->mLoaded);
    EXPECT_TRUE(missing.mData->mLayers.empty());
    // Neither the refused second load nor a missing descriptor shows an error box; the caller can
    // tell from mLoaded.
    EXPECT_TRUE(host.errors.empty());
}

} // namespace
