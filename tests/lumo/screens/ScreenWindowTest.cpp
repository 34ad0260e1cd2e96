/*
 * Draws a menu under a modal dialog through the whole display path and reads the pixels back from
 * a real window. The widget root paints into the display's screen image, Redraw() brings that to
 * the window, and read_back() returns what is shown. The expected colours are worked out from the
 * menu's plain colour, the grey conversion and the dimming. The picture is also saved as a PNG in
 * the test's temporary folder.
 */
#include "ScreenFixture.h"
#include "lumo/screens/InactiveScreenDrawer_BlackAndWhite.h"
#include "lumo/screens/ScreenControl.h"
#include "platform/XvfbServer.h"
#include "platform/ddraw/MemorySurface.h"
#include "platform/ddraw/PngCapture.h"
#include "platform/ddraw/SdlWindow.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"
#include "zest/graphics/Graphics.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace tavok::lumo::screen_test
{
namespace
{

// The menu covered by a modal dialog, drawn by the widget root into a real 800 x 600 window on
// an X server of its own: the menu grey and dimmed around the dialog, the dialog in colour.
TEST_F(ScreenFixture, AScreenUnderAModalOneShowsGreyAndDimmedInARealWindow)
{
    XvfbServer server("800x600x24");
    // A missing server fails the test only where one is required; elsewhere the test is skipped.
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
    X11LeakPause pause;
    platform::ddraw::SdlWindow window("Sunvale", 800, 600);
    Zest::DisplayHost display_host;
    Zest::DDInterface display(&display_host);
    ASSERT_EQ(display.Init(window.handle(), true), Zest::DDInterface::RESULT_OK) << display.mLastError;

    BasicScreen menu(system, "root/menu");
    BasicScreen dialog(system, "root/dialog");
    system.push_screen(&menu);
    system.calculate();
    menu.control().on_calculate(0.01f);
    system.push_modal_screen(&dialog);
    system.calculate();
    auto* drawer = dynamic_cast<InactiveScreenDrawer_BlackAndWhite*>(menu.control().inactive_drawer());
    ASSERT_NE(drawer, nullptr);
    // Fifty steps of 0.01 advance the drawer by 0.5 in total, by which point the dimming expected
    // below has to be complete.
    for (int update = 0; update < 50; ++update)
        drawer->on_calculate(0.01f);

    Zest::DDImage* frame = display.GetScreenImage();
    // Starts from black, so whatever colour is read back later was drawn by the widgets.
    frame->FillRect(Zest::Rect(0, 0, 800, 600), Zest::Color(0, 0, 0), 0);
    Zest::Graphics graphics(frame);
    widgets.DrawWidgetsTo(&graphics);
    ASSERT_TRUE(display.Redraw());

    const std::vector<uint32_t> shown = window.read_back();
    ASSERT_EQ(shown.size(), 800u * 600u);
    const int grey = (30 + 90 + 150) / 3;
    // The grey is 270 / 3 = 90, and 90 * 127 / 255 cuts down to 44; the tolerance of 2 in the
    // checks leaves room for rounding.
    const int dimmed = grey * (255 - 128) / 255;
    const uint32_t dimmed_grey = argb(255, dimmed, dimmed, dimmed);
    const uint32_t yellow = argb(255, 240, 200, 40);
    EXPECT_TRUE(near_colour(shown[10 * 800 + 10], dimmed_grey, 2)) << "the menu, grey under the dim";
    EXPECT_TRUE(near_colour(shown[599 * 800 + 799], dimmed_grey, 2)) << "its far corner";
    EXPECT_TRUE(near_colour(shown[300 * 800 + 400], yellow)) << "the dialog in front";
    // A 200 x 100 dialog centred in 800 x 600 starts at x = 300, y = 250, so row 250 is its first
    // and row 249 still shows the menu.
    EXPECT_TRUE(near_colour(shown[250 * 800 + 300], yellow)) << "the dialog's corner, centred";
    EXPECT_TRUE(near_colour(shown[249 * 800 + 300], dimmed_grey, 2)) << "just above the dialog";

    const auto folder = std::filesystem::path(testing::TempDir()) / "sunvale_screens";
    std::filesystem::create_directories(folder);
    const std::string png = (folder / "covered_screen.png").string();
    platform::ddraw::save_png(png, 800, 600, shown);
    EXPECT_GT(std::filesystem::file_size(png), 500u);
}

} // namespace
} // namespace tavok::lumo::screen_test
