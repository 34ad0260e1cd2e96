/*
 * Records window messages and outside results into a bit stream and plays them back, checking that
 * each comes out at its update and in its order. The recorder turns a message into a command, the
 * player reads the commands that are due, and a LogSink writes down what it is told as text to
 * compare. Registry, file and HTTP results take another way: the caller asks the player for them,
 * in the order they were recorded. The stream has no marks to find one's place by, so a command
 * read with the wrong number of bits would spoil all that follow.
 */
#include "platform/window/MessageIds.h"
#include "zest/app/MessageRouter.h"
#include "zest/demo/DemoInputMessages.h"
#include "zest/demo/DemoInputSink.h"
#include "zest/demo/DemoPlayer.h"
#include "zest/demo/DemoRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace platform::msg;
using Strings = std::vector<std::string>;

// Writes down every replayed command with the update it came at.
class LogSink : public Zest::DemoInputSink
{
public:
    // The player asks this so that it can stop carrying out commands. The shutdown test sets it
    // before playing.
    bool DemoStopped() const override { return stopped; }
    void DemoMouseMove(int x, int y) override { Add("move " + Pos(x, y)); }
    void DemoMouseButton(int x, int y, bool down, int code) override
    {
        Add((down ? "down " : "up ") + std::to_string(code) + " " + Pos(x, y));
    }
    void DemoMouseWheel(int clicks) override { Add("wheel " + std::to_string(clicks)); }
    void DemoMouseEntered() override { Add("entered"); }
    void DemoMouseLeft(int x, int y) override { Add("left " + Pos(x, y)); }
    void DemoKeyDown(int key) override { Add("keydown " + std::to_string(key)); }
    void DemoKeyUp(int key) override { Add("keyup " + std::to_string(key)); }
    void DemoKeyChar(wchar_t ch) override { Add("char " + std::to_string(static_cast<int>(ch))); }
    void DemoActivation(bool active) override { Add(active ? "active" : "inactive"); }
    void DemoMinimised(bool minimised) override { Add(minimised ? "minimised" : "restored"); }
    void DemoClose() override { Add("close"); }
    void DemoDisplayState(bool windowed, int rate) override
    {
        Add("display " + std::to_string(windowed) + " " + std::to_string(rate));
    }

    // The commands carry no time when they reach the sink, so whoever drives it must set this
    // first for the log lines to be right.
    int32_t update = 0;
    bool stopped = false;
    Strings log;

private:
    static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void Add(const std::string& text) { log.push_back(std::to_string(update) + ": " + text); }
};

Zest::DeferredMessage Msg(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0)
{
    return Zest::DeferredMessage{1, message, wParam, lParam};
}

// Plays a stream from its bytes, as a file hands it over, for `updates` updates.
Strings Play(const Zest::Buffer& recorded, int32_t updates, LogSink& sink)
{
    Zest::DemoStream stream;
    stream.Data().SetData(recorded.GetData(), recorded.GetDataLength());
    Zest::DemoPlayer player(stream);
    // Runs from 0 up to and including the given number. The commands due at an update are carried
    // out before the player is asked whether that update may run.
    for (sink.update = 0; sink.update <= updates; ++sink.update)
    {
        player.ProcessDue(sink.update, sink);
        if (!player.MayUpdate(sink.update))
            break;
    }
    return sink.log;
}

