/*
 * Exercises dialogs: their buttons per mode, layout, dragging, modal stacking, waiting for an
 * answer, and replacement or removal by the application. Most tests run on a started application
 * with fakes: Show hands it a dialog, input is posted as window messages, and Drain lets the
 * application work them off. Results are read from the dialog's mResult and from the button events
 * the application noted. A removed dialog is normally deleted later, in ProcessSafeDeletes, and
 * TrackedDialog sets a flag when that really happens.
 */
#include "zest/dialog/Dialog.h"

#include "platform/window/MessageIds.h"
#include "zest/app/AppTestSupport.h"
#include "zest/dialog/DialogButton.h"
#include "zest/font/BoxFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"
#include "zest/widget/ControlTestSupport.h"
#include "zest/widget/EditWidget.h"
#include "zest/widget/WidgetTestSupport.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace platform::msg;
using Strings = std::vector<std::string>;

// A clock that moves on by a millisecond each time it is read, so that the main loop's updates
// come due by themselves.
class TickingClock final : public platform::Clock
{
public:
    // Next counts microseconds, matching the frequency of 1000000 below. The first reading gives
    // 1001000, so 1001 ms.
    uint32_t milliseconds() const override { return static_cast<uint32_t>(Next() / 1000); }
    uint32_t tick_count() const override { return milliseconds(); }
    int64_t counter() const override { return Next(); }
    int64_t counter_frequency() const override { return 1000000; }

private:
    int64_t Next() const { return now_us_ += 1000; }
    // Mutable because the clock's functions are const, yet each reading has to move the time on.
    mutable int64_t now_us_ = 1000000;
};

// A dialog that notes its own end.
class TrackedDialog : public Zest::Dialog
{
public:
    TrackedDialog(int id, bool modal, int mode, bool* gone)
        : Dialog(nullptr, nullptr, id, modal, L"Title", L"Some lines", L"Footer", mode), gone_(gone)
    {
        // Set in the body, since the font member is built only after the Dialog base and couldn't
        // be passed to its constructor.
        SetHeaderFont(&font);
        SetLinesFont(&font);
        SetButtonFont(&font);
    }
    ~TrackedDialog() override
    {
        // The flag belongs to the test and has to outlive the dialog.
        if (gone_)
            *gone_ = true;
    }

    BoxFont font;

private:
    bool* gone_;
};

// Dialogs of an application started on the fakes.
class DialogTest : public app_test::StartedAppFixture
{
protected:
    DialogTest() : StartedAppFixture("dialog") {}

    // A click as the desktop sends it, at the centre of a widget.
    void PostClick(Zest::Widget& widget)
    {
        // Message coordinates travel packed into one value, x and y together.
        const int32_t at = make_lparam(widget.mX + widget.mWidth / 2, widget.mY + widget.mHeight / 2);
        Post(WM_MOUSEMOVE, 0, at);
        Post(WM_LBUTTONDOWN, MK_LBUTTON, at);
        Post(WM_LBUTTONUP, 0, at);
    }
    TrackedDialog* Show(int id, bool modal, int mode, bool* gone = nullptr)
    {
        // Handed over to the application, which deletes it after removal unless it is told to
        // leave that to the caller.
        auto* dialog = new TrackedDialog(id, modal, mode, gone);
        app.AddDialog(dialog);
        return dialog;
    }
    Zest::WidgetManager& Widgets() { return *app.widgetManager; }
    // Waits for a modal dialog of id 8 while the loop runs on a clock of its own; the action runs
    // at the third update, and the loop is closed should the wait still go on at the 1000th.
    int WaitWithAction(TrackedDialog* dialog, const std::function<void()>& atThirdUpdate)
    {
        // With a clock that stood still no update would come due, and the wait below would never
        // see its action.
        TickingClock ticking;
        platform::set_clock(&ticking);
        Strings log;
        // A small widget at the bottom of the screen whose only use is to be updated by the loop
        // and so count its passes.
        widget_test::LogWidget counter(log, "counter", 0, 580, 10, 10);
        counter.onUpdate = [&]
        {
            if (++updates == 3)
                atThirdUpdate();
            // A way out when the wait fails to end: closing the application stops the loop, so the
            // test fails instead of hanging.
            if (updates == 1000)
                Post(WM_CLOSE);
        };
        Widgets().AddWidget(&counter);
        app.frame.phase = Zest::LoopPhase::Messages;
        const int result = dialog->WaitForResult(true);
        Widgets().RemoveWidget(&counter);
        // The ticking clock is a local of this function, so the fixture's clock has to be back in
        // place before it returns.
        platform::set_clock(&clock);
        return result;
    }

