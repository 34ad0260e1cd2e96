/*
 * Checks how the widget manager and nested containers order their widgets, walk them for updates,
 * spread dirty marks and draw what was marked. The test widgets write their names to a shared log
 * when updated or drawn, so the log shows the order of a walk, and hooks let them change the tree
 * or mark themselves in the middle of one. A mark climbs to the top-level widget and spreads to
 * others that overlap it, and DrawScreen uses it up. The last tests redraw only part of a scene
 * and compare the picture with a whole redraw.
 */
#include "WidgetTestSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using widget_test::LogWidget;
using widget_test::Order;
using Strings = std::vector<std::string>;

class WidgetTreeTest : public testing::Test
{
protected:
    // Each widget is allocated on its own, so the returned reference stays valid when the vector
    // grows.
    LogWidget& Make(const std::string& name, int x, int y, int w, int h, int z = 0)
    {
        widgets.push_back(std::make_unique<LogWidget>(log, name, x, y, w, h, z));
        return *widgets.back();
    }

    // Adding a widget marks it too, so a test calls this first to see just the marks of its own
    // action.
    void ClearDirty()
    {
        manager.mDirty = false;
        for (auto& w : widgets)
            w->mDirty = false;
    }

    // The names come in the order the widgets were made, not in z-order.
    Strings Dirty() const
    {
        Strings names;
        for (const auto& w : widgets)
            if (w->mDirty)
                names.push_back(w->name());
        return names;
    }

    // Gives the manager a picture to draw on, for the tests that draw frames.
    void DrawOnScreen()
    {
        screen.Create(100, 100);
        manager.mImage = &screen;
    }

    // The widgets are declared after the manager and would be destroyed before it, so the tree is
    // emptied while both exist. The unique pointers own them; the manager only has to let go.
    ~WidgetTreeTest() override
    {
        manager.RemoveAllWidgets(false, true);
        manager.mImage = nullptr;
    }

    Strings log;
    Zest::MemoryImage screen;
    // These tests need no cursor, clipboard or caret, so the manager runs without a host.
    Zest::WidgetManager manager{nullptr};
    std::vector<std::unique_ptr<LogWidget>> widgets;
};

// A widget moves freely among those of its own z value but does not leave that band. "b" has 0 and
// the others 1, so "b" stays at the bottom whatever is asked for.
TEST_F(WidgetTreeTest, ZOrderBandsDecidePlacement)
{
    LogWidget& a = Make("a", 0, 0, 10, 10, 1);
    LogWidget& b = Make("b", 0, 0, 10, 10, 0);
    LogWidget& c = Make("c", 0, 0, 10, 10, 1);
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    manager.AddWidget(&c);
    manager.AddWidget(&a);
    EXPECT_EQ(Order(manager), (Strings{"b", "a", "c"})) << "adding twice keeps one entry";

    struct Move
    {
        std::function<void()> apply;
        Strings expected;
    };
    // Each move starts from the order the one before it left. Putting "a" behind "b" would cross
    // the bands, so "a" stays just above it.
    const Move moves[] = {
        {[&] { manager.BringToBack(&c); }, {"b", "c", "a"}},
        {[&] { manager.BringToFront(&c); }, {"b", "a", "c"}},
        {[&] { manager.BringToFront(&b); }, {"b", "a", "c"}},
        {[&] { manager.PutBehind(&c, &a); }, {"b", "c", "a"}},
        {[&] { manager.PutInFront(&c, &a); }, {"b", "a", "c"}},
        {[&] { manager.PutBehind(&a, &b); }, {"b", "a", "c"}},
        {[&] { manager.PutInFront(&b, &c); }, {"b", "a", "c"}},
    };
    for (size_t i = 0; i < std::size(moves); ++i)
    {
        moves[i].apply();
        EXPECT_EQ(Order(manager), moves[i].expected) << "move " << i;
    }

    // Was not added, so the removal gives false and leaves the order alone.
    LogWidget stranger(log, "s");
    EXPECT_FALSE(manager.RemoveWidget(&stranger));
    EXPECT_EQ(Order(manager), (Strings{"b", "a", "c"}));
}