TEST(DemoRecordAndPlay, InputComesBackAtItsUpdates)
{
    Zest::DemoStream stream;
    Zest::DemoRecorder rec(stream);
    rec.DisplayState(0, true, 60);
    // The last argument says that the mouse was outside until now, so this move is followed by an
    // "entered" command.
    rec.Message(0, Msg(WM_MOUSEMOVE, 0, make_lparam(31, 0)), true, true, true);
    // A relative move has six signed bits each way, -32 to 31. From 31 to 63 is 32, one too many,
    // so the absolute form is used. The next move goes back by exactly 32 and still fits.
    rec.Message(2, Msg(WM_MOUSEMOVE, 0, make_lparam(63, 0)), true, true, false);
    rec.Message(2, Msg(WM_MOUSEMOVE, 0, make_lparam(31, 1)), true, true, false);
    rec.Message(3, Msg(WM_RBUTTONDBLCLK, 0, make_lparam(31, 1)), true, true, false);
    // The button comes up at a new place, so a move is written ahead of it. The double click
    // before it was where the mouse already stood and needed none.
    rec.Message(3, Msg(WM_LBUTTONUP, 0, make_lparam(40, 10)), true, true, false);
    // -1 keeps its low 12 bits as 4095, and 5000 becomes 5000 - 4096 = 904.
    rec.Message(20, Msg(WM_MOUSEMOVE, 0, make_lparam(-1, 5000)), true, true, false);
    // Only the low eight bits of the key are kept, so 0x141 comes back as 0x41, which is 65.
    rec.Message(21, Msg(WM_KEYDOWN, 0x141), true, true, false);
    rec.Message(21, Msg(WM_SYSKEYUP, 'B'), true, true, false);
    rec.Message(22, Msg(WM_CHAR, 0x263A), true, true, false);
    // The turn sits in the upper half of wParam, 120 to a click, so -240 comes back as -2.
    rec.Message(22, Msg(WM_MOUSEWHEEL, static_cast<uint32_t>(-240) << 16), true, true, false);
    rec.Message(23, Msg(WM_SIZE, SIZE_MINIMIZED), true, true, false);
    // This repeat, with the first two flags false, leaves nothing in the log.
    rec.Message(23, Msg(WM_SIZE, SIZE_MINIMIZED), false, false, false);
    rec.Message(24, Msg(WM_ACTIVATEAPP, 0), true, true, false);
    // Leaving has no position of its own, so the replay reports the last known one, already cut to
    // 12 bits.
    rec.MousePresence(24, false);
    // A timer message is not input and leaves no command.
    rec.Message(25, Msg(WM_TIMER), true, true, false);
    // 16 updates after the last command is more than one delta can hold, so a filler lies in
    // between and must not show up in the log.
    rec.Message(40, Msg(WM_CLOSE), false, true, false);

    LogSink sink;
    const Strings expected = {
        "0: display 1 60",
        "0: move 31,0",
        "0: entered",
        "2: move 63,0",
        "2: move 31,1",
        "3: down -2 31,1",
        "3: move 40,10",
        "3: up 1 40,10",
        // Outside 0 to 4095 the absolute position keeps its low 12 bits.
        "20: move 4095,904",
        "21: keydown 65",
        "21: keyup 66",
        "22: char 9786",
        "22: wheel -2",
        "23: minimised",
        "24: inactive",
        "24: left 4095,904",
        "40: close",
    };
    EXPECT_EQ(Play(stream.Data(), 100, sink), expected);
}

TEST(DemoRecordAndPlay, LayoutOfHeadersAndRelativeMoves)
{
    Zest::DemoStream stream;
    Zest::DemoRecorder rec(stream);
    rec.Message(0, Msg(WM_MOUSEMOVE, 0, make_lparam(3, 0)), true, true, false);
    rec.Message(0, Msg(WM_MOUSEMOVE, 0, make_lparam(35, 0)), true, true, false);
    Zest::Buffer& data = stream.Data();
    data.RewindRead();
    // Delta 0, mouse, id 0, dx 3, dy 0.
    EXPECT_EQ(data.ReadBits(4, false), 0);
    // A mouse command needs one bit for its id and the others five. The small move thus takes 4 +
    // 1 + 1 + 12 = 18 bits and the absolute one 4 + 1 + 5 + 24 = 34.
    EXPECT_EQ(data.ReadBits(1, false), 1);
    EXPECT_EQ(data.ReadBits(1, false), 0);
    EXPECT_EQ(data.ReadBits(6, true), 3);
    EXPECT_EQ(data.ReadBits(6, true), 0);
    // 32 across: the absolute command, x 35 and y 0 in 12 bits each.
    EXPECT_EQ(data.ReadBits(4, false), 0);
    EXPECT_EQ(data.ReadBits(1, false), 0);
    EXPECT_EQ(data.ReadBits(5, false), 0);
    EXPECT_EQ(data.ReadBits(12, false), 35);
    EXPECT_EQ(data.ReadBits(12, false), 0);
    // All 52 bits have been read, and the unused rest of the last byte does not count as data.
    EXPECT_TRUE(data.AtEnd());
}

