/*
 * Records a demo by driving an application with scripted window messages, plays the file back in a
 * new application and compares the logs of the two. Log lines begin with the update count, so
 * equal logs mean that the same input arrived at the same updates. Run does the work: it starts
 * the application, adds a logging widget, posts the script and steps the main loop until shutdown.
 * A recording has to come first, since replays and byte checks read the file it leaves at
 * demoPath. DialogPlayer adds key presses and dialog answers while a demo plays.
 */
#include "AppTestSupport.h"
#include "platform/net/LoopbackServer.h"
#include "zest/demo/DemoFile.h"
#include "zest/dialog/DialogButton.h"
#include "zest/dialog/JumpToTimeDialog.h"
#include "zest/dialog/MarkerListDialog.h"
#include "zest/net/HTTPTransfer.h"
#include "zest/util/Buffer.h"
#include "zest/widget/EditWidget.h"
#include "zest/widget/ListWidget.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace
{

using namespace platform::msg;
using app_test::AppFixture;
using app_test::TestApp;
using platform::Message;
using Strings = std::vector<std::string>;

// An application whose widget and hooks write down what happens at which update.
class LoggingApp : public TestApp
{
public:
    LoggingApp(const std::string& lockFolder, Strings& log) : TestApp(lockFolder), log_(log)
    {
        // Software drawing: a failed 3D start on the fake display would record its registry note
        // ahead of the display state.
        want3D = false;
    }

    // The switches arrive where the process's command line would.
    void ParseProcessCommandLine() override
    {
        ParseCommandLine(commandLine);
        commandLineParsed = true;
    }
    void GotFocus() override { Note("focus got"); }
    void LostFocus() override { Note("focus lost"); }
    void LoadingFinishedHook() override { Note("loaded"); }
    // Stamps the text with the current update, as in "5 setting 42", so an event replayed one
    // update late already makes the logs differ.
    void Note(const std::string& text) { log_.push_back(std::to_string(frame.updateCount) + " " + text); }

    // Has to be set before Init, which acts on the switches.
    std::string commandLine;

private:
    // Belongs to the caller, so the notes can still be read after the application is gone.
    Strings& log_;
};

// Covers the 800 x 600 window and asks for the focus, so that mouse and key input ends up here and
// becomes log lines. Its Update also reads the outside values and runs the test's own code.
class StepWidget : public Zest::Widget
{
public:
    StepWidget(LoggingApp& app, const std::string& probeFile, const std::function<void(LoggingApp&)>& each)
        : app_(app), probeFile_(probeFile), each_(each)
    {
        mWidth = 800;
        mHeight = 600;
        mWantsFocus = true;
    }
    void Update() override
    {
        Widget::Update();
        // The values read from outside on the way: what the recording saw comes back.
        if (app_.frame.updateCount == 5)
        {
            int32_t value = 0;
            // A failed read is noted as -1, and a failed file read below as "-", so a failure
            // shows in the log instead of passing for a value.
            app_.Note("setting " + std::to_string(app_.RegistryReadInteger("Probe", &value) ? value : -1));
            Zest::Buffer contents;
            app_.Note("file " +
                      (app_.ReadBufferFromFile(probeFile_, contents) ? contents.ReadString() : "-"));
            app_.Note("clipboard " + app_.GetClipboard());
        }
        // Tests that set no everyUpdate pass an empty function, and calling that would throw.
        if (each_)
            each_(app_);
    }
    void KeyDown(int key) override { app_.Note("keydown " + std::to_string(key)); }
    void KeyUp(int key) override { app_.Note("keyup " + std::to_string(key)); }
    void KeyChar(wchar_t ch) override { app_.Note("char " + std::to_string(static_cast<int>(ch))); }
    void MouseMove(int x, int y) override
    {
        app_.Note("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseDown(int x, int y, int code) override
    {
        app_.Note("down " + std::to_string(code) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(int, int, int code) override { app_.Note("up " + std::to_string(code)); }
    void MouseWheel(int delta) override { app_.Note("wheel " + std::to_string(delta)); }

private:
    LoggingApp& app_;
    std::string probeFile_;
    // A copy taken when Run builds the widget, so everyUpdate has to be set before Run is called.
    std::function<void(LoggingApp&)> each_;
};

// A window message and the update count at which Run posts it. Run walks a script with a single
// index, so entries must be sorted by update; one placed too late in the list would be posted
// late.
struct Scripted
{
    int32_t update;
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
};

// Holds the folder, demo file and probe file that a recording and its replays share within one
// test. Each Run builds a new application on them, so what passes from one run to the next goes
// through these files.
class DemoReplayTest : public AppFixture
{
protected:
    DemoReplayTest() : folder(app_test::FreshFolder("demo")), demoPath(folder + "/replay.dmo")
    {
        probeFile = folder + "/probe.txt";
        Zest::Buffer contents;
        contents.WriteString("recorded contents");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before a run reads it. WriteString gives it the form that the widget's
        // ReadString expects.
        std::ofstream(probeFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(contents.GetData()), contents.GetDataLength());
    }

    // Runs one application over the script; returns its log. Recording posts the script's
    // messages; playing posts only the keys given, and live input must change nothing.
    // `each` runs before every loop step.
    Strings Run(bool record, const std::vector<Scripted>& script, int32_t clockStepMs = 3,
                const std::function<void(LoggingApp&, int)>& each = {})
    {
        Strings log;
        {
            // Lives in an inner scope: the application is destroyed before the log is returned, so
            // callers open the demo file only when its recorder is gone.
            LoggingApp app(folder, log);
            StepWidget widget(app, probeFile, everyUpdate);
            app.width = 800;
            app.height = 600;
            app.commandLine = (record ? "-record -demofile=" : "-play -demofile=") + demoPath;
            // The setting is 42 while recording and 99 while playing, and the clipboard below
            // differs too. A replay that read the live values instead of the recorded ones would
            // log "5 setting 99" and fail the comparison.
            app.Store().values[{"SOFTWARE\\Tavolabs07", "Probe"}] =
                platform::SettingValue{Zest::REG_DWORD, {static_cast<uint8_t>(record ? 42 : 99), 0, 0, 0}};
            // Matches the part after "SOFTWARE\\" in the entry above, which is how the widget's
            // read of "Probe" finds it.
            app.appSettings.key = "Tavolabs07";
            app.FakeWindows().clipboard = record ? "copied" : "something else";
            app.Init();
            app.widgetManager->AddWidget(&widget);
            app.running = true;
            app.StartLoadingThread();
            // Loading is over before the first loop step, so the speed of the thread cannot shift
            // the updates.
            app.WaitForLoadingThread();
            size_t next = 0;
            // The limit ends a run that never shuts down, for instance a replay that stays paused.
            for (int step = 0; step < 20000 && !app.shuttingDown; ++step)
            {
                // Posts what is due before the step runs, in script order: at update 3 the move
                // goes ahead of the button press. The test is "<=" because a loop step can pass
                // many updates at once while the demo seeks.
                while (next < script.size() && script[next].update <= app.frame.updateCount)
                {
                    const Scripted& s = script[next++];
                    app.FakeWindows().post_message(Message{app.mainWindow, s.message, s.wparam, s.lparam});
                }
                if (each)
                    each(app, step);
                // Updates come due through this clock alone. With 10 ms updates a 3 ms step gives
                // one update in three or four loop steps, and a step of 0 gives none unless a seek
                // or a single step asks for it.
                clock.advance_ms(static_cast<uint32_t>(clockStepMs));
                bool updated = false;
                app.MainLoopStep(&updated);
            }
            // Adds the update count at which the run stopped, so a replay that closes early or
            // late differs from the recording.
            app.Note("end");
            // The widget was declared after the application and is destroyed before it, so the
            // manager must not hold it any longer.
            app.widgetManager->RemoveWidget(&widget);
        }
        return log;
    }

    // Gives back the whole file, or an empty vector when it cannot be opened.
    std::vector<uint8_t> DemoBytes() const
    {
        std::ifstream in(demoPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteDemo(const std::vector<uint8_t>& bytes) const
    {
        // Truncating matters when the new bytes are fewer than the old: no tail of the earlier
        // demo may remain.
        std::ofstream(demoPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder;
    std::string demoPath;
    std::string probeFile;
    // Runs inside every update of the next runs, as the game's own code would.
    std::function<void(LoggingApp&)> everyUpdate;
};

// Mixes mouse, keys, a character outside Latin-1, a loss and return of focus, and the wheel, whose
// delta of 240 sits in the high word of wparam. The close must stay the last entry, because
// LongScript cuts that one off and puts its own at update 400.
const std::vector<Scripted> kScript = {
    {2, WM_MOUSEMOVE, 0, make_lparam(100, 100)},
    {3, WM_MOUSEMOVE, 0, make_lparam(110, 95)},
    {3, WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(110, 95)},
    {4, WM_LBUTTONUP, 0, make_lparam(400, 300)},
    {6, WM_KEYDOWN, 'Q', 0},
    {6, WM_CHAR, 0x263A, 0},
    {7, WM_KEYUP, 'Q', 0},
    {9, WM_ACTIVATEAPP, 0, 0},
    {12, WM_ACTIVATEAPP, 1, 0},
    {30, WM_MOUSEWHEEL, static_cast<uint32_t>(240) << 16, 0},
    {31, WM_RBUTTONDBLCLK, 0, make_lparam(5, 6)},
    {40, WM_CLOSE, 0, 0},
};

// The same input, closed only at update 400: four seconds of 10 ms updates.
std::vector<Scripted> LongScript()
{
    std::vector<Scripted> script(kScript.begin(), kScript.end() - 1);
    script.push_back({400, WM_CLOSE, 0, 0});
    return script;
}

// A player at the playback keys: once the demo reached update 5 it presses the key, and from
// the moment the program waits with a dialog of that type open, answers it once. Notes the
// update the demo stood at, and how far it got ten loop steps after the answer.
template <typename DialogType> struct DialogPlayer
{
    wchar_t key;
    // Runs while the dialog is open and the program waits, so it may look at the dialog and post
    // messages, which are handled after it returns.
    std::function<void(LoggingApp&, DialogType&)> answer;
    // A value of -1 means "not yet" here and in the three fields below. pressedAt, answeredAt and
    // tenStepsLater are update counts, while answeredStep is a loop step of Run.
    int32_t pressedAt = -1;
    int32_t answeredAt = -1;
    int answeredStep = -1;
    int32_t tenStepsLater = -1;
    int waitsAfterAnswer = 0;

    // Called before each loop step. The key is posted here once, but the answer comes from the
    // wait callback, since the loop step does not return while the dialog is open.
    void operator()(LoggingApp& app, int step)
    {
        if (pressedAt < 0 && app.frame.updateCount >= 5)
        {
            pressedAt = app.frame.updateCount;
            // The callback keeps a pointer to this player and a reference to the application, so
            // the player must stay where it is until the run is over.
            app.FakeWindows().on_wait = [this, &app]
            {
                // Null when no dialog is open or when it is one of another type; such waits are
                // passed over.
                auto* dialog = dynamic_cast<DialogType*>(app.widgetManager->ModalWidget());
                // A dialog that the answer did not close would wait for ever: the player gives up.
                if (dialog && answeredAt >= 0 && ++waitsAfterAnswer == 100)
                    app.FakeWindows().post_message(Message{app.mainWindow, WM_CLOSE, 0, 0});
                if (!dialog || answeredAt >= 0)
                    return;
                // Set before the answer runs, so later waits, with the dialog perhaps still open,
                // do not answer a second time.
                answeredAt = app.frame.updateCount;
                answer(app, *dialog);
            };
            app.FakeWindows().post_message(Message{app.mainWindow, WM_CHAR, static_cast<uint32_t>(key), 0});
        }
        // The answer was given inside a loop step, so its step is noted at the next call. Ten
        // steps of 3 ms are about 30 ms, or three updates of ordinary play; a count of 200 by then
        // can come only from a seek.
        if (answeredAt >= 0 && answeredStep < 0)
            answeredStep = step;
        if (answeredStep >= 0 && step == answeredStep + 10)
            tenStepsLater = app.frame.updateCount;
    }
};

TEST_F(DemoReplayTest, APlayedRecordingRunsTheSameUpdatesWithTheSameInput)
{
    const Strings recorded = Run(true, kScript);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back().substr(0, 3), "40 ") << "closed at update 40";
    const auto has = [&](const std::string& text)
    { return std::find(recorded.begin(), recorded.end(), text) != recorded.end(); };
    EXPECT_TRUE(has("5 setting 42"));
    EXPECT_TRUE(has("5 file recorded contents"));
    EXPECT_TRUE(has("5 clipboard copied"));
    EXPECT_TRUE(has("12 focus got")) << testing::PrintToString(recorded);

    // Playing posts nothing: live input is dropped, and the outside values differ.
    const std::vector<Scripted> live = {{3, WM_KEYDOWN, 'Z', 0}, {4, WM_MOUSEMOVE, 0, make_lparam(1, 1)}};
    // With the probe file deleted, "file recorded contents" can come only from the demo.
    std::remove(probeFile.c_str());
    // The clock moves 7 ms a step instead of 3, so updates fall on other loop steps than in the
    // recording; the log must not show it.
    EXPECT_EQ(Run(false, live, 7), recorded);
}

TEST_F(DemoReplayTest, RecordedTransfersPlayBackWithoutAConnection)
{
    using Zest::HTTPTransfer;
    platform::LoopbackServer first({{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, 0, 0});
    platform::LoopbackServer second({{"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!"}, 40, 0});
    ASSERT_NE(first.port(), 0);
    ASSERT_NE(second.port(), 0);
    const auto url = [](const platform::LoopbackServer& server)
    { return "http://127.0.0.1:" + std::to_string(server.port()) + "/"; };
    const std::string get = "GET / HTTP/1.1\r\nHost: test\r\n\r\n";
    // Two transfers at once, polled in turn until both end: each poll of one may meet the
    // other's recorded result, which must stay for its own transfer.
    everyUpdate = [&](LoggingApp& app)
    {
        // Lets the transfers run in a single update, where the loop below holds that update until
        // both have ended.
        if (app.frame.updateCount != 9)
            return;
        HTTPTransfer a;
        HTTPTransfer b;
        a.SendRequest(url(first), get);
        b.SendRequest(url(second), get);
        // Gives up after 500 turns of 10 ms, about five seconds, so a transfer that never ends
        // fails the comparison instead of hanging the test.
        for (int i = 0; i < 500; ++i)
        {
            // Both results are fetched before either is tested. Joined in one condition, b would
            // not be polled while a still runs, and the mix-up this test looks for could not
            // happen.
            const bool aRuns = a.GetResultCode() == HTTPTransfer::kInProgress;
            const bool bRuns = b.GetResultCode() == HTTPTransfer::kInProgress;
            if (!aRuns && !bRuns)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        app.Note("transfers " + std::to_string(a.GetResultCode()) + " " + a.GetContent() + " " +
                 std::to_string(b.GetResultCode()) + " " + b.GetContent());
    };
    // Each run counts its transfers from 0, as a new process would.
    HTTPTransfer::RestartIds();
    const Strings recorded = Run(true, kScript);
    // The first transfer ends with code 0 and its body. The 404 ends with code 3 and no content,
    // which is why the expected line ends in a space.
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "9 transfers 0 hello 3 "), recorded.end())
        << testing::PrintToString(recorded);
    EXPECT_EQ(first.connections() + second.connections(), 2);

    HTTPTransfer::RestartIds();
    EXPECT_EQ(Run(false, {}), recorded);
    EXPECT_EQ(first.connections() + second.connections(), 2) << "the replay connects nowhere";
}

TEST_F(DemoReplayTest, TheJumpDialogFastForwardsToATypedTimeBeforeTheEnd)
{
    const Strings recorded = Run(true, LongScript());
    const std::pair<std::string, std::string> jumpTime{"SOFTWARE\\Tavolabs07", "DemoJumpTime"};
    std::wstring shown;
    std::string stored;
    DialogPlayer<Zest::JumpToTimeDialog> player{
        L'J', [&](LoggingApp& app, Zest::JumpToTimeDialog& dialog)
        {
            // Copied before the messages below are handled, so it holds the text the dialog opened
            // with.
            shown = dialog.Edit().mString;
            // The last time is selected: typing replaces it.
            for (const uint32_t message : {WM_CHAR, WM_KEYDOWN})
                app.FakeWindows().post_message(
                    Message{app.mainWindow, message, message == WM_CHAR ? '1' : uint32_t{VK_RETURN}, 0});
        }};
    const Strings played =
        Run(false, {}, 3,
            [&](LoggingApp& app, int step)
            {
                // The key is pressed at update 5 at the earliest, so the stored time is in place
                // before the dialog opens and shows it.
                if (step == 0)
                    app.Store().values[jumpTime] = platform::SettingValue{Zest::REG_SZ, {'0', ':', '9'}};
                player(app, step);
                const auto value = app.Store().values.find(jumpTime);
                // The store goes away with the application, so its value is copied at each step
                // and the last copy is what the test sees.
                if (value != app.Store().values.end())
                    stored.assign(value->second.data.begin(), value->second.data.end());
            });
    EXPECT_EQ(shown, L"0:9");
    EXPECT_EQ(stored, "1") << "kept for the next time";
    EXPECT_EQ(player.answeredAt, player.pressedAt) << "the demo waits while the dialog is open";
    // Two seconds before the end of 400 updates of 10 ms: update 200, reached at once.
    EXPECT_GE(player.tenStepsLater, 200);
    // The key came early in the demo, so the 200 above was reached by the jump and not by playing.
    EXPECT_LT(player.pressedAt, 20);
    EXPECT_EQ(played, recorded) << "the jump changes when the updates run, not what they do";
}

TEST_F(DemoReplayTest, ACancelledJumpDialogLeavesTheDemoAsItWas)
{
    using Answer = std::function<void(LoggingApp&, Zest::JumpToTimeDialog&)>;
    const auto post = [](LoggingApp& app, uint32_t message, uint32_t wparam, int32_t lparam) {
        app.FakeWindows().post_message(Message{app.mainWindow, message, wparam, lparam});
    };
    const std::pair<const char*, Answer> answers[] = {
        {"Escape", [&](LoggingApp& app, Zest::JumpToTimeDialog&) { post(app, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"Cancel",
         [&](LoggingApp& app, Zest::JumpToTimeDialog& dialog)
         {
             const Zest::Widget& cancel = dialog.CancelButton();
             // Widget positions are relative to the dialog, so both offsets are added; 5 more
             // pixels land inside the button.
             const int32_t at = make_lparam(dialog.mX + cancel.mX + 5, dialog.mY + cancel.mY + 5);
             // Typing a time first makes this stricter than Escape: the changed text must be
             // neither stored nor jumped to.
             post(app, WM_CHAR, '1', 0);
             post(app, WM_MOUSEMOVE, 0, at);
             post(app, WM_LBUTTONDOWN, MK_LBUTTON, at);
             post(app, WM_LBUTTONUP, 0, at);
         }},
    };
    const Strings recorded = Run(true, LongScript());
    for (const auto& [name, answer] : answers)
    {
        DialogPlayer<Zest::JumpToTimeDialog> player{L'j', answer};
        // Starts at the failing value, as target does with -1, so the checks cannot pass unless
        // the callback has run.
        bool stored = true;
        int32_t target = -1;
        Run(false, {}, 3,
            [&](LoggingApp& app, int step)
            {
                player(app, step);
                stored = app.Store().values.count({"SOFTWARE\\Tavolabs07", "DemoJumpTime"}) != 0;
                target = app.frame.demoSeek.targetUpdate;
            });
        EXPECT_GE(player.answeredAt, 0) << name;
        EXPECT_LT(player.waitsAfterAnswer, 100) << name << " closes the dialog";
        EXPECT_FALSE(stored) << name;
        EXPECT_EQ(target, 0) << name;
        // Far below the 400 updates of the demo: play goes on at its normal pace.
        EXPECT_LT(player.tenStepsLater, 50) << name;
    }
}

TEST_F(DemoReplayTest, TheMarkerListJumpsToADoubleClickedMarkerAhead)
{
    const Strings recorded = Run(true, LongScript());
    Zest::DemoFile file;
    std::string error;
    // The recording holds no markers, so it is read, given three and written back to the same
    // path. The empty version matches the one the test application records.
    ASSERT_TRUE(file.Read(demoPath, "", &error)) << error;
    file.markers = {{"early", 3}, {"middle", 150}, {"late", 300}};
    ASSERT_TRUE(file.Write(demoPath, &error)) << error;

    std::vector<std::wstring> rows;
    DialogPlayer<Zest::MarkerListDialog> player{
        L'l', [&](LoggingApp& app, Zest::MarkerListDialog& dialog)
        {
            Zest::ListWidget& list = dialog.List();
            rows = list.mLines;
            // The second row, as the manager places it.
            const int x = dialog.mX + list.mX + 20;
            // One whole row and half of the next lead to the middle of the second row, which is
            // "late".
            const int y = dialog.mY + list.mY + 4 + list.RowHeight() + list.RowHeight() / 2;
            for (const uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})
                app.FakeWindows().post_message(Message{app.mainWindow, message, 0, make_lparam(x, y)});
        }};
    // Passed by reference: std::function would otherwise copy the player, and the updates it notes
    // would be lost with the copy.
    const Strings played = Run(false, {}, 3, std::ref(player));
    // At update 5 or so, "early" lies behind; the times count back from update 400.
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"middle (00:00:02)", L"late (00:00:01)"}));
    EXPECT_EQ(player.answeredAt, player.pressedAt);
    EXPECT_GE(player.tenStepsLater, 300);
    EXPECT_EQ(played, recorded);
}

TEST_F(DemoReplayTest, TheMarkerListsCloseBoxLeavesTheDemoAsItWas)
{
    Run(true, LongScript());
    int32_t target = -1;
    DialogPlayer<Zest::MarkerListDialog> player{
        L'L', [&](LoggingApp& app, Zest::MarkerListDialog& dialog)
        {
            const Zest::Widget& close = dialog.CloseBox();
            const int32_t at = make_lparam(dialog.mX + close.mX + 5, dialog.mY + close.mY + 5);
            for (const uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
                app.FakeWindows().post_message(Message{app.mainWindow, message, 0, at});
        }};
    Run(false, {}, 3,
        [&](LoggingApp& app, int step)
        {
            player(app, step);
            target = app.frame.demoSeek.targetUpdate;
        });
    EXPECT_GE(player.answeredAt, 0);
    EXPECT_LT(player.waitsAfterAnswer, 100) << "the close box closes the dialog";
    // No seek was started, as the target would otherwise hold the update of a marker.
    EXPECT_EQ(target, 0);
}

TEST_F(DemoReplayTest, ARecordingStartsWithTheDisplayStateAndAnEmptyMarkerBlock)
{
    Run(true, {{3, WM_CLOSE, 0, 0}});
    const std::vector<uint8_t> bytes = DemoBytes();
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(bytes[4], 2) << "version";
    // Empty product version here, then the 4-byte marker block holding a count of 0.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 22),
              (std::vector<uint8_t>{0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));
    // Total updates 3; then the first header: delta 0, not a mouse command, id 23.
    EXPECT_EQ(bytes[22], 3);
    EXPECT_EQ(bytes[26] & 0x0F, 0);
    EXPECT_EQ((bytes[26] >> 4) & 1, 0);
    // Fields are packed from the lowest bit up, so the id crosses a byte: its low three bits are
    // the top of byte 26, its high two the bottom of byte 27. For 23, binary 10111, that is 7 | (2
    // << 3).
    EXPECT_EQ(((bytes[26] >> 5) | (bytes[27] << 3)) & 0x1F, 23);
}

// A display start that fails is not recorded: a refused full screen leaves only the start's own
// state and the windowed one it falls back to, and the demo plays back to its close.
TEST_F(DemoReplayTest, AFailedDisplayStartIsLeftOutOfTheDemoAndItPlaysBack)
{
    int32_t refreshRate = -1;
    const Strings recorded =
        Run(true, {{3, WM_CLOSE, 0, 0}}, 3,
            [&](LoggingApp& app, int step)
            {
                if (step != 0)
                    return;
                // Makes the switch to full screen on the next line fail, so the application has to
                // fall back to a window.
                device.fail("SetCooperativeLevel", platform::ddraw::DDERR_NOEXCLUSIVEMODE);
                app.SwitchDisplayModeWindowed(false);
                EXPECT_TRUE(app.forcedWindowed);
                // Taken after the fallback, to compare with the rate stored in both display
                // states.
                refreshRate = app.frame.refreshRate;
            });
    const std::vector<uint8_t> bytes = DemoBytes();
    ASSERT_GT(bytes.size(), 26u);
    Zest::Buffer stream;
    // The commands start at byte 26, after the marker block, which ends at 22, and the four bytes
    // of the update total.
    stream.WriteBytes(bytes.data() + 26, static_cast<int>(bytes.size() - 26));
    stream.RewindRead();
    // Expects two display states, the one from the start and the one from the fallback. The reads
    // must follow the order of the stored fields, since each begins at the bit where the last one
    // stopped.
    for (int command = 0; command < 2; ++command)
    {
        EXPECT_EQ(stream.ReadBits(4, false), 0) << "all at update 0";
        EXPECT_EQ(stream.ReadBits(1, false), 0);
        ASSERT_EQ(stream.ReadBits(5, false), 23);
        EXPECT_TRUE(stream.ReadBoolean()) << "no state of the refused full screen";
        EXPECT_EQ(stream.ReadByte(), refreshRate);
    }
    EXPECT_FALSE(stream.ReadBits(4, false) == 0 && stream.ReadBits(1, false) == 0 &&
                 stream.ReadBits(5, false) == 23)
        << "a third display state";
    ASSERT_EQ(recorded.back(), "3 end");
    const Strings played = Run(false, {});
    EXPECT_EQ(played.back(), "3 end") << "the replay keeps in step up to the recorded close";
}

TEST_F(DemoReplayTest, AVersionOneFilePlays)
{
    const Strings recorded = Run(true, kScript);
    std::vector<uint8_t> bytes = DemoBytes();
    // Version 1 has no marker block: drop its length and its 4 bytes.
    bytes[4] = 1;
    // Bytes 14 to 21 are the block's four length bytes and its four bytes of content. The update
    // total and the commands move down by eight, and the version text at 12 stays.
    bytes.erase(bytes.begin() + 14, bytes.begin() + 22);
    WriteDemo(bytes);
    EXPECT_EQ(Run(false, {}), recorded);
}

TEST_F(DemoReplayTest, FastForwardToTheEndReplaysEverythingWithoutTimePassing)
{
    const Strings recorded = Run(true, kScript);
    // '0' seeks to the end; the clock stands still, so only the seek runs updates.
    EXPECT_EQ(Run(false, {{0, WM_CHAR, '0', 0}}, 0), recorded);
}

TEST_F(DemoReplayTest, OneStepWhilePausedRunsOneUpdateWithoutMuting)
{
    Run(true, kScript);
    int32_t before = -1;
    int32_t after = -1;
    int32_t mutes = -1;
    // The clock stands still, so no update comes due by itself and the one between before and
    // after must come from the 'n' key.
    Run(false, {}, 0,
        [&](LoggingApp& app, int step)
        {
            const auto key = [&](wchar_t ch) {
                app.FakeWindows().post_message(
                    Message{app.mainWindow, WM_CHAR, static_cast<uint32_t>(ch), 0});
            };
            if (step == 5)
                key(L'p');
            // Five steps after the pause key, which leaves the loop time to handle it before the
            // count is taken.
            if (step == 10)
            {
                before = app.frame.updateCount;
                mutes = app.muteCount;
                key(L'n');
            }
            if (step == 30)
            {
                after = app.frame.updateCount;
                EXPECT_TRUE(app.frame.demoPaused);
                EXPECT_EQ(app.muteCount, mutes) << "a single step does not mute";
                // A paused demo never reaches its recorded close, so the run is ended by hand.
                app.Shutdown();
            }
        });
    EXPECT_EQ(after, before + 1);
}

TEST_F(DemoReplayTest, ADemoThatCannotBePlayedEndsWithItsError)
{
    // EXPECT_EXIT runs this in a child process, so the exit with code 1 does not end the test
    // program. The application is built inside for the same reason.
    const auto play = [&]
    {
        Strings log;
        LoggingApp app(folder, log);
        app.commandLine = "-play -demofile=" + demoPath;
        app.Init();
    };
    // Nothing has been recorded in this test's fresh folder, so the demo file does not exist.
    EXPECT_EXIT(play(), testing::ExitedWithCode(1), "");
    // The file now exists but stops after eight bytes, with version 2 at byte 4 and nothing of
    // what follows in a recording.
    WriteDemo({0x78, 0xEF, 0xBE, 0x43, 2, 0, 0, 0});
    EXPECT_EXIT(play(), testing::ExitedWithCode(1), "");
}

TEST_F(DemoReplayTest, AFailedDemoWriteIsReported)
{
    {
        Strings log;
        LoggingApp app(folder, log);
        // The "missing" folder is never created, so the demo file cannot be opened for writing.
        app.commandLine = "-record -demofile=" + folder + "/missing/replay.dmo";
        app.Init();
    }
    // Checked after the application is destroyed, so a report made as late as its destructor
    // counts too; the fake message box belongs to the fixture and outlives it.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_NE(boxes.shown.back().text.find("missing/replay.dmo"), std::string::npos);
}

} // namespace
