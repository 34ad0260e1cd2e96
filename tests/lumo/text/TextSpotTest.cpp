/*
 * Checks how a multi-line spot turns text into lines and where it draws them. Setting the text
 * replaces escapes; the lines are then built from font, width and text, and drawing places each
 * line by alignment, offset and visible length. Fonts with fixed widths make every position
 * computable, and the tests read the font's recorded draws. A test that changes a layout setting
 * on a finished spot also changes its dimensions, which drops the layout.
 */
#include "lumo/text/TextSpot.h"

#include "../../zest/font/BoxFont.h"
#include "../../zest/graphics/RecordingImage.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

using math::Dimensions2;
using math::Point2;

// Letters 10 pixels wide, spaces 5; after any character a letter kerns 2 pixels closer.
class NarrowSpaceFont : public BoxFont
{
public:
    int StringWidth(const std::wstring& text) override
    {
        int width = 0;
        for (wchar_t c : text)
            width += c == L' ' ? 5 : kWidth;
        return width;
    }
    // Ignores the neighbouring character, so the gap is always 2 pixels smaller and a test can
    // tell kerned from plain placement.
    int CharWidthKerned(wchar_t c, wchar_t) override { return CharWidth(c) - 2; }
};

// Records the clip rectangle of the last string drawn.
class ClipFont : public BoxFont
{
public:
    void DrawString(Zest::Graphics* g, int x, int y, const std::wstring& text, const Zest::Color& color,
                    const Zest::Rect& clip) override
    {
        last_clip = clip;
        // Passing the call on keeps the draws list filled for the tests that read it.
        BoxFont::DrawString(g, x, y, text, color, clip);
    }
    Zest::Rect last_clip;
};

struct Fixture
{
    ClipFont font;
    TextSpot spot;
    // Must stay ahead of graphics, which is built on its address.
    RecordingImage image{300, 300};
    Zest::Graphics graphics{&image};

    Fixture(const std::wstring& text, int width, int height = 100)
    {
        spot.set_font(&font);
        spot.set_dimensions({width, height});
        spot.set_text(text);
    }
    std::vector<std::wstring> lines()
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < spot.line_count(); ++i)
            out.push_back(spot.line(i));
        return out;
    }
    std::vector<BoxFont::Draw> draw()
    {
        // Cleared first, so the result holds the draws of this call alone.
        font.draws.clear();
        spot.draw(&graphics);
        return font.draws;
    }
};

TEST(TextSpot, ReplacesEscapes)
{
    const struct
    {
        std::wstring given;
        std::wstring stored;
    } cases[] = {
        {L"a\\nb", L"a\nb"},
        {L"&quot;x&quot;", L"\"x\""},
        {L"a\\tb", L"a b"},
        {L"plain", L"plain"},
    };
    for (const auto& c : cases)
    {
        TextSpot spot;
        spot.set_text(c.given);
        EXPECT_EQ(spot.text(), c.stored);
    }
    Fixture f(L"a\\nb", 100);
    EXPECT_EQ(f.lines(), (std::vector<std::wstring>{L"a", L"b"}));
}

TEST(TextSpot, SameTextWithoutEscapesIsNotProcessedAgain)
{
    TextSpot spot;
    int calls = 0;
    spot.set_change_callback([&] { ++calls; });
    spot.set_text(L"abc");
    spot.set_visible_length(1);
    spot.set_text(L"abc");
    // The second call brought the same text and was skipped.
    EXPECT_EQ(calls, 1);
    spot.set_text(L"a\\nb");
    spot.set_visible_length(1);
    // The stored text holds a real line break and so differs from the escape text given; the same
    // string is processed each time, and the count goes to 3.
    spot.set_text(L"a\\nb");
    EXPECT_EQ(calls, 3);
    // The escape text is processed again and shows whole: 3 lines' worth of visible characters.
    Fixture f(L"a\\nb", 100);
    f.spot.set_visible_length(1);
    f.spot.set_text(L"a\\nb");
    EXPECT_EQ(f.draw().size(), 2u);
}

TEST(TextSpot, BreaksLinesOnlyAboveTheWidth)
{
    const struct
    {
        int width;
        std::vector<std::wstring> lines;
    } cases[] = {
        {100, {L"abc def ghi"}},
        {99, {L"abc def", L"ghi"}},
        {40, {L"abc", L"def", L"ghi"}},
    };
    for (const auto& c : cases)
    {
        NarrowSpaceFont font;
        TextSpot spot;
        spot.set_font(&font);
        spot.set_dimensions({c.width, 50});
        spot.set_text(L"abc def ghi");
        std::vector<std::wstring> lines;
        for (int i = 0; i < spot.line_count(); ++i)
            lines.push_back(spot.line(i));
        EXPECT_EQ(lines, c.lines) << c.width;
    }
}

