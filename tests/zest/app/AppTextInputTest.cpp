/*
 * Feeds window messages to an edit field in a running application and checks the field's text, the
 * fake desktop's clipboard and the caret rectangle given to the window system. Input is posted
 * first and takes effect in Drain, so expectations on the text come after it.
 */
#include "zest/app/AppTestSupport.h"
#include "zest/widget/ControlTestSupport.h"
#include "zest/widget/EditWidget.h"

#include <gtest/gtest.h>

namespace
{

using namespace platform::msg;

// An edit field in a started application: typed text, the desktop's UTF-8 clipboard and the
// input method's caret go through the window system.
class AppTextInputTest : public app_test::StartedAppFixture
{
protected:
    AppTextInputTest() : StartedAppFixture("textinput")
    {
        edit.Resize(40, 50, 300, 20);
        app.widgetManager->AddWidget(&edit);
    }
    // The field is destroyed before the application in the base class, so the widget manager must
    // let go of it here.
    ~AppTextInputTest() override { app.widgetManager->RemoveWidget(&edit); }

    // Control with a letter, as the desktop sends it.
    void PostControl(char letter)
    {
        Post(WM_KEYDOWN, VK_CONTROL);
        Post(WM_KEYDOWN, static_cast<uint32_t>(letter));
        // Control turns a letter into its place in the alphabet: 'C' arrives as character 3, 'V'
        // as 22.
        Post(WM_CHAR, static_cast<uint32_t>(letter - 'A' + 1));
        Post(WM_KEYUP, static_cast<uint32_t>(letter));
        Post(WM_KEYUP, VK_CONTROL);
    }

    control_test::Recorder recorder;
    Zest::EditWidget edit{1, &recorder};
};

TEST_F(AppTextInputTest, TypedAndPastedTextRoundTripsThroughTheDesktopClipboard)
{
    // Inside the field, which spans 40 to 340 across and 50 to 70 down, so the click focuses it.
    const int32_t at = make_lparam(100, 60);
    Post(WM_MOUSEMOVE, 0, at);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Post(WM_LBUTTONUP, 0, at);
    // "é", "Ж" and a sunflower: typed text arrives as UTF-16 units, the sunflower as a pair.
    for (uint32_t unit : {0xE9u, 0x416u, 0xD83Cu, 0xDF3Bu})
        Post(WM_CHAR, unit);
    // Shift with Home selects from the caret back to the start, so the copy takes the whole text.
    Post(WM_KEYDOWN, VK_SHIFT);
    Post(WM_KEYDOWN, VK_HOME);
    Post(WM_KEYUP, VK_HOME);
    Post(WM_KEYUP, VK_SHIFT);
    PostControl('C');
    Drain();
    EXPECT_EQ(edit.mString, L"\u00E9\u0416\xD83C\xDF3B");
    EXPECT_EQ(app.FakeWindows().clipboard, "\xC3\xA9\xD0\x96\xF0\x9F\x8C\xBB") << "UTF-8 on the desktop";

    app.FakeWindows().clipboard = "na\xC3\xAFve \xE2\x82\xAC\xF0\x9F\x8C\xBB";
    // End drops the selection; otherwise the paste would replace the text instead of following it.
    Post(WM_KEYDOWN, VK_END);
    PostControl('V');
    Drain();
    EXPECT_EQ(edit.mString, L"\u00E9\u0416\xD83C\xDF3Bna\u00EFve \u20AC\xD83C\xDF3B");

    app.FakeWindows().clipboard_available = false;
    app.FakeWindows().clipboard.clear();
    Post(WM_KEYDOWN, VK_HOME);
    Post(WM_KEYDOWN, VK_SHIFT);
    Post(WM_KEYDOWN, VK_END);
    Post(WM_KEYUP, VK_SHIFT);
    PostControl('C');
    Drain();
    EXPECT_EQ(app.FakeWindows().clipboard, "") << "a clipboard that cannot be had drops the copy";
}

TEST_F(AppTextInputTest, TheFocusedFieldPlacesTheInputMethodsCaret)
{
    auto& windows = app.FakeWindows();
    EXPECT_FALSE(windows.caret_placed);
    app.widgetManager->SetFocus(&edit);
    ASSERT_TRUE(windows.caret_placed);
    EXPECT_EQ(windows.caret_window, main);
    EXPECT_EQ(windows.text_caret, (platform::ScreenRect{40, 50, 0, 20}));
    // At (2, 595) the field is partly outside the 800 x 600 window: the caret is held 10 pixels
    // from the edges, at x 10 and y 600 - 10 = 590.
    edit.Move(2, 595);
    app.widgetManager->UpdateFrame();
    EXPECT_EQ(windows.text_caret, (platform::ScreenRect{10, 590, 0, 20})) << "follows the field, kept inside";
    app.widgetManager->SetFocus(nullptr);
    EXPECT_FALSE(windows.caret_placed);
}

} // namespace
