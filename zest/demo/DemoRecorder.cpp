/*
 * Writes live window messages and values from outside into the demo stream as commands tagged with
 * their update. Message translates input and sends mouse messages through Pointer first; the other
 * methods add their commands directly, and DemoPlayer reads the payloads back with the same
 * widths. Besides the real pointer position it tracks the one a replay will compute, and the
 * optional echo_ sink receives mouse input with those replayed coordinates.
 */
#include "zest/demo/DemoRecorder.h"

#include "platform/window/MessageIds.h"
#include "zest/app/MessageRouter.h"
#include "zest/demo/DemoInputSink.h"

#include <cstdlib>

namespace Zest
{

using namespace platform::msg;

namespace
{

// Relative moves carry 6 signed bits per axis.
constexpr int kMaxRelativeMove = 31;

} // namespace

void DemoRecorder::Message(int32_t update, const DeferredMessage& m, bool mainWindow, bool appWindow,
                           bool mouseOutside)
{
    Buffer& out = stream_.Data();
    if (MessageRouter::IsMouseMessage(m.message))
    {
        int x = 0, y = 0;
        MessageRouter::MousePosition(m.lParam, x, y);
        // The position goes first because a button command carries none: the replay clicks
        // wherever the last move left its pointer.
        Pointer(update, x, y);
        int code = MessageRouter::PressCode(m.message);
        uint32_t bit = 0;
        // Settled before Release can fill in code: a nonzero press code means down, and Release is
        // asked only when there was no press.
        const bool down = code != 0;
        if (down || MessageRouter::Release(m.message, code, bit))
        {
            stream_.WriteHeader(update, true, demo_command::kMouseButton);
            out.WriteBits(down ? 1 : 0, 1);
            out.WriteBits(code, 3);
            if (echo_)
                echo_->DemoMouseButton(replayX_, replayY_, down, code);
        }
        if (mouseOutside)
        {
            Command(update, demo_command::kMouseEntered);
            if (echo_)
                echo_->DemoMouseEntered();
        }
        return;
    }
    switch (m.message)
    {
    // System keys share the commands of ordinary keys, so a replay cannot tell them apart.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    {
        const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        Command(update, down ? demo_command::kKeyDown : demo_command::kKeyUp);
        const int key = static_cast<int>(m.wParam & 0xFF);
        out.WriteBits(key, 8);
        if (echo_)
            down ? echo_->DemoKeyDown(key) : echo_->DemoKeyUp(key);
        break;
    }
    case WM_CHAR:
        Command(update, demo_command::kCharacter);
        // A set flag announces 16 bits; DemoPlayer::Carry chooses its width by it.
        out.WriteBits(1, 1);
        out.WriteBits(static_cast<int>(m.wParam & 0xFFFF), 16);
        if (echo_)
            echo_->DemoKeyChar(static_cast<wchar_t>(m.wParam & 0xFFFF));
        break;
    case WM_MOUSEWHEEL:
    {
        // The upper word is a signed distance: with a WHEEL_DELTA of 120, 0xFF88 is -120 and gives
        // -1, while a turn of 60 is cut to 0.
        const int clicks = static_cast<int16_t>(m.wParam >> 16) / WHEEL_DELTA;
        Command(update, demo_command::kMouseWheel);
        out.WriteBits(clicks, 8);
        // What the replay reads back: eight bits, signed.
        if (echo_)
            echo_->DemoMouseWheel(static_cast<int8_t>(clicks & 0xFF));
        break;
    }
    case WM_SIZE:
        if (mainWindow)
        {
            Command(update, demo_command::kMinimised);
            // A whole byte, to match ReadBoolean in the replay; the activation flag below takes a
            // single bit. The new window size itself is not recorded.
            out.WriteBoolean(m.wParam == SIZE_MINIMIZED);
        }
        break;
    case WM_CLOSE:
        if (appWindow)
            Command(update, demo_command::kClose);
        break;
    case WM_ACTIVATEAPP:
        if (mainWindow)
        {
            Command(update, demo_command::kActivation);
            out.WriteBits(m.wParam != 0 ? 1 : 0, 1);
        }
        break;
    default:
        break;
    }
}