TEST(TextSpot, LongWordsAndParagraphOffsets)
{
    // Cut long words; a character wider than the spot first makes an empty line.
    Fixture cut(L"abcdefg", 30);
    EXPECT_EQ(cut.lines(), (std::vector<std::wstring>{L"abc", L"def", L"g"}));
    Fixture narrow(L"ab", 5);
    EXPECT_EQ(narrow.lines(), (std::vector<std::wstring>{L"", L"a", L"b"}));

    Fixture whole(L"abcdefg hi", 30);
    whole.spot.set_break_long_words(false);
    // The changed width drops the layout, so the lines are built with the new setting.
    whole.spot.set_dimensions({31, 100});
    EXPECT_EQ(whole.lines(), (std::vector<std::wstring>{L"abcdefg", L"hi"}));
    // The long word runs past the right edge; the clip is the spot plus one pixel.
    whole.spot.set_position({5, 7});
    whole.graphics.Translate(100, 200);
    whole.draw();
    // Position (5,7) plus the translation (100,200) gives the corner, and 31 x 100 grows to 32 x
    // 101.
    EXPECT_EQ(RecordingImage::R(whole.font.last_clip), "(105,207,32,101)");
    // The width is that of the uncut word, 70, although the spot is only 31 wide.
    EXPECT_EQ(whole.spot.text_size(), Dimensions2<int>(70, 26));

    // A paragraph gets the full offset; wrapped lines get none.
    Fixture para(L"ab cd\\nef", 40);
    para.spot.set_text_offset({3, 4});
    para.spot.set_dimensions({41, 100}); // drops the layout
    EXPECT_EQ(para.lines(), (std::vector<std::wstring>{L"ab", L"cd", L"ef"}));
    // The first paragraph takes only the horizontal part, as there is no paragraph above it to
    // keep a distance from.
    EXPECT_EQ(para.spot.line_position(0), Point2<int>(3, 0));
    EXPECT_EQ(para.spot.line_position(1), Point2<int>(0, 0));
    EXPECT_EQ(para.spot.line_position(2), Point2<int>(3, 4));
    // Index 3 is past the last line and gives a zero position and an empty text instead of
    // failing.
    EXPECT_EQ(para.spot.line_position(3), Point2<int>(0, 0));
    EXPECT_EQ(para.spot.line(3), L"");
    // Heights: 3 lines of 12 + 2 spacing, the last spacing dropped, plus 4 before the paragraph.
    EXPECT_EQ(para.spot.text_size(), Dimensions2<int>(23, 3 * 14 - 2 + 4));
}

TEST(TextSpot, EmptyTextOrNoFont)
{
    Fixture empty(L"", 100);
    EXPECT_EQ(empty.spot.text_size(), Dimensions2<int>(0, 0));
    EXPECT_EQ(empty.spot.line_count(), 0);
    EXPECT_TRUE(empty.draw().empty());

    TextSpot spot;
    spot.set_dimensions({100, 100});
    spot.set_text(L"abc");
    EXPECT_EQ(spot.line_count(), 0);
    EXPECT_EQ(spot.text_size(), Dimensions2<int>(0, 0));
    BoxFont font;
    spot.set_font(&font);
    // Setting the font is enough to get lines; the text need not be set again.
    EXPECT_EQ(spot.line_count(), 1);
}

TEST(TextSpot, AlignsLinesAndBlock)
{
    struct Case
    {
        int block;
        int line;
        int vertical;
        std::vector<int> xs;
        int first_y;
    };
    // Lines "abcd" (40) and "ef" (20) in a 100 x 60 spot at (10, 20); the text is 40 x 26.
    const Case cases[] = {
        {0, 0, 0, {10, 10}, 28},      {1, 0, 0, {40, 50}, 28},      {2, 0, 0, {70, 90}, 28},
        {0, 1, 1, {40, 40}, 28 + 17}, {0, 2, 2, {70, 70}, 28 + 34},
    };
    for (const Case& c : cases)
    {
        Fixture f(L"abcd\\nef", 100, 60);
        f.spot.set_position({10, 20});
        f.spot.set_block_alignment(c.block);
        f.spot.set_line_alignment(c.line);
        f.spot.set_vertical_alignment(c.vertical);
        const std::vector<BoxFont::Draw> draws = f.draw();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].x, c.xs[0]) << c.block << c.line;
        EXPECT_EQ(draws[1].x, c.xs[1]) << c.block << c.line;
        EXPECT_EQ(draws[0].y, c.first_y);
        EXPECT_EQ(draws[1].y, c.first_y + 14);
    }
    // A block wider than the spot, right-aligned, starts left of the spot.
    Fixture wide(L"abcdefgh", 50);
    wide.spot.set_break_long_words(false);
    wide.spot.set_dimensions({51, 100});
    wide.spot.set_line_alignment(2);
    // 51 - 80 = -29: the free space is negative and is not clamped to zero.
    EXPECT_EQ(wide.draw().at(0).x, 51 - 80);
}