TEST_F(WidgetTreeTest, UpdateWalkSurvivesChangesToTheList)
{
    LogWidget& a = Make("a", 0, 0, 1, 1);
    LogWidget& b = Make("b", 0, 0, 1, 1);
    LogWidget& c = Make("c", 0, 0, 1, 1);
    for (LogWidget* w : {&a, &b, &c})
        manager.AddWidget(w);

    // The widget takes itself out during its own update, and the walk still has to find its next
    // sibling.
    a.onUpdate = [&] { manager.RemoveWidget(&a); };
    manager.UpdateFrame();
    EXPECT_EQ(log, (Strings{"a:update", "b:update", "c:update"})) << "removing itself skips no sibling";

    log.clear();
    // Moving to the front places "b" after "c", where the same walk could meet it a second time.
    b.onUpdate = [&] { manager.BringToFront(&b); };
    manager.UpdateFrame();
    EXPECT_EQ(log, (Strings{"b:update", "c:update"})) << "brought to front, it is not updated twice";

    log.clear();
    b.onUpdate = nullptr;
    // The previous step left the order "c", "b", so "b" is still ahead in the walk when "c"
    // removes it.
    c.onUpdate = [&] { manager.RemoveWidget(&b); };
    manager.UpdateFrame();
    EXPECT_EQ(log, (Strings{"c:update"})) << "a removed later sibling is not visited";
}

TEST_F(WidgetTreeTest, ModalWidgetShutsOutWidgetsBelowInTheUpdateWalk)
{
    LogWidget& below = Make("below", 0, 0, 1, 1);
    LogWidget& modal = Make("modal", 0, 0, 1, 1);
    LogWidget& above = Make("above", 0, 0, 1, 1);
    for (LogWidget* w : {&below, &modal, &above})
        manager.AddWidget(w);
    // The second member of the change names the flag taken away, so "below" gets no updates until
    // the modal widget goes. The widget above keeps its own.
    manager.PushModalRoot(&modal, Zest::FlagChange{0, Zest::WidgetFlag_Update});
    manager.UpdateFrame();
    EXPECT_EQ(log, (Strings{"modal:update", "above:update"}));
}

// Nested widgets find the manager's modal widget and update count through their parents.
TEST_F(WidgetTreeTest, NestedWidgetsMeetTheModalWidgetAndUpdateOncePerFrame)
{
    // Each widget with the index of its parent among those before it (-1: the manager).
    const std::pair<const char*, int> tree[] = {
        {"top", -1}, {"left", 0}, {"mid", 0}, {"modal", 2}, {"after", -1}};
    // The index of a parent points into this list, so a parent has to stand before its children in
    // the table.
    std::vector<LogWidget*> made;
    for (const auto& [name, parent] : tree)
    {
        made.push_back(&Make(name, 0, 0, 1, 1));
        Zest::WidgetContainer& holder =
            parent < 0 ? static_cast<Zest::WidgetContainer&>(manager) : *made[static_cast<size_t>(parent)];
        holder.AddWidget(made.back());
    }
    // The modal widget sits inside "mid", which sits inside "top". Neither of them is updated, but
    // the walk still has to go down through them to reach it.
    manager.PushModalRoot(made[3], Zest::FlagChange{0, Zest::WidgetFlag_Update});
    // The second frame shows that a widget updated in one frame is updated again in the next.
    for (int frame = 0; frame < 2; ++frame)
    {
        log.clear();
        manager.UpdateFrame();
        EXPECT_EQ(log, (Strings{"modal:update", "after:update"})) << "frame " << frame;
    }
}

