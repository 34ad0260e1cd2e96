/*
 * Checks the text helpers of a widget against a font that records its draws. The returned areas,
 * widths and heights are compared with numbers worked out by hand.
 */
#include "zest/font/BoxFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/widget/Widget.h"

#include <gtest/gtest.h>

using Zest::Color;
using Zest::Graphics;
using Zest::Rect;

namespace
{

class WidgetTextTest : public ::testing::Test
{
protected:
    WidgetTextTest()
    {
        widget.mWidth = 100;
        g.SetFont(&font);
    }

    Zest::Widget widget;
    BoxFont font;
    Graphics g;
};

TEST_F(WidgetTextTest, CentredLinesAndTheirShadow)
{
    // Three characters of 10 are 30 wide, so the line starts at (100 - 30) / 2 = 35.
    EXPECT_EQ(widget.DrawCenteredLine(&g, 30, L"abc"), Rect(35, 22, 30, 12));
    font.draws.clear();
    const Rect covered =
        widget.DrawCenteredLineShadowed(&g, 30, L"abc", Color(255, 255, 255), Color(0, 0, 0, 128), -2, 3);
    ASSERT_EQ(font.draws.size(), 2u);
    EXPECT_EQ(font.draws[0].x, 33);
    EXPECT_EQ(font.draws[0].y, 33);
    EXPECT_EQ(font.draws[0].color, Color(0, 0, 0, 128));
    EXPECT_EQ(font.draws[1].x, 35);
    EXPECT_EQ(font.draws[1].color, Color(255, 255, 255));
    // The union of text and shadow: 2 wider to the left, 3 taller below.
    EXPECT_EQ(covered, Rect(33, 22, 32, 15));
    EXPECT_EQ(g.GetColor(), Color(255, 255, 255));
}

TEST_F(WidgetTextTest, WritersTurnColourCodesOnForOneCall)
{
    g.mColorCodesEnabled = false;
    // The colour codes take no width: two characters make 20.
    EXPECT_EQ(widget.WriteString(&g, L"a^FF0000^b", 0, 10, 0, -1), 20);
    EXPECT_EQ(font.draws.back().color, Color(255, 0, 0));
    EXPECT_FALSE(g.mColorCodesEnabled);
    g.SetColor(Color(1, 2, 3));
    EXPECT_EQ(widget.WriteWordWrapped(&g, Rect(0, 0, 1000, 0), L"x^00FF00^y", -1, -1), 7 + 4);
    EXPECT_EQ(font.draws.back().color, Color(0, 255, 0));
    EXPECT_FALSE(g.mColorCodesEnabled);
    // At width 25 the second word wraps, which adds one line of 14.
    EXPECT_EQ(widget.GetWordWrappedHeight(&g, 25, L"ab cd", -1), 7 + 4 + 14);
}

} // namespace
