/*
 * Checks how Graphics splits, places, wraps and colours text, using BoxFont, which keeps a list of
 * the strings it was asked to draw with their position and colour. Each character used here is 10
 * pixels wide, so expected positions can be worked out by hand. The fixture shares one font and
 * one context within a test, so loops over cases empty the list and set the colour again where
 * they depend on it.
 */
#include "zest/font/BoxFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <gtest/gtest.h>

using Zest::Color;
using Zest::Graphics;
using Zest::Rect;

namespace
{

struct Expected
{
    int x;
    std::wstring text;
    uint32_t color;
};

// The width matters only for centred (0) and right-aligned (1) text; left-aligned cases (-1) pass
// 0. The result is the width of the visible text, and finalColor is what the context is left with.
struct JustifiedCase
{
    const wchar_t* text;
    bool codes;
    int justification;
    int width;
    std::vector<Expected> draws;
    int result;
    uint32_t finalColor;
};

class TextLayoutTest : public ::testing::Test
{
protected:
    // Gives the context a drawing area of 400 by 400, so the clip is not empty.
    struct Canvas : Zest::Image
    {
        Canvas()
        {
            mWidth = 400;
            mHeight = 400;
        }
    };

    TextLayoutTest() { g.SetFont(&font); }

    Canvas canvas;
    BoxFont font;
    // Declared last because it takes the address of canvas, and so that it is destroyed before the
    // canvas and font it points to.
    Graphics g{&canvas};
};

TEST_F(TextLayoutTest, JustifiedStringSplitsAtColourCodes)
{
    // The context starts half-transparent blue; codes keep its alpha.
    const uint32_t blue = 0x800000FF;
    // Codes take no width: "ab" covers 20 pixels, so "cd" starts at 5 + 20 = 25. A doubled caret
    // draws one, an unclosed code swallows the rest of the text, and digits that are not hex give
    // black. Centring 30 pixels in 45 adds 15 / 2 = 7, giving 12; right alignment adds 15, giving
    // 20.
    const JustifiedCase cases[] = {
        {L"ab^FF0000^cd", true, -1, 0, {{5, L"ab", blue}, {25, L"cd", 0x80FF0000}}, 40, 0x80FF0000},
        {L"a^^b", true, -1, 0, {{5, L"a^b", blue}}, 30, blue},
        {L"^FF0000^", false, -1, 0, {{5, L"^FF0000^", blue}}, 80, blue},
        {L"ab^FF00", true, -1, 0, {{5, L"ab", blue}}, 20, blue},
        {L"^zz0000^x", true, -1, 0, {{5, L"x", 0x80000000}}, 10, 0x80000000},
        {L"^00ff00^a^oldclr^b", true, -1, 0, {{5, L"a", 0x8000FF00}, {15, L"b", 0x80123456}}, 20, 0x80123456},
        {L"^0000FF^a^ozzzzz^b", true, -1, 0, {{5, L"a", 0x800000FF}, {15, L"b", 0x80000000}}, 20, 0x80000000},
        {L"abc", true, 0, 45, {{12, L"abc", blue}}, 30, blue},
        {L"abc", true, 1, 45, {{20, L"abc", blue}}, 30, blue},
    };
    for (const JustifiedCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
        font.draws.clear();
        // Set anew for each case, since a code in the previous text leaves its colour in the
        // context.
        g.SetColor(Color(blue));
        g.mColorCodesEnabled = c.codes;
        // The last argument is the colour that ^oldclr^ returns to; it takes the alpha of the
        // context and becomes 0x80123456.
        const int result =
            g.DrawJustifiedString(c.text, 5, 20, c.width, c.justification, true, 0, -1, 0x123456);
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(font.draws.size(), c.draws.size());
        for (size_t i = 0; i < c.draws.size(); ++i)
        {
            EXPECT_EQ(font.draws[i].x, c.draws[i].x);
            EXPECT_EQ(font.draws[i].y, 20);
            EXPECT_EQ(font.draws[i].text, c.draws[i].text);
            EXPECT_EQ(font.draws[i].color.ToInt(), c.draws[i].color);
        }
        EXPECT_EQ(g.GetColor().ToInt(), c.finalColor);
    }
}

TEST_F(TextLayoutTest, MeasuringDrawsNothingAndKeepsTheColour)
{
    g.SetColor(Color(1, 2, 3));
    EXPECT_EQ(g.DrawJustifiedString(L"ab^FF0000^cd", 0, 0, 0, -1, false), 40);
    EXPECT_TRUE(font.draws.empty());
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3));
}

TEST_F(TextLayoutTest, OffsetLengthAndCharacterLimit)
{
    EXPECT_EQ(g.DrawJustifiedString(L"abcdef", 0, 0, 0, -1, true, 2, 3), 30);
    EXPECT_EQ(font.draws.back().text, L"cde");
    // Only two characters remain after offset 4, so the length of 10 is cut to 2.
    EXPECT_EQ(g.DrawJustifiedString(L"abcdef", 0, 0, 0, -1, true, 4, 10), 20);
    // The limit counts from the start of the text, not from the offset: limit 4 with offset 2
    // leaves "cd". With limit 2 nothing is left, which is reported as -1 rather than 0.
    EXPECT_EQ(g.DrawJustifiedStringClipped(L"abcdef", 0, 0, 0, -1, true, 2, 3, -1, 4), 20);
    EXPECT_EQ(font.draws.back().text, L"cd");
    font.draws.clear();
    EXPECT_EQ(g.DrawJustifiedStringClipped(L"abcdef", 0, 0, 0, -1, true, 2, 3, -1, 2), -1);
    EXPECT_TRUE(font.draws.empty());
    // Offsets outside the text measure nothing instead of reading past it.
    EXPECT_EQ(g.DrawJustifiedString(L"ab", 0, 0, 0, -1, true, 5, 3), 0);
    // A negative offset starts at the beginning, and length -1 means the whole text.
    EXPECT_EQ(g.DrawJustifiedString(L"ab", 0, 0, 0, -1, true, -3, -1), 20);
}