TEST_F(WidgetTreeTest, NestedMarkingClimbsToTheTopLevelWidget)
{
    LogWidget& top = Make("top", 0, 0, 50, 50);
    LogWidget& mid = Make("mid", 5, 5, 20, 20);
    LogWidget& leaf = Make("leaf", 1, 1, 5, 5);
    manager.AddWidget(&top);
    top.AddWidget(&mid);
    mid.AddWidget(&leaf);
    ClearDirty();
    // A child is drawn as part of its parents, so each of them up to the top, and the manager, has
    // to be marked as well.
    leaf.MarkDirty();
    EXPECT_EQ(Dirty(), (Strings{"top", "mid", "leaf"}));
    EXPECT_TRUE(manager.mDirty);
}

TEST_F(WidgetTreeTest, DirtyMarkingReachesOverlappingTopLevelWidgets)
{
    // floor covers everything; a and b overlap; far overlaps nothing.
    LogWidget& floor = Make("floor", 0, 0, 100, 100);
    LogWidget& a = Make("a", 10, 10, 20, 20);
    LogWidget& b = Make("b", 25, 25, 20, 20);
    LogWidget& far = Make("far", 70, 70, 10, 10);
    for (LogWidget* w : {&floor, &a, &b, &far})
        manager.AddWidget(w);

    struct Case
    {
        const char* what;
        std::function<void()> mark;
        Strings dirty;
    };
    // "a" covers 10 to 30 and "b" 25 to 45 in both directions, so they share a corner. An opaque
    // widget hides what is below it, and the marks go upward only. A translucent or hidden one
    // lets the floor show, so the floor is marked and with it everything on top. Hiding "a" comes
    // last because it stays hidden.
    const Case cases[] = {
        {"opaque: only it and what lies above it", [&] { a.MarkDirty(); }, {"a", "b"}},
        {"top widget alone", [&] { b.MarkDirty(); }, {"b"}},
        // Redrawing the floor repaints its whole area, so everything on it follows.
        {"with alpha: down to the covering floor, and all above that",
         [&]
         {
             b.mHasAlpha = true;
             b.MarkDirty();
             b.mHasAlpha = false;
         },
         {"floor", "a", "b", "far"}},
        {"area of a hidden widget", [&] { a.SetVisible(false); }, {"floor", "a", "b", "far"}},
    };
    for (const Case& c : cases)
    {
        manager.Resize(Zest::Rect(0, 0, 100, 100), Zest::Rect(0, 0, 100, 100));
        ClearDirty();
        c.mark();
        EXPECT_EQ(Dirty(), c.dirty) << c.what;
    }
}

TEST_F(WidgetTreeTest, ResizeToTheSameRectangleMarksNothing)
{
    LogWidget& a = Make("a", 1, 2, 3, 4);
    manager.AddWidget(&a);
    ClearDirty();
    a.Resize(1, 2, 3, 4);
    EXPECT_TRUE(Dirty().empty());
    // A real change does mark the widget, which shows that the empty result above is not due to
    // marks being off.
    a.Move(5, 5);
    EXPECT_EQ(Dirty(), (Strings{"a"}));
}

TEST_F(WidgetTreeTest, OnlyDirtyTopLevelWidgetsAreDrawn)
{
    DrawOnScreen();
    LogWidget& a = Make("a", 0, 0, 10, 10);
    LogWidget& b = Make("b", 50, 50, 10, 10);
    LogWidget& child = Make("child", 1, 1, 2, 2);
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    a.AddWidget(&child);

    // New widgets are marked, so the first frame draws all three. A child comes right after its
    // parent and before the parent's next sibling.
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(log, (Strings{"a:draw", "child:draw", "b:draw"}));
    log.clear();
    EXPECT_FALSE(manager.DrawScreen()) << "nothing dirty, nothing drawn";
    EXPECT_TRUE(log.empty());

    b.MarkDirty();
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_EQ(log, (Strings{"b:draw"}));
    // Drawing uses up the marks.
    EXPECT_TRUE(Dirty().empty());

    log.clear();
    // The log was emptied before the widget is hidden, and "a" does not overlap it, so no line at
    // all may appear.
    b.SetVisible(false);
    b.MarkDirty();
    manager.DrawScreen();
    EXPECT_EQ(log, (Strings{})) << "a hidden widget is not drawn";
}

