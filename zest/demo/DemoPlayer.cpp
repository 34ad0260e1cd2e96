/*
 * Replays a recorded stream: ProcessDue carries out the commands due at an update through the
 * sink, while other methods return recorded registry, file, sync and HTTP values to whoever asks.
 * They share one read position, so each payload must be read with the widths DemoRecorder wrote,
 * and values must be asked for in recorded order. The pointer position is kept between commands
 * because relative moves and buttons build on it.
 */
#include "zest/demo/DemoPlayer.h"

#include "zest/demo/DemoInputSink.h"

#include <algorithm>
#include <vector>

namespace Zest
{

void DemoPlayer::ProcessDue(int32_t update, DemoInputSink& sink)
{
    // The end of the stream shows as a header that cannot be read whole; a pending header
    // whose command carries nothing may sit right at the end.
    while (!sink.DemoStopped() && update == stream_.CommandUpdate() && !stream_.Ended())
    {
        // When no header is delivered the loop conditions are tested again, as the pending update
        // or the end of the stream may have changed.
        if (!stream_.ReadCommandHeader(update))
            continue;
        stream_.CommandDone();
        if (stream_.PendingIsMouse())
            CarryMouse(sink);
        else
            Carry(sink);
    }
}

void DemoPlayer::CarryMouse(DemoInputSink& sink)
{
    Buffer& in = stream_.Data();
    if (stream_.PendingId() == demo_command::kMouseMoved)
    {
        // Six signed bits add -32 to 31 to the last position: 5 and -3 take (100, 50) to (105,
        // 47).
        mouseX_ += in.ReadBits(6, true);
        mouseY_ += in.ReadBits(6, true);
        sink.DemoMouseMove(mouseX_, mouseY_);
        return;
    }
    const bool down = in.ReadBits(1, false) != 0;
    // Three signed bits hold -4 to 3, enough for the click codes -2 to 3. A button carries no
    // coordinates, so the moves before it must have been carried out already.
    const int code = in.ReadBits(3, true);
    sink.DemoMouseButton(mouseX_, mouseY_, down, code);
}

void DemoPlayer::Carry(DemoInputSink& sink)
{
    Buffer& in = stream_.Data();
    switch (stream_.PendingId())
    {
    case demo_command::kPointerPlaced:
        // Absolute, 0 to 4095 on each axis, and the base for the relative moves that follow.
        mouseX_ = in.ReadBits(12, false);
        mouseY_ = in.ReadBits(12, false);
        sink.DemoMouseMove(mouseX_, mouseY_);
        break;
    case demo_command::kActivation:
        sink.DemoActivation(in.ReadBits(1, false) != 0);
        break;
    case demo_command::kMinimised:
        sink.DemoMinimised(in.ReadBoolean());
        break;
    case demo_command::kKeyDown:
        sink.DemoKeyDown(in.ReadBits(8, false));
        break;
    case demo_command::kKeyUp:
        sink.DemoKeyUp(in.ReadBits(8, false));
        break;
    case demo_command::kCharacter:
    {
        // DemoRecorder sets this flag and writes 16 bits; a clear flag stands for an 8-bit
        // character.
        const bool wide = in.ReadBits(1, false) != 0;
        sink.DemoKeyChar(static_cast<wchar_t>(in.ReadBits(wide ? 16 : 8, false)));
        break;
    }
    case demo_command::kClose:
        sink.DemoClose();
        break;
    case demo_command::kMouseEntered:
        sink.DemoMouseEntered();
        break;
    case demo_command::kMouseLeft:
        sink.DemoMouseLeft(mouseX_, mouseY_);
        break;
    case demo_command::kLoadingFinished:
        loadingDone_ = true;
        break;
    case demo_command::kMouseWheel:
        sink.DemoMouseWheel(in.ReadBits(8, true));
        break;
    case demo_command::kDisplayState:
    {
        // Read in its own statement because the order in which a call's arguments are evaluated is
        // unspecified, and the flag comes before the rate in the stream.
        const bool windowed = in.ReadBoolean();
        sink.DemoDisplayState(windowed, in.ReadByte());
        break;
    }
    default:
        // Fillers, and values whose consumer did not ask for them: the header only.
        break;
    }
}

void DemoPlayer::ReadDisplayState(bool* windowed, int* refreshRate)
{
    stream_.ReadCommandHeader(0);
    stream_.CommandDone();
    *windowed = stream_.Data().ReadBoolean();
    *refreshRate = stream_.Data().ReadByte();
}

// Takes the pending header without comparing its id, so the caller must ask for the same kind of
// value at the same point as during recording. Callers then test Ended before they rely on a
// payload.
void DemoPlayer::TakeSynchronous(int32_t update)
{
    stream_.ReadCommandHeader(update);
    stream_.CommandDone();
}

// On entry *length is the capacity of data, on success the size of the value. On failure type,
// length and data stay as they were.
bool DemoPlayer::RegistryRead(int32_t update, uint32_t* type, uint8_t* data, uint32_t* length)
{
    TakeSynchronous(update);
    Buffer& in = stream_.Data();
    if (stream_.Ended() || in.ReadBits(1, false) == 0)
        return false;
    const uint32_t recordedType = in.ReadLong();
    Buffer value;
    // Read whole even when the caller's buffer is too small, so the stream stays in step.
    if (!ReadBlock(value) || static_cast<uint32_t>(value.GetDataLength()) > *length)
        return false;
    *type = recordedType;
    *length = static_cast<uint32_t>(value.GetDataLength());
    if (value.GetData())
        std::copy(value.GetData(), value.GetData() + value.GetDataLength(), data);
    return true;
}

bool DemoPlayer::RegistryWrite(int32_t update)
{
    TakeSynchronous(update);
    return !stream_.Ended() && stream_.Data().ReadBits(1, false) != 0;
}

bool DemoPlayer::FileRead(int32_t update, Buffer& contents)
{
    TakeSynchronous(update);
    if (stream_.Ended() || stream_.Data().ReadBits(1, false) == 0)
        return false;
    // Filled aside first, so a cut block leaves the caller's contents untouched.
    Buffer recorded;
    if (!ReadBlock(recorded))
        return false;
    contents.Clear();
    if (recorded.GetData())
        contents.WriteBytes(recorded.GetData(), recorded.GetDataLength());
    return true;
}

void DemoPlayer::SyncData(int32_t update, Buffer& data)
{
    TakeSynchronous(update);
    Buffer recorded;
    // No success flag is recorded here: data is replaced in either case, and becomes empty when
    // the stream has ended or the block is cut.
    if (!stream_.Ended())
        ReadBlock(recorded);
    data.Clear();
    if (recorded.GetData())
        data.WriteBytes(recorded.GetData(), recorded.GetDataLength());
}

bool DemoPlayer::HttpResult(int32_t update, int32_t transferId, int32_t* result, std::string* content)
{
    if (!stream_.ReadCommandHeader(update) || stream_.PendingIsMouse() ||
        stream_.PendingId() != demo_command::kHttpResult)
        return false;
    Buffer& in = stream_.Data();
    // Kept so that a result for another transfer can be put back: the position returns to the id,
    // and CommandDone is held off until the id matches.
    const int32_t payload = in.ReadPosition();
    if (static_cast<int32_t>(in.ReadLong()) != transferId)
    {
        in.SetReadPosition(payload);
        return false;
    }
    *result = in.ReadByte();
    *content = in.ReadString();
    stream_.CommandDone();
    return true;
}

bool DemoPlayer::ReadBlock(Buffer& out)
{
    Buffer& in = stream_.Data();
    const uint32_t length = in.ReadLong();
    // The length comes from the file: never trust it beyond what the stream holds.
    out.Clear();
    // A length of 1000 with 10 bytes left fails on the eleventh pass, so memory use follows the
    // stream and not the stated length.
    for (uint32_t i = 0; i < length; ++i)
    {
        if (in.BitsLeft() < 8)
        {
            out.Clear();
            return false;
        }
        out.WriteByte(in.ReadByte());
    }
    return true;
}

} // namespace Zest