void DemoRecorder::Pointer(int32_t update, int x, int y)
{
    const int dx = x - mouseX_;
    const int dy = y - mouseY_;
    Buffer& out = stream_.Data();
    // From x = 100, a move to 131 is still relative and one to 132 is absolute. A step of -32
    // would fit six signed bits but goes absolute too.
    if (std::abs(dx) > kMaxRelativeMove || std::abs(dy) > kMaxRelativeMove)
    {
        Command(update, demo_command::kPointerPlaced);
        out.WriteBits(x, 12);
        out.WriteBits(y, 12);
        // What the replay reads back: twelve bits each, unsigned.
        replayX_ = x & 0xFFF;
        replayY_ = y & 0xFFF;
        if (echo_)
            echo_->DemoMouseMove(replayX_, replayY_);
    }
    else if (dx != 0 || dy != 0)
    {
        // The true argument goes with the commands that DemoPlayer::CarryMouse reads. A message
        // that leaves the pointer in place writes no move at all.
        stream_.WriteHeader(update, true, demo_command::kMouseMoved);
        out.WriteBits(dx, 6);
        out.WriteBits(dy, 6);
        // The replayed position can differ from the real one: x = -50 was masked to 4046, and a
        // move to -45 then adds 5 and gives 4051.
        replayX_ += dx;
        replayY_ += dy;
        if (echo_)
            echo_->DemoMouseMove(replayX_, replayY_);
    }
    // Stored unmasked, so the next difference is the true distance moved.
    mouseX_ = x;
    mouseY_ = y;
}

void DemoRecorder::MousePresence(int32_t update, bool inside)
{
    Command(update, inside ? demo_command::kMouseEntered : demo_command::kMouseLeft);
    if (!echo_)
        return;
    // Leaving reports the replayed position, since the player will pass its own pointer position
    // at this command.
    if (inside)
        echo_->DemoMouseEntered();
    else
        echo_->DemoMouseLeft(replayX_, replayY_);
}

void DemoRecorder::LoadingFinished(int32_t update)
{
    Command(update, demo_command::kLoadingFinished);
}

void DemoRecorder::DisplayState(int32_t update, bool windowed, int refreshRate)
{
    // DemoPlayer::ReadDisplayState takes the first command of a recording to be this one, so at
    // start-up it has to be written before any other.
    Command(update, demo_command::kDisplayState);
    stream_.Data().WriteBoolean(windowed);
    stream_.Data().WriteByte(static_cast<uint8_t>(refreshRate));
}

void DemoRecorder::RegistryRead(int32_t update, bool ok, uint32_t type, const uint8_t* data, uint32_t length)
{
    Command(update, demo_command::kRegistryRead);
    stream_.Data().WriteBits(ok ? 1 : 0, 1);
    // A failed read ends after its flag. The replay stops reading there too, so anything more
    // would put it out of step.
    if (!ok)
        return;
    stream_.Data().WriteLong(type);
    Block(data, static_cast<int>(length));
}

void DemoRecorder::RegistryWrite(int32_t update, bool ok)
{
    Command(update, demo_command::kRegistryWrite);
    stream_.Data().WriteBits(ok ? 1 : 0, 1);
}

void DemoRecorder::FileRead(int32_t update, const Buffer* contents)
{
    Command(update, demo_command::kFileRead);
    // Null stands for a failed read. An empty buffer is a success with a length of 0, and the
    // replay tells the two apart.
    stream_.Data().WriteBits(contents ? 1 : 0, 1);
    if (contents)
        Block(contents->GetData(), contents->GetDataLength());
}

void DemoRecorder::SyncData(int32_t update, const Buffer& data)
{
    Command(update, demo_command::kSyncData);
    Block(data.GetData(), data.GetDataLength());
}

void DemoRecorder::HttpResult(int32_t update, int32_t transferId, int32_t result, const std::string& content)
{
    Command(update, demo_command::kHttpResult);
    // The id leads so that the replay can compare it and step back when the result belongs to
    // another transfer.
    stream_.Data().WriteLong(static_cast<uint32_t>(transferId));
    stream_.Data().WriteByte(static_cast<uint8_t>(result));
    stream_.Data().WriteString(content);
}

void DemoRecorder::Block(const uint8_t* bytes, int length)
{
    stream_.Data().WriteLong(static_cast<uint32_t>(length));
    // An empty block is just its length. GetData gives null for an empty buffer, so bytes may be
    // null when length is 0.
    if (length > 0)
        stream_.Data().WriteBytes(bytes, length);
}

} // namespace Zest