// A widget that moves on as it is drawn marks itself while the frame is drawn: the mark is for
// the next frame, with the widgets drawn over it, not wiped by the draw that made it.
TEST_F(WidgetTreeTest, AMarkMadeWhileDrawingDrawsTheNextFrame)
{
    DrawOnScreen();
    LogWidget& panel = Make("panel", 0, 0, 50, 50);
    LogWidget& sparkle = Make("sparkle", 1, 1, 2, 2);
    LogWidget& dialog = Make("dialog", 10, 10, 20, 20);
    manager.AddWidget(&panel);
    panel.AddWidget(&sparkle);
    manager.AddWidget(&dialog);
    // The first draw lowers this to 1 and marks again, the second lowers it to 0 and does not. So
    // two frames are drawn and the third has nothing to do.
    int frames = 2;
    sparkle.onDraw = [&]
    {
        if (--frames > 0)
            sparkle.MarkDirty();
    };

    EXPECT_TRUE(manager.DrawScreen());
    log.clear();
    EXPECT_TRUE(manager.DrawScreen());
    // The mark was made on the nested widget, yet its parent is drawn before it and the
    // overlapping dialog after it.
    EXPECT_EQ(log, (Strings{"panel:draw", "sparkle:draw", "dialog:draw"}));
    log.clear();
    EXPECT_FALSE(manager.DrawScreen()) << "the sparkle stood still at its last frame";
    EXPECT_TRUE(log.empty());
}

// A hidden widget is not drawn, so it keeps the mark it had when it went. Shown again, it is drawn
// with its parent and with everything over it: a screen shown at the end of its fade under a hint,
// a button shown on a still screen.
TEST_F(WidgetTreeTest, AWidgetShownAgainIsDrawnWithItsParentAndWhatLiesOverIt)
{
    struct Case
    {
        const char* what;
        bool nested;
    };
    const Case cases[] = {{"a screen under a modal one", false},
                          {"a button on a screen under a modal one", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DrawOnScreen();
        LogWidget& below = Make("screen", 0, 0, 100, 100);
        LogWidget& button = Make("button", 10, 10, 20, 10);
        LogWidget& hint = Make("hint", 20, 20, 40, 40);
        manager.AddWidget(&below);
        below.AddWidget(&button);
        manager.AddWidget(&hint);
        LogWidget& shown = c.nested ? button : below;
        shown.SetVisible(false);
        // Frames drawn while the widget is hidden use up the marks of adding and hiding, so the
        // draw checked below comes from showing it again.
        manager.DrawScreen();
        manager.DrawScreen();
        log.clear();

        shown.SetVisible(true);
        EXPECT_TRUE(manager.DrawScreen());
        EXPECT_EQ(log, (Strings{"screen:draw", "button:draw", "hint:draw"}));
        log.clear();
        // The widgets of this case live on in the fixture, so they are taken out of the manager
        // before the next case adds its own.
        manager.RemoveAllWidgets(false, true);
    }
}

TEST(Widget, ColourTableGrowsWithDefaults)
{
    Zest::Widget w;
    // Setting entry 5 of an empty table makes six entries, and the five before it become opaque
    // black.
    w.SetColor(5, Zest::Color(1, 2, 3, 4));
    ASSERT_EQ(w.mColors.size(), 6u);
    EXPECT_EQ(w.mColors[0], Zest::Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(5), Zest::Color(1, 2, 3, 4));
    // Reading past the end gives opaque black, or the caller's own colour with GetColorOr.
    EXPECT_EQ(w.GetColor(7), Zest::Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColorOr(7, Zest::Color(9, 9, 9)), Zest::Color(9, 9, 9));
    const int rgb[][3] = {{10, 20, 30}};
    // Replaces the whole table, so it shrinks from six entries to one. The colours get full alpha.
    w.SetColorsRgb(rgb, 1);
    ASSERT_EQ(w.mColors.size(), 1u);
    EXPECT_EQ(w.mColors[0], Zest::Color(10, 20, 30, 255));
}

TEST(Widget, ClickCodesAndDigitCounts)
{
    struct Click
    {
        int code, button, count;
    };
    // For 1 and 2 the sign chooses button 0 or 1 and the size is the number of clicks, so -2 is a
    // double click of button 1. Code 3 stands apart: a single click of button 2.
    for (const Click c : {Click{1, 0, 1}, Click{2, 0, 2}, Click{-1, 1, 1}, Click{-2, 1, 2}, Click{3, 2, 1}})
    {
        // Neither -9 is a valid result, so an output that was not written fails the test.
        int button = -9, count = -9;
        Zest::Widget::DecodeClickCode(c.code, button, count);
        EXPECT_EQ(button, c.button) << c.code;
        EXPECT_EQ(count, c.count) << c.code;
    }
    Zest::Widget w;
    // Zero counts as one digit and the sign is not counted, so -5 gives 1. The largest int gives
    // 10.
    const std::pair<int, int> digits[] = {{0, 1},   {9, 1},  {10, 2},         {99, 2},
                                          {100, 3}, {-5, 1}, {2147483647, 10}};
    for (const auto& [n, expected] : digits)
        EXPECT_EQ(w.CountDigits(n), expected) << n;
}

} // namespace