    int updates = 0;
};

TEST(DialogButtons, ModesGiveTheirButtonsAndLabels)
{
    struct Case
    {
        // Modes 1 and 2 give two buttons and differ in their labels. Mode 3 gives a single button
        // that carries the footer text, which is then not drawn as a footer. Mode 0 has no
        // buttons.
        int mode;
        const wchar_t* yes;
        const wchar_t* no;
        bool footerDrawn;
    };
    const Case cases[] = {
        {1, L"YES", L"NO", true},
        {2, L"OK", L"CANCEL", true},
        {3, L"Footer", nullptr, false},
        {0, nullptr, nullptr, true},
    };
    for (const Case& c : cases)
    {
        TrackedDialog dialog(1, false, c.mode, nullptr);
        ASSERT_EQ(dialog.mYesButton != nullptr, c.yes != nullptr) << c.mode;
        ASSERT_EQ(dialog.mNoButton != nullptr, c.no != nullptr) << c.mode;
        if (c.yes)
        {
            EXPECT_EQ(dialog.mYesButton->mLabel, c.yes);
            EXPECT_EQ(dialog.mYesButton->mId, 1000);
            EXPECT_EQ(dialog.mYesButton->GetColor(0), Zest::Color(0, 0, 0))
                << "dark labels on the plain button";
        }
        if (c.no)
        {
            EXPECT_EQ(dialog.mNoButton->mLabel, c.no);
            EXPECT_EQ(dialog.mNoButton->mId, 1001);
        }
        // The dialog needs a size before it is drawn; the height is the one it asks for at a width
        // of 300.
        dialog.Resize(0, 0, 300, dialog.GetPreferredHeight(300));
        RecordingImage screen(800, 600);
        Zest::Graphics g(&screen);
        dialog.Draw(&g);
        const bool footerDrawn = std::any_of(dialog.font.draws.begin(), dialog.font.draws.end(),
                                             [](const BoxFont::Draw& d) { return d.text == L"Footer"; });
        // The dialog draws with copies of the font: look at its own.
        auto* header = static_cast<BoxFont*>(dialog.mHeaderFont.get());
        const bool headerFooter = std::any_of(header->draws.begin(), header->draws.end(),
                                              [](const BoxFont::Draw& d) { return d.text == L"Footer"; });
        // The text may have gone through the dialog's copy or the test's own font, so a draw by
        // either one counts.
        EXPECT_EQ(footerDrawn || headerFooter, c.footerDrawn) << c.mode;
    }
}

TEST(DialogLayout, LinesWrapInsideTheContentWidth)
{
    // Mode 0, so that no buttons enter into the height.
    TrackedDialog dialog(1, false, 0, nullptr);
    // 300 wide, default insets: 300 - 48 - 4 = 248 pixels, 24 characters of the box font.
    dialog.mDialogLines = std::wstring(12, L'a') + L" " + std::wstring(11, L'b');
    const int oneLine = dialog.GetPreferredHeight(300);
    // Before, 12 + 1 + 11 = 24 characters just filled the line. The 25th pushes the second word
    // onto a line of its own.
    dialog.mDialogLines += L"b";
    EXPECT_EQ(dialog.GetPreferredHeight(300) - oneLine, 14) << "one more line of the lines font";
}

TEST_F(DialogTest, AWidthlessDialogIsPlacedAndItsButtonsSitAlongItsBottom)
{
    TrackedDialog* dialog = Show(5, false, 2);
    const int h = dialog->GetPreferredHeight(400);
    // On the 800 x 600 screen the dialog takes half the width and is centred, (800 - 400) / 2 =
    // 200, with its top at a fifth of the height, 120.
    EXPECT_EQ(dialog->GetRect(), Zest::Rect(200, 120, 400, h));
    // Insets of 24 leave 400 - 48 = 352 pixels. Less a gap of 8 between the buttons that makes
    // (352 - 8) / 2 = 172 for each, so the second starts at 224 + 172 + 8 = 404.
    EXPECT_EQ(dialog->mYesButton->GetRect(), Zest::Rect(224, 120 + h - 24 - 24, 172, 24));
    EXPECT_EQ(dialog->mNoButton->GetRect(), Zest::Rect(404, 120 + h - 24 - 24, 172, 24));
    EXPECT_EQ(app.GetDialog(5), dialog);
    EXPECT_EQ(app.GetDialogCount(), 1);
    ASSERT_GE(Widgets().mWidgets.size(), 3u);
    EXPECT_EQ(Widgets().mWidgets.back(), dialog->mNoButton.get()) << "the buttons lie in front of the dialog";
}

