/*
 * Packs and unpacks the command headers of the demo's bit stream. Each header stores its update as
 * a distance from the one before, so writing and reading both keep a running commandUpdate_ and
 * must take the headers in stream order.
 */
#include "zest/demo/DemoStream.h"

namespace Zest
{

void DemoStream::Restart()
{
    buffer_.RewindRead();
    commandUpdate_ = 0;
    needHeader_ = true;
    ended_ = false;
    mouseCommand_ = false;
    commandId_ = 0;
}

void DemoStream::BeginCommand(int32_t updateCount)
{
    // Four bits hold 15 at most: a gap of 40 becomes two fillers of 15 and a last delta of 10.
    while (updateCount - commandUpdate_ > 15)
    {
        buffer_.WriteBits(15, 4);
        commandUpdate_ += 15;
        buffer_.WriteBits(0, 1);
        buffer_.WriteBits(demo_command::kFiller, 5);
    }
    buffer_.WriteBits(updateCount - commandUpdate_, 4);
    commandUpdate_ = updateCount;
}

void DemoStream::WriteHeader(int32_t updateCount, bool mouse, int id)
{
    BeginCommand(updateCount);
    buffer_.WriteBits(mouse ? 1 : 0, 1);
    buffer_.WriteBits(id, mouse ? 1 : 5);
}

bool DemoStream::ReadCommandHeader(int32_t updateCount)
{
    if (needHeader_ && !ended_)
    {
        // Delta and mouse flag, then a 1-bit or 5-bit id.
        if (buffer_.BitsLeft() < 6)
            return ended_ = true, false;
        const int delta = buffer_.ReadBits(4, false);
        const bool mouse = buffer_.ReadBits(1, false) != 0;
        if (buffer_.BitsLeft() < (mouse ? 1 : 5))
            return ended_ = true, false;
        // Added only once the whole header is known to be there, so a cut one leaves the update
        // count unchanged.
        commandUpdate_ += delta;
        mouseCommand_ = mouse;
        commandId_ = buffer_.ReadBits(mouse ? 1 : 5, false);
        needHeader_ = false;
    }
    if (needHeader_)
        return false;
    return updateCount == commandUpdate_;
}

} // namespace Zest
