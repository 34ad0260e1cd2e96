/*
 * Steps the logo screen until it hands over to the loading screen, by running out of logos, having
 * none or being clicked away. The holders tell which screen is still alive, the stack which one is
 * on top.
 */
#include "LoadingFixture.h"
#include "platform/window/MessageIds.h"
#include "sunvale/menus/LS.h"

#include <gtest/gtest.h>

namespace
{

using namespace menu_app_test;
using namespace tavok::sunvale;

// Two logos with pictures, one naming a missing file; the developer's has no path.
const char* const logo_skin = "<logo><publisher_large path=\"logos/first\"/>"
                              "<publisher2_large path=\"logos/missing\"/><developer_large/></logo>";

class LogoScreenTest : public LoadingFixture
{
protected:
    LogoScreen* logo() const { return logo_screen_holder().get(); }
};

TEST_F(LogoScreenTest, TakesTheSkinsLogosThatHaveAPathAndAPicture)
{
    png("logos/first.png", 80, 60, argb(255, 255, 255, 255));
    make_world("", logo_skin);
    push_logo_screen(*session);
    ASSERT_NE(logo(), nullptr);
    EXPECT_EQ(logo()->logo_count(), 1);

    // A logo's three phases of 63 drawn steps, then the loading screen.
    int steps = 0;
    // The bound of 400 keeps a logo screen that never leaves from hanging the test.
    while (logo() && steps < 400)
    {
        step();
        ++steps;
    }
    // 3 phases of 63 steps are 189; one more releases the screen.
    EXPECT_EQ(steps, 189 + 1) << "the logo's drawn steps, then the hand-over";
    EXPECT_EQ(top(), loading_screen_holder().get());
    EXPECT_NE(top(), nullptr);
}

TEST_F(LogoScreenTest, WithoutLogosTheLoadingScreenFollowsAtOnce)
{
    make_world("");
    push_logo_screen(*session);
    step();
    EXPECT_NE(logo(), nullptr);
    step();
    EXPECT_EQ(logo(), nullptr) << "released after its pop";
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top(), loading_screen_holder().get());
}

TEST_F(LogoScreenTest, AClickSkipsTheLogosAndTheScreenGoesAfterItsPop)
{
    png("logos/first.png", 80, 60, argb(255, 255, 255, 255));
    make_world("", logo_skin);
    push_logo_screen(*session);
    step();
    step();
    using namespace platform::msg;
    // The low word is x and the high word y: 400,300, the middle of the 800 x 600 window. The move
    // puts the pointer there before the press.
    app->screen_system().input(WM_MOUSEMOVE, 0, 300 << 16 | 400);
    app->screen_system().input(WM_LBUTTONDOWN, MK_LBUTTON, 300 << 16 | 400);
    step();
    EXPECT_EQ(logo(), nullptr);
    EXPECT_EQ(top(), loading_screen_holder().get());
    EXPECT_TRUE(app->screen_system().contains_screen(loading_screen_holder().get()));
}

} // namespace