TEST(DemoRecordAndPlay, NarrowCharactersAndTheLastBytesPadding)
{
    // Written by hand: a character with the wide bit clear carries 8 bits.
    Zest::Buffer data;
    // In order: delta 1, not a mouse command, id 5, the wide bit clear, then the character in
    // eight bits.
    data.WriteBits(1, 4);
    data.WriteBits(0, 1);
    data.WriteBits(5, 5);
    data.WriteBits(0, 1);
    data.WriteBits(0xE9, 8);
    // 19 bits: the file rounds up to 24, and the 5 zero bits must not replay as a command.
    LogSink sink;
    // The five spare bits look like delta 0 and "not a mouse command", but no id can follow them,
    // so the replay must stop there.
    EXPECT_EQ(Play(data, 10, sink), (Strings{"1: char 233"}));
}

TEST(DemoRecordAndPlay, ValuesFromOutsideKeepTheStreamInStep)
{
    Zest::DemoStream stream;
    Zest::DemoRecorder rec(stream);
    const uint8_t value[] = {1, 2, 3, 4, 5, 6};
    // The value has six bytes on purpose, more than the four-byte buffer it is first read into.
    rec.RegistryRead(1, true, 3, value, 6);
    rec.RegistryRead(1, false, 0, nullptr, 0);
    rec.RegistryWrite(1, true);
    Zest::Buffer file;
    file.WriteString("contents");
    rec.FileRead(2, &file);
    // A missing buffer records that the file could not be read, and the replay then reports the
    // same.
    rec.FileRead(2, nullptr);
    rec.SyncData(2, file);
    rec.Message(2, Msg(WM_KEYDOWN, 'K'), true, true, false);

    Zest::DemoStream played;
    played.Data().SetData(stream.Data().GetData(), stream.Data().GetDataLength());
    Zest::DemoPlayer player(played);
    LogSink sink;
    player.ProcessDue(0, sink);
    ASSERT_TRUE(player.MayUpdate(0));
    uint8_t small[4] = {};
    uint32_t type = 0, length = sizeof small;
    // The player must still pass over all six bytes. If it left some, the next registry read would
    // start in the middle of this value.
    EXPECT_FALSE(player.RegistryRead(1, &type, small, &length)) << "longer than the caller's buffer";
    uint8_t big[16] = {};
    // The length goes in as the size of the buffer and is passed by pointer, so it is set anew
    // before each read.
    length = sizeof big;
    EXPECT_FALSE(player.RegistryRead(1, &type, big, &length)) << "recorded as failed";
    EXPECT_TRUE(player.RegistryWrite(1));
    Zest::Buffer contents;
    ASSERT_TRUE(player.FileRead(2, contents));
    EXPECT_EQ(contents.ReadString(), "contents");
    EXPECT_FALSE(player.FileRead(2, contents));
    Zest::Buffer synced;
    synced.WriteString("live text that the replay replaces");
    // The buffer's own text is thrown away and the recorded one put in its place, so the game goes
    // on with the data of the recording.
    player.SyncData(2, synced);
    EXPECT_EQ(synced.ReadString(), "contents");
    sink.update = 2;
    player.ProcessDue(2, sink);
    // The key comes last in the stream, so it is only right if each read before it, failed ones
    // included, took exactly its own bits.
    EXPECT_EQ(sink.log, (Strings{"2: keydown 75"}));
}

