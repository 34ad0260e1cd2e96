/*
 * Tests how the game's numbered cursor kinds map to picture names and to the framework's own
 * cursor numbers. Selecting a kind sets the framework cursor even while the picture cursors are
 * off; switching them on loads the pictures and switching them off drops them but keeps the kind.
 * Drawing works the other way round, taking the kind from the cursor the framework currently
 * shows.
 */
#include "sunvale/cursor/CursorManager.h"

#include "zest/app/AppTestSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace
{

using tavok::sunvale::cursor_kind_name;
using tavok::sunvale::CursorManager;

class CursorManagerTest : public app_test::AppFixture
{
protected:
    CursorManagerTest() : app(app_test::FreshFolder("cursor")), cursors(app) {}

    // Declared before cursors, which is built from it and so has to be destroyed first.
    app_test::TestApp app;
    CursorManager cursors;
};

TEST_F(CursorManagerTest, KindsNameTheirPicturesAndFrameworkCursors)
{
    struct Case
    {
        int kind;
        const char* name;
        int framework;
    };
    // Kinds 0, 11 and -1 lie outside the named range: they have an empty name and framework cursor
    // 11, yet are still stored as the current kind.
    const Case cases[] = {{1, "normal", 0},       {2, "gather_product", 1},
                          {5, "pour", 10},        {6, "attack", 5},
                          {10, "helper_pour", 1}, {0, "", 11},
                          {11, "", 11},           {-1, "", 11}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(cursor_kind_name(c.kind), c.name) << c.kind;
        cursors.set_cursor(c.kind);
        EXPECT_EQ(app.GetCursor(), c.framework) << c.kind;
        EXPECT_EQ(cursors.cursor(), c.kind);
    }
}

TEST_F(CursorManagerTest, SwitchingOnLoadsTheTenPicturesAndSelectsNormal)
{
    cursors.set_enabled(true);
    EXPECT_EQ(cursors.cursors().size(), 10u);
    EXPECT_EQ(cursors.cursors().count(""), 0u);
    EXPECT_EQ(cursors.cursor(), 1);
    EXPECT_EQ(app.GetCursor(), 0);

    // The kind already shown does not set the framework's cursor again.
    app.SetCursor(7);
    // The 7 set from outside works as a marker: it survives only if selecting the current kind
    // again does nothing.
    cursors.set_cursor(1);
    EXPECT_EQ(app.GetCursor(), 7);

    cursors.set_enabled(false);
    EXPECT_TRUE(cursors.cursors().empty());
    EXPECT_EQ(cursors.current(), nullptr);
    EXPECT_EQ(cursors.cursor(), 1) << "the kind is kept";
}

TEST_F(CursorManagerTest, AttackPictureIsTakenAtTheNextSelection)
{
    cursors.set_enabled(true);
    cursors.set_attack_cursor("attack_axe");
    cursors.set_cursor(6);
    // The map owns the pictures, so comparing raw pointers shows which entry is selected without
    // any drawing.
    EXPECT_EQ(cursors.current(), cursors.cursors().at("attack_axe").get());
    cursors.set_attack_cursor("attack_bow");
    cursors.set_cursor(6);
    EXPECT_EQ(cursors.current(), cursors.cursors().at("attack_axe").get()) << "no reselection";
    // Leaving kind 6 and coming back makes it a real change, and only then is the new attack
    // picture looked up.
    cursors.set_cursor(1);
    cursors.set_cursor(6);
    EXPECT_EQ(cursors.current(), cursors.cursors().at("attack_bow").get());
}

TEST_F(CursorManagerTest, DrawingFollowsTheFrameworksHandAndArrow)
{
    cursors.set_enabled(true);
    Zest::MemoryImage target;
    target.Create(8, 8);
    Zest::Graphics g(&target);
    struct Case
    {
        int framework;
        int kind;
    };
    // Framework cursors 1 and 10 both lead to kind 3, and 0 leads to kind 1. The arrow comes last
    // so that kind 1 is current for the disabled check.
    const Case cases[] = {{1, 3}, {10, 3}, {0, 1}};
    for (const Case& c : cases)
    {
        app.SetCursor(c.framework);
        cursors.draw(g);
        EXPECT_EQ(cursors.cursor(), c.kind) << c.framework;
    }
    cursors.set_enabled(false);
    // Framework cursor 1 would switch to kind 3 if the manager were enabled, so a kind still at 1
    // shows that drawing ignored it.
    app.SetCursor(1);
    cursors.draw(g);
    EXPECT_EQ(cursors.cursor(), 1) << "a disabled cursor does not follow";
}

} // namespace
