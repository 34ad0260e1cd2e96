/*
 * Drives buttons the way a window would, with mouse events and updates sent through the widget
 * manager, and checks two kinds of log. The recorder collects what the button reports to its
 * listener, and Take returns those events and starts a new list. Recording images and fonts
 * collect the drawing calls, from which the tests read images, positions and order. The fixture's
 * button keeps its state within a test, so tests that loop over cases bring the mouse back to a
 * known state each time.
 */
#include "zest/widget/ButtonWidget.h"

#include "zest/font/BoxFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"
#include "zest/widget/ControlTestSupport.h"
#include "zest/widget/ScrollbuttonWidget.h"

#include <gtest/gtest.h>

namespace
{

using control_test::Events;

// A button of id 7 at (100, 100), 80 x 20.
class ButtonTest : public control_test::ManagerFixture
{
protected:
    ButtonTest() { Place(button, 100, 100, 80, 20); }
    // The button is destroyed before the base fixture that holds the manager, so it is detached
    // here while both still exist.
    ~ButtonTest() override { Detach(); }

    Zest::ButtonWidget button{7, &recorder};
};

TEST_F(ButtonTest, PressAndReleaseReportClicksOnlyOverTheButtonWithTheWindowFocused)
{
    struct Case
    {
        const char* name;
        int releaseX;
        bool windowFocused;
        Events expected;
    };
    const Case cases[] = {
        {"release inside", 150, true, {"enter 7", "down 7", "click 7"}},
        {"release outside", 300, true, {"enter 7", "down 7", "leave 7"}},
        {"no window focus", 150, false, {"enter 7", "down 7"}},
    };
    for (const Case& c : cases)
    {
        manager.mHasFocus = true;
        // The previous case may have left the mouse over the button. Moving it away makes the next
        // move report \"enter 7\" again, and Take discards what this move itself reports.
        manager.MouseMove(0, 0);
        recorder.Take();
        manager.MouseMove(150, 110);
        manager.MouseDown(150, 110, 1);
        // The focus changes between press and release, so the press is reported in each case and
        // only the click depends on it.
        manager.mHasFocus = c.windowFocused;
        manager.MouseDrag(c.releaseX, 110);
        manager.MouseUp(c.releaseX, 110, 1);
        EXPECT_EQ(recorder.Take(), c.expected) << c.name;
    }
}

TEST_F(ButtonTest, ADisabledButtonHearsNothing)
{
    button.SetDisabled(true);
    Click(150, 110);
    Updates(2);
    EXPECT_TRUE(recorder.Take().empty());
    button.SetDisabled(false);
    Click(150, 110);
    EXPECT_EQ(recorder.Take(), (Events{"enter 7", "down 7", "click 7"}));
}

TEST_F(ButtonTest, HeldReportsOncePerUpdateWhileTheMouseStaysOver)
{
    manager.MouseMove(150, 110);
    manager.MouseDown(150, 110, 1);
    // Drops the enter and down events, leaving only what the updates report.
    recorder.Take();
    Updates(3);
    EXPECT_EQ(recorder.Take(), (Events{"held 7", "held 7", "held 7"}));
    manager.MouseDrag(300, 110);
    recorder.Take();
    Updates(2);
    EXPECT_TRUE(recorder.Take().empty()) << "off the button while held";
    manager.MouseDrag(150, 110);
    Updates(1);
    // Coming back with the mouse still pressed resumes the held reports without a second \"down
    // 7\".
    EXPECT_EQ(recorder.Take(), (Events{"enter 7", "held 7"}));
    manager.MouseUp(150, 110, 1);
}

TEST_F(ButtonTest, OverImageShowsAtOnceWithoutFadeAndFadesOutOverTenUpdates)
{
    Zest::Image normal, over;
    normal.mFilePath = "normal";
    over.mFilePath = "over";
    for (Zest::Image* image : {&normal, &over})
    {
        image->mWidth = 80;
        image->mHeight = 20;
    }
    button.mButtonImage = &normal;
    button.mOverImage = &over;
    RecordingImage screen(800, 600);
    const auto drawn = [&]
    {
        screen.calls.clear();
        Zest::Graphics g(&screen);
        button.Draw(&g);
        std::string names;
        // Cutting each call before its coordinates leaves the operation and the image name. Joined
        // in order, they show which image lies on top.
        for (const std::string& call : screen.calls)
            names += call.substr(0, call.find(" 0 0")) + ";";
        return names;
    };

    manager.MouseMove(150, 110);
    EXPECT_EQ(drawn(), "Blt over;");
    manager.MouseMove(300, 300);
    EXPECT_EQ(drawn(), "Blt normal;");

    // The alpha falls by this much per update, so five updates take it from 1.0 to 0.5.
    button.mOverAlphaSpeed = 0.1;
    manager.MouseMove(150, 110);
    manager.MouseMove(300, 300);
    EXPECT_DOUBLE_EQ(button.mOverAlpha, 1.0) << "the fade-out starts from full";
    Updates(5);
    EXPECT_NEAR(button.mOverAlpha, 0.5, 1e-9);
    ASSERT_EQ(drawn(), "Blt normal;Blt over;") << "the over image is blended over the normal one";
    // Half of 255 is 127.5, cut down to 127 or 7f in the alpha byte.
    EXPECT_NE(screen.calls[1].find("#7fffffff"), std::string::npos) << screen.calls[1];
    Updates(5);
    EXPECT_NEAR(button.mOverAlpha, 0.0, 1e-9);
    // Ten subtractions of 0.1 can leave a tiny rounding remainder. One more update must bring the
    // alpha to exactly 0, after which the over image is no longer drawn.
    Updates(1);
    EXPECT_EQ(button.mOverAlpha, 0.0);
    EXPECT_EQ(drawn(), "Blt normal;");
}

// A box font with a taller ascent.
class TallBoxFont : public BoxFont
{
public:
    TallBoxFont() { mAscent = 12; }
    // Copies the whole object, so the ascent of 12 goes with it. The caller owns the copy.
    Zest::Font* Clone() const override { return new TallBoxFont(*this); }
};

TEST_F(ButtonTest, LabelSitsByJustificationAndMovesWhenPressed)
{
    TallBoxFont font;
    button.SetFont(&font);
    button.mLabel = L"OK";
    struct Case
    {
        int justify;
        bool pressed;
        int x, y;
    };
    // (20 + 12 - 2 - 1) / 2 = 14; the label is 20 wide on an 80-wide button.
    const Case cases[] = {{0, false, 30, 14}, {1, false, 60, 14}, {2, false, 0, 14}, {0, true, 31, 15}};
    for (const Case& c : cases)
    {
        button.mLabelJustify = c.justify;
        if (c.pressed)
        {
            // The move comes first so that the manager has the mouse over the button when the
            // press arrives.
            manager.MouseMove(150, 110);
            manager.MouseDown(150, 110, 1);
        }
        RecordingImage screen(800, 600);
        Zest::Graphics g(&screen);
        button.Draw(&g);
        // The draws are logged in the font the button holds, so they are read from there and not
        // from the local one.
        auto* used = static_cast<BoxFont*>(button.mFont.get());
        ASSERT_FALSE(used->draws.empty());
        EXPECT_EQ(used->draws.back().x, c.x) << c.justify;
        EXPECT_EQ(used->draws.back().y, c.y) << c.justify;
        if (c.pressed)
            manager.MouseUp(150, 110, 1);
    }
}

TEST_F(ButtonTest, AnEmptyLabelMakesNoFont)
{
    RecordingImage screen(800, 600);
    Zest::Graphics g(&screen);
    button.Draw(&g);
    // The font stays null until there is a label to draw, so code that uses mFont after a draw
    // must allow for null.
    EXPECT_EQ(button.mFont, nullptr);
    EXPECT_FALSE(screen.calls.empty()) << "the bevel is drawn";
}

TEST(ScrollbuttonWidget, ArrowPointsByIdTypeAndOrientation)
{
    control_test::Recorder recorder;
    struct Case
    {
        int id, type;
        bool horizontal;
        // The first arrow row or column: FillRect at (x, y) of size (w, h).
        const char* first;
    };
    // 16 x 16: vertical rows start at x = 7 - b; horizontal columns at y = 7 - a.
    const Case cases[] = {
        {0, 0, false, "FillRect (7,6,1,1)"}, // up: row 0 at (16 - 4) / 2
        {1, 0, false, "FillRect (7,9,1,1)"}, // down: row 0 at 6 + 3
        {1, 1, false, "FillRect (7,6,1,1)"}, // type 1 forces up
        {0, 0, true, "FillRect (6,7,1,1)"},  // left
        {1, 0, true, "FillRect (9,7,1,1)"},  // right
        {1, 3, false, "FillRect (6,7,1,1)"}, // type 3 forces left
        {1, 4, false, "FillRect (9,7,1,1)"}, // type 4: horizontal, pointing right
    };
    for (const Case& c : cases)
    {
        Zest::ScrollbuttonWidget arrow(c.id, &recorder, c.type);
        arrow.mHorizontal = c.horizontal;
        arrow.Resize(0, 0, 16, 16);
        RecordingImage screen(16, 16);
        Zest::Graphics g(&screen);
        arrow.Draw(&g);
        // The arrow's four rows are the last calls made, so row 0 is fourth from the end however
        // much the frame draws before it. With fewer calls, the unsigned index below would wrap
        // round.
        ASSERT_GE(screen.calls.size(), 4u);
        const std::string& row0 = screen.calls[screen.calls.size() - 4];
        // The colour after \" #\" is cut off, so only position and size are compared.
        EXPECT_EQ(row0.substr(0, row0.find(" #")), c.first) << c.id << " " << c.type << " " << c.horizontal;
    }
}

} // namespace
