#include "AppTestSupport.h"
#include "zest/util/Buffer.h"

#include <fstream>
#include <functional>
#include <iterator>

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
    void Note(const std::string& text) { log_.push_back(std::to_string(frame.updateCount) + " " + text); }

    std::string commandLine;

private:
    Strings& log_;
};

class StepWidget : public Zest::Widget
{
public:
    explicit StepWidget(LoggingApp& app, const std::string& probeFile) : app_(app), probeFile_(probeFile)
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
            app_.Note("setting " + std::to_string(app_.RegistryReadInteger("Probe", &value) ? value : -1));
            Zest::Buffer contents;
            app_.Note("file " +
                      (app_.ReadBufferFromFile(probeFile_, contents) ? contents.ReadString() : "-"));
            app_.Note("clipboard " + app_.GetClipboard());
        }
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
};

struct Scripted
{
    int32_t update;
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
};

class DemoReplayTest : public AppFixture
{
protected:
    DemoReplayTest() : folder(app_test::FreshFolder("demo")), demoPath(folder + "/replay.dmo")
    {
        probeFile = folder + "/probe.txt";
        Zest::Buffer contents;
        contents.WriteString("recorded contents");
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
            LoggingApp app(folder, log);
            StepWidget widget(app, probeFile);
            app.width = 800;
            app.height = 600;
            app.commandLine = (record ? "-record -demofile=" : "-play -demofile=") + demoPath;
            app.Store().values[{"SOFTWARE\\Tavolabs07", "Probe"}] =
                platform::SettingValue{Zest::REG_DWORD, {static_cast<uint8_t>(record ? 42 : 99), 0, 0, 0}};
            app.appSettings.key = "Tavolabs07";
            app.FakeWindows().clipboard = record ? "copied" : "something else";
            app.Init();
            app.widgetManager->AddWidget(&widget);
            app.running = true;
            app.StartLoadingThread();
            app.WaitForLoadingThread();
            size_t next = 0;
            for (int step = 0; step < 20000 && !app.shuttingDown; ++step)
            {
                while (next < script.size() && script[next].update <= app.frame.updateCount)
                {
                    const Scripted& s = script[next++];
                    app.FakeWindows().post_message(Message{app.mainWindow, s.message, s.wparam, s.lparam});
                }
                if (each)
                    each(app, step);
                clock.advance_ms(static_cast<uint32_t>(clockStepMs));
                bool updated = false;
                app.MainLoopStep(&updated);
            }
            app.Note("end");
            app.widgetManager->RemoveWidget(&widget);
        }
        return log;
    }

    std::vector<uint8_t> DemoBytes() const
    {
        std::ifstream in(demoPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteDemo(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(demoPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder;
    std::string demoPath;
    std::string probeFile;
};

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
    std::remove(probeFile.c_str());
    EXPECT_EQ(Run(false, live, 7), recorded);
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
    EXPECT_EQ(((bytes[26] >> 5) | (bytes[27] << 3)) & 0x1F, 23);
}

// A display start that fails is recorded too: a refused full screen, then the windowed one it
// falls back to, each as a display-state command after the start's own.
TEST_F(DemoReplayTest, AFailedDisplayStartIsRecordedAndPlaysBack)
{
    int32_t refreshRate = -1;
    const Strings recorded =
        Run(true, {{3, WM_CLOSE, 0, 0}}, 3,
            [&](LoggingApp& app, int step)
            {
                if (step != 0)
                    return;
                device.fail("SetCooperativeLevel", platform::ddraw::DDERR_NOEXCLUSIVEMODE);
                app.SwitchDisplayModeWindowed(false);
                EXPECT_TRUE(app.forcedWindowed);
                refreshRate = app.frame.refreshRate;
            });
    const std::vector<uint8_t> bytes = DemoBytes();
    ASSERT_GT(bytes.size(), 26u);
    Zest::Buffer stream;
    stream.WriteBytes(bytes.data() + 26, static_cast<int>(bytes.size() - 26));
    stream.RewindRead();
    for (const bool windowed : {true, false, true})
    {
        EXPECT_EQ(stream.ReadBits(4, false), 0) << "all at update 0";
        EXPECT_EQ(stream.ReadBits(1, false), 0);
        ASSERT_EQ(stream.ReadBits(5, false), 23);
        EXPECT_EQ(stream.ReadBoolean(), windowed);
        EXPECT_EQ(stream.ReadByte(), refreshRate);
    }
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
    Run(false, {}, 0,
        [&](LoggingApp& app, int step)
        {
            const auto key = [&](wchar_t ch) {
                app.FakeWindows().post_message(
                    Message{app.mainWindow, WM_CHAR, static_cast<uint32_t>(ch), 0});
            };
            if (step == 5)
                key(L'p');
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
                app.Shutdown();
            }
        });
    EXPECT_EQ(after, before + 1);
}

TEST_F(DemoReplayTest, ADemoThatCannotBePlayedEndsWithItsError)
{
    const auto play = [&]
    {
        Strings log;
        LoggingApp app(folder, log);
        app.commandLine = "-play -demofile=" + demoPath;
        app.Init();
    };
    EXPECT_EXIT(play(), testing::ExitedWithCode(1), "");
    WriteDemo({0x78, 0xEF, 0xBE, 0x43, 2, 0, 0, 0});
    EXPECT_EXIT(play(), testing::ExitedWithCode(1), "");
}

TEST_F(DemoReplayTest, AFailedDemoWriteIsReported)
{
    {
        Strings log;
        LoggingApp app(folder, log);
        app.commandLine = "-record -demofile=" + folder + "/missing/replay.dmo";
        app.Init();
    }
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_NE(boxes.shown.back().text.find("missing/replay.dmo"), std::string::npos);
}

} // namespace
