#include "zest/demo/DemoStream.h"

namespace Zest
{

void DemoStream::BeginCommand(int32_t updateCount)
{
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
    if (needHeader_)
    {
        commandUpdate_ += buffer_.ReadBits(4, false);
        mouseCommand_ = buffer_.ReadBits(1, false) != 0;
        commandId_ = buffer_.ReadBits(mouseCommand_ ? 1 : 5, false);
        needHeader_ = false;
    }
    return updateCount == commandUpdate_;
}

} // namespace Zest