TEST_F(DialogTest, ButtonClicksBecomeResultsAndApplicationButtonIds)
{
    TrackedDialog* dialog = Show(5, true, 1);
    PostClick(*dialog->mNoButton);
    Drain();
    // Two numberings are in use: the dialog's result is the button's own id, 1001, while the
    // application hears 3000 plus the dialog's id for this button and 2000 plus it for the other.
    EXPECT_EQ(dialog->mResult, 1001);
    EXPECT_EQ(app.buttonEvents, (Strings{"down 3005", "click 3005"}));

    app.buttonEvents.clear();
    // The first click left its result behind; reset, so that a wrongly counted second click would
    // show.
    dialog->mResult = Zest::Dialog::kNoResult;
    const Zest::Rect yes = dialog->mYesButton->GetRect();
    Post(WM_MOUSEMOVE, 0, make_lparam(yes.mX + 5, yes.mY + 5));
    Post(WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(yes.mX + 5, yes.mY + 5));
    Post(WM_MOUSEMOVE, MK_LBUTTON, make_lparam(5, 5));
    Post(WM_LBUTTONUP, 0, make_lparam(5, 5));
    Drain();
    EXPECT_EQ(app.buttonEvents, (Strings{"down 2005"})) << "released outside: no click";
    EXPECT_EQ(dialog->mResult, Zest::Dialog::kNoResult);
}

TEST_F(DialogTest, ModalDialogsStackAndShutOutWhatLiesBelow)
{
    control_test::Recorder below;
    Zest::EditWidget edit(9, &below);
    edit.Resize(10, 500, 200, 20);
    Widgets().AddWidget(&edit);
    Widgets().SetFocus(&edit);

    TrackedDialog* first = Show(1, true, 2);
    EXPECT_FALSE(edit.mHasFocus) << "a modal dialog takes the keyboard from below";
    first->Move(20, 20);
    TrackedDialog* second = Show(2, true, 2);
    // The first dialog spans 20 to 420 and the second starts at 420. They don't overlap, so clicks
    // on the first are kept out because it isn't the top modal dialog, not because something
    // covers it.
    second->Move(420, 20);

    PostClick(*first->mYesButton);
    PostClick(edit);
    // Escape and Enter answer no dialog and reach nothing below.
    for (uint32_t key : {VK_ESCAPE, VK_RETURN})
    {
        Post(WM_KEYDOWN, key);
        Post(WM_CHAR, key);
        Post(WM_KEYUP, key);
    }
    Drain();
    EXPECT_TRUE(app.buttonEvents.empty()) << "the first dialog lies below the second";
    EXPECT_EQ(first->mResult, Zest::Dialog::kNoResult);
    EXPECT_EQ(second->mResult, Zest::Dialog::kNoResult);
    EXPECT_TRUE(below.events.empty());

    PostClick(*second->mYesButton);
    Drain();
    EXPECT_EQ(app.buttonEvents, (Strings{"down 2002", "click 2002"}));
    // Taking the upper dialog away makes the first one the modal dialog again, so its buttons
    // answer from here on.
    app.RemoveDialog(second);
    PostClick(*first->mNoButton);
    Drain();
    EXPECT_EQ(first->mResult, 1001) << "on top again";
    app.RemoveDialog(first);
    EXPECT_TRUE(edit.mHasFocus) << "the focus comes back";
    Post(WM_KEYDOWN, VK_RETURN);
    Drain();
    // The text after the id is empty: the characters posted while the dialogs were up didn't reach
    // the edit box.
    EXPECT_EQ(below.events, (Strings{"enter text 9 "}));
    // The edit box is a local of this test, so the manager must not keep it past the end.
    Widgets().RemoveWidget(&edit);
}

TEST_F(DialogTest, WaitForResultRunsTheMainLoopUntilAButtonIsClicked)
{
    bool gone = false;
    TrackedDialog* dialog = Show(8, true, 2, &gone);
    // The third update posts the click, the loop delivers it, and the wait returns the button's
    // id.
    EXPECT_EQ(WaitWithAction(dialog, [&] { PostClick(*dialog->mYesButton); }), 1000);
    EXPECT_GE(updates, 3) << "the loop kept updating while it waited";
    EXPECT_EQ(app.GetDialog(8), nullptr) << "removed when done";
    // Removal only queues the dialog for deletion, so the flag is checked after the queue has been
    // worked off.
    app.ProcessSafeDeletes();
    EXPECT_TRUE(gone);
}

