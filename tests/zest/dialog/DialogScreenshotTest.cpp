/*
 * Draws a dialog with controls into a real window on a private X server and checks pixels read
 * back from that window. The widget manager draws into the display's screen image, Redraw brings
 * that image to the window, and read_back fetches what the window shows. The picture is also saved
 * as a PNG in the temporary folder. Without an X server the test is skipped, unless the
 * environment requires one.
 */
#include "platform/XvfbServer.h"
#include "platform/ddraw/PngCapture.h"
#include "platform/ddraw/SdlWindow.h"
#include "zest/dialog/Dialog.h"
#include "zest/dialog/DialogButton.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"
#include "zest/font/SysFont.h"
#include "zest/widget/ControlTestSupport.h"
#include "zest/widget/EditWidget.h"
#include "zest/widget/ListWidget.h"
#include "zest/widget/ScrollbarWidget.h"
#include "zest/widget/WidgetManager.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{

using namespace Zest;

// Whether a shown pixel is the colour, give or take the rounding of the window's pixel format.
testing::AssertionResult Near(uint32_t shown, int r, int g, int b)
{
    // Red, green and blue sit in the lower three bytes, red highest; the top byte is ignored.
    const int channels[] = {static_cast<int>(shown >> 16 & 0xFF), static_cast<int>(shown >> 8 & 0xFF),
                            static_cast<int>(shown & 0xFF)};
    const int wanted[] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (std::abs(channels[i] - wanted[i]) > 4)
            return testing::AssertionFailure()
                   << std::hex << shown << " is not near " << std::dec << r << "," << g << "," << b;
    return testing::AssertionSuccess();
}

// A dialog with a text, an edit box, a list with its scroll bar and two buttons, drawn by the
// widget manager into the display of a real 800 x 600 window on an X server of its own.
TEST(DialogScreenshot, DialogWithEditListAndButtonsShowsInARealWindow)
{
    // Declared first and so destroyed last: the window and the display are gone before the server
    // they run on.
    XvfbServer server("800x600x24");
    // Where the server is required its absence is a failure; elsewhere the next check turns it
    // into a skip.
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
    X11LeakPause pause;
    platform::ddraw::SdlWindow window("Sunvale", 800, 600);
    DisplayHost displayHost;
    DDInterface display(&displayHost);
    ASSERT_EQ(display.Init(window.handle(), true), DDInterface::RESULT_OK) << display.mLastError;
    DDImage* screen = display.GetScreenImage();
    // A backdrop in a colour of its own, so that a pixel outside the dialog can be told from one
    // the dialog drew.
    screen->FillRect(Rect(0, 0, 800, 600), Color(30, 90, 40), 0);

    control_test::FakeHost host;
    control_test::Recorder recorder;
    WidgetManager manager(&host);
    // The manager draws straight into the display's image, so no copying step is needed before
    // Redraw.
    manager.mImage = screen;
    manager.mWidth = 800;
    manager.mHeight = 600;

    Dialog dialog(nullptr, nullptr, 1, true, L"Name your farm",
                  L"Type a name for the new farm, or pick one of the names below.", L"", 2);
    dialog.Resize(150, 80, 500, 440);
    manager.AddWidget(&dialog);
    manager.PushModalRoot(&dialog);

    EditWidget edit(2, &recorder);
    edit.Resize(190, 210, 420, 26);
    manager.AddWidget(&edit);
    manager.SetFocus(&edit);
    edit.SetText(L"Sunny Meadow \u00C5ker", true);

    SysFont listFont("Arial", 12);
    ListWidget list(3, &listFont, &recorder);
    ScrollbarWidget bar(4, &list);
    // The two need each other: the bar reports to the list, and the list has to know the bar it
    // moves.
    list.mScrollbar = &bar;
    list.Resize(190, 250, 404, 180);
    // The list ends at 190 + 404 = 594, where the bar begins; the bar ends at 610, level with the
    // edit box above.
    bar.ResizeScrollbar(594, 250, 16, 180);
    for (const wchar_t* name :
         {L"Willow Creek", L"Apple Hill", L"Stone Ridge", L"Clover Field", L"Sunvale", L"Maple Hollow",
          L"Bramble End", L"Mill Pond", L"Hazel Bank", L"Orchard Gate", L"Foxglove Lane", L"Old Barn"})
        list.AddLine(name, true);
    list.SetSelect(2);
    manager.AddWidget(&list);
    manager.AddWidget(&bar);

    ASSERT_TRUE(manager.DrawScreen());
    ASSERT_TRUE(display.Redraw());
    const std::vector<uint32_t> shown = window.read_back();
    ASSERT_EQ(shown.size(), 800u * 600u);
    // The pixels lie row by row, 800 to a row.
    const auto at = [&shown](int x, int y)
    { return shown[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; };
    EXPECT_TRUE(Near(at(5, 5), 30, 90, 40)) << "the backdrop";
    // The dialog's corner is at 150, 80. This point lies 20 pixels in from both edges, and the
    // outline checked next lies 12 pixels in.
    EXPECT_TRUE(Near(at(170, 100), 80, 80, 80)) << "the dialog's face";
    EXPECT_TRUE(Near(at(162, 92), 255, 255, 255)) << "its outline";
    const Rect ok = dialog.mYesButton->GetRect();
    // Three pixels in from the corner, past the button's edge and clear of its centred label.
    EXPECT_TRUE(Near(at(ok.mX + 3, ok.mY + 3), 212, 212, 212)) << "the button's face";

    const auto dir = std::filesystem::path(testing::TempDir()) / "sunvale_dialog";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "dialog.png").string();
    platform::ddraw::save_png(png, 800, 600, shown);
    EXPECT_GT(std::filesystem::file_size(png), 2000u);

    // The widgets are locals that end before the manager does, so it has to let go of them first.
    manager.RemoveAllWidgets(false, false);
}

} // namespace