struct WrapCase
{
    const wchar_t* text;
    int width;
    std::vector<std::wstring> lines;
    int lineCount; // lines counted in the height
    int maxWidth;
};

TEST_F(TextLayoutTest, WordWrapBreaksLines)
{
    // In the first case "aaa b" fills 50 exactly and the next character makes 60. A word without
    // spaces is split between characters and counts only what fits, 30 of 35. A line takes at
    // least one character even if that is too wide, and a final line feed adds a line to the
    // height without drawing one.
    const WrapCase cases[] = {
        // A broken line counts the width measured up to the character that did not fit.
        {L"aaa bbb", 50, {L"aaa", L"bbb"}, 2, 60},
        {L"abcdefgh", 35, {L"abc", L"def", L"gh"}, 3, 30},
        {L"ab", 5, {L"a", L"b"}, 2, 10},
        // A line feed forces the break by counting the line one pixel wider than the rectangle.
        {L"ab\ncd", 100, {L"ab", L"cd"}, 2, 111},
        {L"ab\ncd\n", 100, {L"ab", L"cd"}, 3, 111},
        {L"a^FF0000^bc d", 30, {L"abc", L"d"}, 2, 40},
        {L"", 100, {}, 0, 0},
    };
    const int lineSpacing = font.GetLineSpacing();
    for (const WrapCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
        font.draws.clear();
        std::vector<std::wstring> lines;
        std::vector<int> ys;
        // A value no case expects, so the empty text, which expects 0, shows that the call writes
        // the result itself.
        int maxWidth = -5;
        const int height = g.DrawWordWrapped(Rect(3, 100, c.width, 50), c.text, -1, -1, &maxWidth);
        for (const BoxFont::Draw& d : font.draws)
        {
            // A colour code splits one line into several draws with the same y, so these are
            // joined again: "a" and "bc" become "abc".
            if (!ys.empty() && ys.back() == d.y)
                lines.back() += d.text;
            else
            {
                lines.push_back(d.text);
                ys.push_back(d.y);
            }
        }
        // The first baseline lies 8 - 1 = 7 below the top of the rectangle, and 4 more are added
        // under the last one. With a count of 0, empty text comes out one line spacing lower than
        // a single line.
        EXPECT_EQ(height, 8 - 1 + 4 + (c.lineCount - 1) * lineSpacing);
        EXPECT_EQ(maxWidth, c.maxWidth);
        EXPECT_EQ(g.GetWordWrappedHeight(c.width, c.text), height);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(ys[i], 100 + 7 + static_cast<int>(i) * lineSpacing);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TextLayoutTest, WordWrapRestoresColourAndHonoursTheCharacterLimit)
{
    g.SetColor(Color(9, 9, 9));
    // The limit counts the characters of the code as well: position 2 falls inside it, so "y" is
    // not reached. DrawJustifiedString leaves the last colour behind, while this call gives the
    // old one back.
    g.DrawWordWrapped(Rect(0, 0, 1000, 50), L"x^FF0000^yz", -1, -1, nullptr, 2);
    EXPECT_EQ(g.GetColor(), Color(9, 9, 9));
    ASSERT_EQ(font.draws.size(), 1u);
    EXPECT_EQ(font.draws[0].text, L"x");
}

TEST_F(TextLayoutTest, WordWrapCentresEveryLine)
{
    // Six characters need 60 of 50 pixels, so the text breaks at the space. Each line is centred
    // by its own width: (50 - 10) / 2 = 20 and (50 - 40) / 2 = 5.
    g.DrawWordWrapped(Rect(0, 0, 50, 50), L"a bbbb", -1, 0);
    ASSERT_EQ(font.draws.size(), 2u);
    EXPECT_EQ(font.draws[0].x, 20);
    EXPECT_EQ(font.draws[1].x, 5);
}

TEST_F(TextLayoutTest, WordWrapSkipsLinesOutsideTheClipBand)
{
    Graphics clipped(nullptr);
    clipped.SetFont(&font);
    // The empty destination clips to nothing; a wrapped line far below is not drawn.
    clipped.DrawWordWrapped(Rect(0, 200, 50, 50), L"aaa bbb", -1, -1);
    // Only the line ended by the wrap is skipped. The last line still reaches the font, although
    // it lies lower.
    ASSERT_EQ(font.draws.size(), 1u);
    EXPECT_EQ(font.draws[0].text, L"bbb");
}

TEST(TextLayoutNoFont, EverythingIsZeroWithoutAFont)
{
    Graphics g;
    EXPECT_EQ(g.DrawJustifiedString(L"abc", 0, 0, 0, -1), 0);
    EXPECT_EQ(g.DrawWordWrapped(Rect(0, 0, 10, 10), L"abc"), 0);
    // Gives no result to compare; the call just has to return without a font.
    g.DrawString(L"abc", 0, 0);
}

} // namespace