TEST(DemoRecordAndPlay, AnHttpResultIsTakenOnlyByItsOwnTransfer)
{
    Zest::DemoStream stream;
    Zest::DemoRecorder rec(stream);
    rec.HttpResult(3, 7, 0, "ok");
    Zest::Buffer& data = stream.Data();
    data.RewindRead();
    // Delta 3, not a mouse command, id 17; the transfer id, the result byte, the content.
    EXPECT_EQ(data.ReadBits(4, false), 3);
    EXPECT_EQ(data.ReadBits(1, false), 0);
    EXPECT_EQ(data.ReadBits(5, false), 17);
    EXPECT_EQ(data.ReadLong(), 7u);
    EXPECT_EQ(data.ReadByte(), 0);
    EXPECT_EQ(data.ReadString(), "ok");
    EXPECT_TRUE(data.AtEnd());

    Zest::DemoStream played;
    played.Data().SetData(data.GetData(), data.GetDataLength());
    Zest::DemoPlayer player(played);
    // Starts at -1 so that the recorded result 0 can be told from one that was never written.
    int32_t result = -1;
    std::string content;
    EXPECT_FALSE(player.HttpResult(2, 7, &result, &content)) << "not due yet";
    // The wrong transfer id must not use up the command. It stays pending, and the next call finds
    // it.
    EXPECT_FALSE(player.HttpResult(3, 8, &result, &content)) << "another transfer's";
    EXPECT_TRUE(player.HttpResult(3, 7, &result, &content)) << "left pending for its own";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(content, "ok");
    EXPECT_FALSE(player.HttpResult(3, 7, &result, &content)) << "taken once";
}

TEST(DemoRecordAndPlay, LengthsBeyondTheStreamFailWithoutReadingOn)
{
    // A file read claiming four billion bytes with two behind it.
    Zest::Buffer data;
    data.WriteBits(0, 4);
    data.WriteBits(0, 1);
    data.WriteBits(15, 5);
    // This bit says the file was read, so a length and its bytes are expected behind it.
    data.WriteBits(1, 1);
    data.WriteLong(0xFFFFFFFF);
    data.WriteByte(1);
    data.WriteByte(2);
    Zest::DemoStream stream;
    stream.Data().SetData(data.GetData(), data.GetDataLength());
    Zest::DemoPlayer player(stream);
    Zest::Buffer contents;
    // One byte put in beforehand shows whether the failed read touched the caller's buffer.
    contents.WriteByte(9);
    EXPECT_FALSE(player.FileRead(0, contents));
    EXPECT_EQ(contents.GetDataLength(), 1) << "the caller's buffer is left as it was";
    uint32_t type = 0, length = 4;
    uint8_t bytes[4] = {};
    // The two bytes left over must not be taken for the header of another command once the read
    // has failed.
    EXPECT_FALSE(player.RegistryRead(0, &type, bytes, &length)) << "the stream has ended";
}

TEST(DemoRecordAndPlay, NothingIsCarriedOutAfterShutdown)
{
    Zest::DemoStream stream;
    Zest::DemoRecorder rec(stream);
    rec.Message(0, Msg(WM_KEYDOWN, 'A'), true, true, false);
    rec.Message(0, Msg(WM_KEYDOWN, 'B'), true, true, false);
    Zest::DemoPlayer player(stream);
    // The player shares the recorder's stream here and has no copy, so reading is set back to the
    // start by hand.
    stream.Data().RewindRead();
    LogSink sink;
    sink.stopped = true;
    // Both keys are due at update 0, so the empty log comes from the stop and not from their time.
    player.ProcessDue(0, sink);
    EXPECT_TRUE(sink.log.empty());
}

} // namespace