TEST_F(DialogTest, WaitForResultSurvivesItsDialogBeingReplacedAndDeleted)
{
    bool gone = false;
    TrackedDialog* dialog = Show(8, true, 2, &gone);
    Zest::Dialog* replacement = nullptr;
    // Showing another dialog with id 8 removes the one being waited for, and the running loop
    // deletes it. The wait must therefore not touch its own dialog afterwards, and must not remove
    // the new one when it cleans up by id.
    EXPECT_EQ(WaitWithAction(dialog, [&] { replacement = app.ShowDialog(8, false, L"Again", L"", L"", 0); }),
              0)
        << "removed unanswered";
    EXPECT_TRUE(gone) << "deleted while the wait went on";
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(app.GetDialog(8), replacement) << "the new dialog of the same id stays";
}

TEST_F(DialogTest, WaitForResultReturnsAtOnceWithoutAManager)
{
    TrackedDialog loose(3, false, 2, nullptr);
    // This dialog was never added to a widget manager, so there is no loop to run and the wait
    // gives INT_MAX instead.
    EXPECT_EQ(loose.WaitForResult(true), INT_MAX);
}

TEST_F(DialogTest, ShowDialogReplacesAndRemovalAnswersZero)
{
    bool firstGone = false;
    Show(7, false, 1, &firstGone);
    Zest::Dialog* second = app.ShowDialog(7, false, L"Second", L"", L"", 2);
    EXPECT_EQ(app.GetDialog(7), second);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_FALSE(firstGone) << "deleted only after the current loop pass";
    app.ProcessSafeDeletes();
    EXPECT_TRUE(firstGone);

    bool kept = false;
    TrackedDialog* unanswered = Show(4, true, 2, &kept);
    // The last argument keeps the dialog from being deleted, which is why it can still be read
    // below and the test deletes it itself.
    EXPECT_TRUE(app.RemoveDialogEx(4, true, false));
    EXPECT_EQ(unanswered->mResult, 0);
    EXPECT_EQ(unanswered->mWidgetManager, nullptr);
    // Removing the only modal dialog also has to end the modal state, or input to the rest would
    // stay blocked.
    EXPECT_EQ(Widgets().mModalWidget, nullptr);
    EXPECT_FALSE(app.RemoveDialogById(4));
    delete unanswered;
    EXPECT_TRUE(kept);
}

TEST_F(DialogTest, DraggingStopsEightPixelsPastTheEdgesAndADoubleClickDoesNotDrag)
{
    // Mode 0 has no buttons, so the press is sure to land on the dialog itself.
    TrackedDialog* dialog = Show(6, false, 0);
    dialog->Resize(100, 100, 200, 100);
    Widgets().MouseMove(150, 110);
    // The last argument is the click count; a count of 2 further down is the double click.
    Widgets().MouseDown(150, 110, 1);
    EXPECT_TRUE(dialog->mDragging);
    EXPECT_EQ(app.GetCursor(), 2);
    Widgets().MouseDrag(-500, -500);
    EXPECT_EQ(dialog->mX, -8);
    EXPECT_EQ(dialog->mY, -8);
    // Grabbed 50 pixels in, the point moves to 8 while the dialog stops at -8, so it stays at the
    // screen's edge: -8 + 8 = 0.
    EXPECT_EQ(dialog->mDragMouseX, 8) << "the grab point stays inside";
    EXPECT_EQ(dialog->mDragMouseY, 8);
    Widgets().MouseDrag(2000, 2000);
    EXPECT_EQ(dialog->mX, 800 - 200 + 8);
    EXPECT_EQ(dialog->mY, 600 - 100 + 8);
    // The same at the other side: the dialog stops at 608, and 608 + 191 = 799 is the last column
    // of the screen.
    EXPECT_EQ(dialog->mDragMouseX, 200 - 9);
    Widgets().MouseUp(2000, 2000, 1);
    EXPECT_FALSE(dialog->mDragging);
    EXPECT_EQ(app.GetCursor(), 0);

    dialog->Move(100, 100);
    Widgets().MouseMove(150, 110);
    Widgets().MouseDown(150, 110, 2);
    EXPECT_FALSE(dialog->mDragging) << "a double click";
    Widgets().MouseUp(150, 110, 2);
}

} // namespace