namespace
{

// Fills its rectangle with one colour, translucent or not.
class FillWidget : public Zest::Widget
{
public:
    FillWidget(int x, int y, int w, int h, Zest::Color color) : color(color)
    {
        // The rectangle is written straight into the fields, so it is complete before the widget
        // is added to a manager.
        mX = x;
        mY = y;
        mWidth = w;
        mHeight = h;
        // Worked out once from the first colour. Changing color later does not update it, so a new
        // colour should be as opaque or translucent as the old one.
        mHasAlpha = color.mAlpha < 255;
    }
    void Draw(Zest::Graphics* g) override
    {
        // Counts draws, so a test can tell which widgets a partial redraw touched.
        ++draws;
        g->SetColor(color);
        // Coordinates are relative to the widget's own corner, hence 0, 0.
        g->FillRect(0, 0, mWidth, mHeight);
    }

    Zest::Color color;
    int draws = 0;
};

// A screen under a translucent panel, with a nested widget that changes; drawn whole or in part.
struct PartScene
{
    explicit PartScene(Zest::MemoryImage& image)
    {
        manager.mImage = &image;
        // The order of adding is the order from bottom to top. The opaque screen hides "under"
        // completely, and the translucent panel lies over part of the changing widget.
        manager.AddWidget(&under);
        manager.AddWidget(&screen);
        screen.AddWidget(&changing);
        manager.AddWidget(&panel);
        manager.AddWidget(&aside);
        // Uses up the marks from adding, so that a test starts with a finished picture and nothing
        // dirty.
        manager.DrawScreen();
    }
    // The widgets are declared after the manager and are destroyed before it, so they have to
    // leave it first.
    ~PartScene() { manager.RemoveAllWidgets(false, true); }

    Zest::WidgetManager manager{nullptr};
    FillWidget under{0, 0, 100, 100, Zest::Color(9, 9, 9)};
    FillWidget screen{0, 0, 100, 100, Zest::Color(0, 0, 80)};
    FillWidget changing{10, 20, 30, 10, Zest::Color(200, 0, 0)};
    FillWidget panel{20, 0, 40, 100, Zest::Color(0, 255, 0, 128)};
    FillWidget aside{70, 70, 10, 10, Zest::Color(255, 255, 255)};
};

} // namespace