TEST(TextSpot, TypewriterDrawsVisibleThenTail)
{
    NarrowSpaceFont font;
    TextSpot spot;
    spot.set_font(&font);
    spot.set_dimensions({200, 100});
    spot.set_text(L"abcde");
    spot.set_color({10, 20, 30, 200});
    RecordingImage image(300, 300);
    Zest::Graphics graphics(&image);

    spot.set_visible_length(0);
    spot.set_fading_tail(0, 0.5f);
    spot.draw(&graphics);
    EXPECT_TRUE(font.draws.empty());
    // Hidden characters still take part in the layout; only the drawing leaves them out.
    EXPECT_EQ(spot.line_count(), 1);

    spot.set_visible_length(3);
    spot.set_fading_tail(2, 0.5f);
    spot.draw(&graphics);
    ASSERT_EQ(font.draws.size(), 2u);
    EXPECT_EQ(font.draws[0].text, L"abc");
    EXPECT_EQ(font.draws[0].x, 0);
    EXPECT_EQ(font.draws[0].color.mAlpha, 200);
    EXPECT_EQ(font.draws[1].text, L"de");
    EXPECT_EQ(font.draws[1].x, 30 - 2); // kerned after the third letter
    // The tail factor scales the alpha alone, 200 * 0.5 = 100, and leaves the colour channels as
    // they are.
    EXPECT_EQ(font.draws[1].color.mAlpha, 100);
    EXPECT_EQ(font.draws[1].color.mRed, 10);
}

TEST(TextSpot, TypewriterCrossesLines)
{
    Fixture f(L"abc\\ndef\\nghi", 100);
    // Line breaks do not count: four visible characters are "abc" and "d". The tail of three is
    // "ef" and "g", and "hi" is not drawn at all.
    f.spot.set_visible_length(4);
    f.spot.set_fading_tail(3, 0.0f);
    const std::vector<BoxFont::Draw> draws = f.draw();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].text, L"abc");
    EXPECT_EQ(draws[1].text, L"d");
    EXPECT_EQ(draws[2].text, L"ef");
    EXPECT_EQ(draws[2].x, 10);
    EXPECT_EQ(draws[3].text, L"g");
    // A tail faded to nothing is still sent to the font, with alpha 0.
    EXPECT_EQ(draws[3].color.mAlpha, 0);
}

TEST(TextSpot, RelayoutTakesTheTextSizeAndKeepsTheLines)
{
    Fixture f(L"one two three four", 75);
    const std::vector<std::wstring> before = f.lines();
    f.spot.relayout();
    // The widest line, "one two", is 70 wide, and three lines take 3 * 14 - 2 = 40. Width 70 still
    // holds that line exactly, so the breaks stay the same.
    EXPECT_EQ(f.spot.dimensions(), Dimensions2<int>(70, 40));
    EXPECT_EQ(f.lines(), before);
    EXPECT_EQ(before, (std::vector<std::wstring>{L"one two", L"three", L"four"}));
}

TEST(TextSpot, FiveHundredCharactersWrapIntoFittingLines)
{
    std::wstring text;
    // Word lengths run from 1 to 9, at most 90 pixels, so no word has to be cut at width 300.
    for (int i = 0; text.size() < 500; ++i)
        text += std::wstring(static_cast<size_t>(1 + i % 9), static_cast<wchar_t>(L'a' + i % 26)) + L" ";
    text.resize(500);
    Fixture f(text, 300, 1000);
    size_t characters = 0;
    for (int i = 0; i < f.spot.line_count(); ++i)
    {
        EXPECT_LE(f.font.StringWidth(f.spot.line(i)), 300);
        // The extra one stands for the space dropped at the wrap. The last line has none, hence
        // the - 1 below.
        characters += f.spot.line(i).size() + 1;
    }
    // Every character is on a line except the spaces at which the lines wrapped.
    EXPECT_EQ(characters - 1, 500u);
    EXPECT_EQ(f.draw().size(), static_cast<size_t>(f.spot.line_count()));
}

} // namespace
} // namespace tavok::lumo