namespace
{

// The recorder's echo hands on the input exactly as the replay of its stream does, positions
// cut to what the stream keeps included; what has no input in it (display, loading) is not echoed.
TEST(DemoRecordAndPlay, TheEchoOfARecordingIsItsReplay)
{
    Zest::DemoStream stream;
    Zest::DemoRecorder rec(stream);
    LogSink echo;
    // Set before anything is recorded, as the comparison needs the echo of every input.
    rec.SetEcho(&echo);
    rec.DisplayState(0, true, 60);
    const struct
    {
        int32_t update;
        Zest::DeferredMessage message;
        bool mouseOutside;
    } script[] = {
        {0, Msg(WM_MOUSEMOVE, 0, make_lparam(31, 0)), true},
        {1, Msg(WM_MOUSEMOVE, 0, make_lparam(-3, 4)), false},
        {1, Msg(WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(-3, 4)), false},
        {2, Msg(WM_MOUSEMOVE, 0, make_lparam(-40, 4)), false},
        {2, Msg(WM_MOUSEMOVE, 0, make_lparam(-30, 10)), false},
        {2, Msg(WM_LBUTTONUP, 0, make_lparam(-30, 10)), false},
        {3, Msg(WM_RBUTTONDBLCLK, 0, make_lparam(100, 5000)), false},
        {4, Msg(WM_KEYDOWN, 0x1A5, 0x40000001), false},
        {4, Msg(WM_SYSKEYUP, VK_MENU, 0), false},
        {5, Msg(WM_CHAR, 0xE9, 1), false},
        {5, Msg(WM_MOUSEWHEEL, static_cast<uint32_t>(-2 * WHEEL_DELTA) << 16, 0), false},
        {6, Msg(WM_MOUSEWHEEL, static_cast<uint32_t>(200 * WHEEL_DELTA) << 16, 0), false},
    };
    for (const auto& s : script)
    {
        // The echo is called while the message is being recorded, so its update must be set before
        // the call.
        echo.update = s.update;
        rec.Message(s.update, s.message, true, true, s.mouseOutside);
    }
    echo.update = 7;
    rec.MousePresence(7, false);
    rec.LoadingFinished(8);

    LogSink played;
    Strings replayed = Play(stream.Data(), 10, played);
    // The display state is the replay's own.
    ASSERT_FALSE(replayed.empty());
    // The replay's first entry is the display state, which the recorder does not echo. The check
    // above keeps this from erasing in an empty list.
    replayed.erase(replayed.begin());
    EXPECT_EQ(echo.log, replayed);
    // The script has 12 messages. "Entered" after the first move, the move ahead of the double
    // click and the final "left" make it 15, so two equally short logs would not pass.
    EXPECT_EQ(echo.log.size(), 15u);
}

TEST(DemoInputMessages, InputBecomesTheWindowMessagesItStandsFor)
{
    struct Sent
    {
        uint32_t message;
        uint32_t wParam;
        int32_t lParam;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    // The callback takes the place of the window and keeps each message in the order it was sent.
    Zest::DemoInputMessages messages(
        [&sent](uint32_t m, uint32_t w, int32_t l) {
            sent.push_back({m, w, l});
        });
    messages.DemoMouseMove(10, 20);
    messages.DemoMouseButton(10, 20, true, 1);
    messages.DemoMouseButton(10, 20, false, 1);
    // The size of the code tells the click: 1 is a left press, 2 a left double click, 3 the middle
    // button. Negative codes are the same for the right button.
    messages.DemoMouseButton(11, 21, true, 2);
    messages.DemoMouseButton(11, 21, true, -1);
    messages.DemoMouseButton(11, 21, false, -1);
    messages.DemoMouseButton(11, 21, true, -2);
    messages.DemoMouseButton(11, 21, true, 3);
    messages.DemoMouseButton(11, 21, false, 3);
    messages.DemoMouseButton(11, 21, false, 2); // no such message
    // Two clicks back are -240, or 0xFF10 in the upper half of wParam. The command has no
    // position, so the message takes the last one, (11, 21).
    messages.DemoMouseWheel(-2);
    messages.DemoKeyDown(VK_RETURN);
    messages.DemoKeyUp(VK_RETURN);
    messages.DemoKeyChar(L'\u00e9');
    // Entering, activation and closing send no message, and neither does the release with code 2,
    // so 17 calls give 13 messages.
    messages.DemoMouseEntered();
    messages.DemoActivation(true);
    messages.DemoClose();
    const int32_t at1 = make_lparam(10, 20);
    const int32_t at2 = make_lparam(11, 21);
    const std::vector<Sent> expected = {
        {WM_MOUSEMOVE, 0, at1},     {WM_LBUTTONDOWN, 0, at1},
        {WM_LBUTTONUP, 0, at1},     {WM_LBUTTONDBLCLK, 0, at2},
        {WM_RBUTTONDOWN, 0, at2},   {WM_RBUTTONUP, 0, at2},
        {WM_RBUTTONDBLCLK, 0, at2}, {WM_MBUTTONDOWN, 0, at2},
        {WM_MBUTTONUP, 0, at2},     {WM_MOUSEWHEEL, 0xFF100000u, at2},
        {WM_KEYDOWN, VK_RETURN, 0}, {WM_KEYUP, VK_RETURN, 0},
        {WM_CHAR, 0xE9, 0},
    };
    EXPECT_TRUE(sent == expected) << sent.size();
}

} // namespace