// Only the marked part is drawn, from the opaque widget that covers it up through everything
// above it, and the picture equals a whole redraw of the same scene.
TEST(WidgetPartDraw, PartEqualsWholeRedraw)
{
    Zest::MemoryImage partImage, wholeImage;
    partImage.Create(100, 100);
    wholeImage.Create(100, 100);
    PartScene part(partImage), whole(wholeImage);
    for (PartScene* scene : {&part, &whole})
    {
        scene->changing.color = Zest::Color(0, 200, 0);
        // Setting the field directly skips Move, so the test has to mark the area itself. The
        // widget covered x 10 to 40 and now covers 14 to 44, and the two together give 10 to 44, a
        // width of 34.
        scene->changing.mX = 14;
    }
    // Its old place and its new one, on the widget that holds it.
    part.screen.MarkRectDirty(Zest::Rect(10, 20, 34, 10));
    whole.manager.MarkAllDirty();
    // The constructor has already drawn each widget, so the checks compare with these counts
    // rather than with zero.
    const int underDraws = part.under.draws, asideDraws = part.aside.draws, panelDraws = part.panel.draws;
    ASSERT_TRUE(part.manager.DrawScreen());
    whole.manager.DrawScreen();

    ASSERT_TRUE(part.manager.DrawnPart().has_value());
    EXPECT_EQ(*part.manager.DrawnPart(), Zest::Rect(10, 20, 34, 10));
    EXPECT_EQ(part.under.draws, underDraws) << "covered by the opaque screen";
    EXPECT_EQ(part.aside.draws, asideDraws) << "away from the part";
    EXPECT_EQ(part.panel.draws, panelDraws + 1) << "over the part";
    const uint32_t* partBits = partImage.GetBits();
    // The panel blends with what is below it, so the pictures match only if the screen is redrawn
    // under the part first and the panel is blended over it once.
    EXPECT_TRUE(std::equal(partBits, partBits + 100 * 100, wholeImage.GetBits()));

    EXPECT_FALSE(part.manager.DrawScreen()) << "the part is drawn once";
    // The second call finds nothing dirty, and neither it nor the whole redraw before it may
    // report a part.
    whole.manager.DrawScreen();
    EXPECT_FALSE(whole.manager.DrawnPart().has_value()) << "a whole draw is no part";
}

// A part marked on a widget that is drawn whole anyway adds nothing; a part beyond the widget is
// clipped to it, and one off the widget is nothing at all.
TEST(WidgetPartDraw, PartsAreClippedAndYieldToWholeDraws)
{
    Zest::MemoryImage image;
    image.Create(100, 100);
    PartScene scene(image);
    // Marks are in the changing widget's own coordinates, parts in the manager's. The widget is 30
    // x 10 at (10, 20), so a mark from x 25 to 75 is cut to 25 to 30 and becomes (35, 20, 5, 5). A
    // mark of no width, or one starting at 31, leaves nothing to draw.
    struct Case
    {
        Zest::Rect mark;
        bool drawn;
        Zest::Rect part;
    } const cases[] = {
        {{-100, -100, 400, 400}, true, {10, 20, 30, 10}},
        {{25, 0, 50, 5}, true, {35, 20, 5, 5}},
        {{30, 0, 0, 5}, false, {}},
        {{31, 0, 5, 5}, false, {}},
    };
    for (const Case& c : cases)
    {
        scene.changing.MarkRectDirty(c.mark);
        // Drawing also uses up the mark, so the cases do not add to one another.
        EXPECT_EQ(scene.manager.DrawScreen(), c.drawn) << c.mark.mX;
        if (c.drawn)
        {
            EXPECT_EQ(scene.manager.DrawnPart().value_or(Zest::Rect()), c.part) << c.mark.mX;
        }
    }
    // This mark climbs to the screen and makes it due for a whole draw, so the small part marked
    // next is already covered.
    scene.changing.MarkDirty();
    scene.changing.MarkRectDirty(Zest::Rect(0, 0, 5, 5));
    ASSERT_TRUE(scene.manager.DrawScreen());
    EXPECT_FALSE(scene.manager.DrawnPart().has_value()) << "the whole screen was drawn";
}
