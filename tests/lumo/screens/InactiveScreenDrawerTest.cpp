/*
 * Checks the drawer that lays a grey copy over a screen while a modal dialog covers it. An update
 * of the screen's control creates the drawer if the common skin enables it. Once the screen is
 * covered, the drawer's next update takes the snapshot, and further updates raise its alpha to
 * 255. Most cases call these updates by hand; one runs the fade through the widget root's updates
 * and draws.
 */
#include "ScreenFixture.h"
#include "lumo/screens/InactiveScreenDrawer_BlackAndWhite.h"
#include "lumo/screens/ScreenControl.h"
#include "zest/graphics/Graphics.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tavok::lumo::screen_test
{
namespace
{

class DrawerFixture : public ScreenFixture
{
protected:
    // The screen on top, then covered by a modal dialog; its drawer made by one update.
    InactiveScreenDrawer_BlackAndWhite* cover(BasicScreen& screen)
    {
        // The control's update makes the drawer, so it runs before the dialog is pushed; the
        // result is null when there is no drawer of this type. The drawer is not stepped after the
        // covering, so the caller's first update is the first of the fade.
        system.push_screen(&screen);
        system.calculate();
        screen.control().on_calculate(0.01f);
        system.push_modal_screen(&dialog);
        system.calculate();
        return dynamic_cast<InactiveScreenDrawer_BlackAndWhite*>(screen.control().inactive_drawer());
    }

    static void update(InactiveScreenDrawer_BlackAndWhite& drawer, int count)
    {
        for (int i = 0; i < count; ++i)
            drawer.on_calculate(0.01f);
    }

    BasicScreen dialog{system, "root/dialog"};
};

TEST_F(DrawerFixture, OnlyAScreenWhoseCommonSkinEnablesItGetsADrawer)
{
    struct Case
    {
        const char* path;
        bool drawer;
        float fade;
    };
    // root/dialog sets no alpha_inc_time, so its 1.0 is the default. root/plain gives a time but
    // no enabled attribute, and root/picture has no entry in the common skin; neither gets a
    // drawer, and their fade of 0 is not compared.
    for (const Case& c : {Case{"root/menu", true, 0.5f}, Case{"root/dialog", true, 1.0f},
                          Case{"root/plain", false, 0}, Case{"root/picture", false, 0}})
    {
        SCOPED_TRACE(c.path);
        BasicScreen screen(system, c.path);
        screen.control().on_calculate(0.01f);
        auto* drawer = dynamic_cast<InactiveScreenDrawer_BlackAndWhite*>(screen.control().inactive_drawer());
        ASSERT_EQ(drawer != nullptr, c.drawer);
        if (!drawer)
            continue;
        EXPECT_FLOAT_EQ(drawer->alpha_inc_time(), c.fade);
        EXPECT_EQ(drawer->parent(), &screen.control());
        EXPECT_EQ(drawer->dimensions(), screen.control_size());
    }
}

// The skin's answer is asked for once; a step taken before there is a common skin asks again later.
TEST_F(DrawerFixture, AStepBeforeTheCommonSkinExistsStillGetsTheDrawerLater)
{
    BasicScreen menu(system, "root/menu");
    release_skins();
    menu.control().on_calculate(0.01f);
    EXPECT_EQ(menu.control().inactive_drawer(), nullptr);
    create_skin(resources);
    create_common_skin(resources);
    common_skin()->set_image_loader(load_picture);
    menu.control().on_calculate(0.01f);
    InactiveScreenDrawer* drawer = menu.control().inactive_drawer();
    ASSERT_NE(drawer, nullptr);
    menu.control().on_calculate(0.01f);
    EXPECT_EQ(menu.control().inactive_drawer(), drawer) << "kept, not made again";
}

TEST_F(DrawerFixture, TheCoveredScreenTurnsGreyAndFadesInOverHalfASecond)
{
    BasicScreen menu(system, "root/menu");
    InactiveScreenDrawer_BlackAndWhite* drawer = cover(menu);
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->screen_image(), nullptr) << "no snapshot before the next update";

    const uint32_t blue = argb(255, 30, 90, 150);
    EXPECT_TRUE(near_colour(drawn_at(menu, 400, 300), blue));
    std::vector<float> alphas;
    for (int update = 1; update <= 50; ++update)
    {
        drawer->on_calculate(0.01f);
        alphas.push_back(drawer->alpha());
    }
    ASSERT_NE(drawer->screen_image(), nullptr);
    // 270 / 3 = 90, which is also the menu's green: during the fade red rises by 60, blue falls by
    // 60 and green stays.
    const uint32_t grey = (30 + 90 + 150) / 3;
    EXPECT_TRUE(near_colour(const_cast<Zest::MemoryImage*>(drawer->screen_image())->GetBits()[0],
                            argb(255, grey, grey, grey)));
    // One update of 0.01 s over a fade time of 0.5 s adds 255 * 0.01 / 0.5 = 5.1, so the 49th
    // stands at 249.9.
    EXPECT_NEAR(alphas[0], 5.1f, 1e-4);
    EXPECT_LT(alphas[48], 255.0f);
    EXPECT_EQ(alphas[49], 255.0f) << "the 50th update of 10 ms reaches full opacity";
    EXPECT_TRUE(drawer->covers_screen());
    EXPECT_TRUE(near_colour(drawn_at(menu, 400, 300), argb(255, grey, grey, grey), 2));
}

// Screens draw only what is marked: the fade reaches the picture through the widget root's own
// updates and draws, frame by frame, and a finished fade draws nothing more.
TEST_F(DrawerFixture, TheFadeIsDrawnAtEveryUpdateOfTheWidgetRoot)
{
    Zest::MemoryImage frame;
    frame.Create(800, 600);
    widgets.mImage = &frame;
    BasicScreen menu(system, "root/menu");
    system.push_screen(&menu);
    system.calculate();
    widgets.UpdateFrame();
    widgets.DrawScreen();
    // Pixel (10, 10) lies outside the 200 x 100 dialog in the middle, so it shows the menu and
    // what is laid over it.
    const auto red_at_corner = [&] { return int(frame.GetBits()[10 * 800 + 10] >> 16 & 0xFF); };
    EXPECT_NEAR(red_at_corner(), 30, 1);
    system.push_modal_screen(&dialog);
    system.calculate();
    widgets.UpdateFrame();
    widgets.DrawScreen();
    auto* drawer = dynamic_cast<InactiveScreenDrawer_BlackAndWhite*>(menu.control().inactive_drawer());
    ASSERT_NE(drawer, nullptr);

    // The red of the blue menu goes to the grey's as the copy grows opaque, under the dim.
    const int grey = (30 + 90 + 150) / 3;
    // The grey copy blends over red 30 first, then the dim leaves 127 / 255 of the result: about
    // 14.9 at alpha 0 and 44.8 at alpha 255.
    const auto expected_red = [&](float alpha)
    { return (30.0f + (grey - 30) * alpha / 255.0f) * (255 - 128) / 255.0f; };
    const int first = red_at_corner();
    int updates = 0;
    while (drawer->alpha() < 255.0f && updates < 100)
    {
        widgets.UpdateFrame();
        ++updates;
        EXPECT_TRUE(widgets.DrawScreen()) << "update " << updates;
        EXPECT_NEAR(red_at_corner(), expected_red(drawer->alpha()), 2) << "update " << updates;
    }
    ASSERT_EQ(drawer->alpha(), 255.0f);
    // The fade takes 50 updates, and the UpdateFrame before the loop may already have taken the
    // first, so 49 is the least.
    EXPECT_GE(updates, 49);
    EXPECT_NEAR(red_at_corner(), grey * (255 - 128) / 255, 2) << "grey under the dim";
    EXPECT_GT(red_at_corner(), first + 20);

    widgets.UpdateFrame();
    EXPECT_FALSE(widgets.DrawScreen()) << "a finished fade is not drawn again";
    // widgets is a fixture member and outlives the local frame, so it must not keep the pointer.
    widgets.mImage = nullptr;
}

TEST_F(DrawerFixture, HalfWayTheGreyCopyLiesOverTheColouredScreen)
{
    BasicScreen menu(system, "root/menu");
    InactiveScreenDrawer_BlackAndWhite* drawer = cover(menu);
    ASSERT_NE(drawer, nullptr);
    // 25 updates of 5.1 give 127.5, cut to 127 below. Red is then expected at 30 + 60 * 127 / 255
    // = 59, green at 90 and blue at 150 - 29 = 121.
    update(*drawer, 25);
    const uint32_t pixel = drawn_at(menu, 400, 300);
    const int alpha = static_cast<int>(drawer->alpha());
    const int grey = (30 + 90 + 150) / 3;
    for (auto [shift, colour] : {std::pair{16, 30}, std::pair{8, 90}, std::pair{0, 150}})
        EXPECT_NEAR(int(pixel >> shift & 0xFF), colour + (grey - colour) * alpha / 255, 3) << shift;
}

TEST_F(DrawerFixture, AFadeTimeOfZeroShowsTheGreyCopyAtOnce)
{
    BasicScreen instant(system, "root/instant");
    InactiveScreenDrawer_BlackAndWhite* drawer = cover(instant);
    ASSERT_NE(drawer, nullptr);
    // A step of 0 s over a fade time of 0 s is 0 / 0 in a plain division, which gives NaN; full
    // opacity is expected for both steps.
    for (float seconds : {0.0f, 0.01f})
    {
        drawer->on_calculate(seconds);
        EXPECT_FALSE(std::isnan(drawer->alpha()));
        EXPECT_EQ(drawer->alpha(), 255.0f);
    }
}

TEST_F(DrawerFixture, UncoveringDropsTheSnapshotAndTheNextCoveringStartsAgain)
{
    BasicScreen menu(system, "root/menu");
    InactiveScreenDrawer_BlackAndWhite* drawer = cover(menu);
    ASSERT_NE(drawer, nullptr);
    update(*drawer, 10);
    const Zest::MemoryImage* first = drawer->screen_image();
    ASSERT_NE(first, nullptr);

    system.pop_screen();
    system.calculate();
    drawer->on_calculate(0.01f);
    EXPECT_EQ(drawer->screen_image(), nullptr);
    EXPECT_TRUE(near_colour(drawn_at(menu, 400, 300), argb(255, 30, 90, 150)));

    system.push_modal_screen(&dialog);
    system.calculate();
    drawer->on_calculate(0.01f);
    ASSERT_NE(drawer->screen_image(), nullptr);
    // The ten updates of the first covering had brought alpha to 51, so 5.1 shows that the fade
    // restarted and did not resume.
    EXPECT_NEAR(drawer->alpha(), 5.1f, 1e-4) << "from 0 again";
}

// A drawer is a child of the root control, so it covers the control from the control's own
// origin even when the control does not sit at the screen's corner.
TEST_F(DrawerFixture, TheDrawerOfACentredScreenCoversIt)
{
    BasicScreen base(system, "root/plain");
    system.push_screen(&base);
    BasicScreen centred(system, "root/dialog");
    system.push_modal_screen(&centred);
    system.calculate();
    centred.control().on_calculate(0.01f);
    InactiveScreenDrawer* drawer = centred.control().inactive_drawer();
    ASSERT_NE(drawer, nullptr);
    // The 200 x 100 screen is centred on 800 x 600: (800 - 200) / 2 = 300 and (600 - 100) / 2 =
    // 250.
    EXPECT_EQ(centred.control().absolute_position(), math::Point2<int>(300, 250));
    EXPECT_EQ(drawer->absolute_position(), centred.control().absolute_position());
}

} // namespace
} // namespace tavok::lumo::screen_test
