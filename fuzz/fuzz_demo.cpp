// Feeds arbitrary demo files to the reader and replays an accepted stream through the player,
// each recorded value taken by the consumer its command names.
#include "zest/demo/DemoInputSink.h"
#include "zest/demo/DemoSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

class NullSink final : public Zest::DemoInputSink
{
public:
    bool DemoStopped() const override { return false; }
    void DemoMouseMove(int, int) override {}
    void DemoMouseButton(int, int, bool, int) override {}
    void DemoMouseWheel(int) override {}
    void DemoMouseEntered() override {}
    void DemoMouseLeft(int, int) override {}
    void DemoKeyDown(int) override {}
    void DemoKeyUp(int) override {}
    void DemoKeyChar(wchar_t) override {}
    void DemoActivation(bool) override {}
    void DemoMinimised(bool) override {}
    void DemoClose() override {}
    void DemoDisplayState(bool, int) override {}
};

// Asks for the value that the pending command holds, as its consumer would; false when the
// command is input or names no transfer asked for here.
bool TakeValue(Zest::DemoPlayer& player, int id, int32_t update)
{
    uint8_t value[64];
    uint32_t type = 0;
    uint32_t length = sizeof value;
    Zest::Buffer contents;
    switch (id)
    {
    case Zest::demo_command::kRegistryRead:
        player.RegistryRead(update, &type, value, &length);
        return true;
    case Zest::demo_command::kRegistryWrite:
        player.RegistryWrite(update);
        return true;
    case Zest::demo_command::kFileRead:
        player.FileRead(update, contents);
        return true;
    case Zest::demo_command::kSyncData:
        player.SyncData(update, contents);
        return true;
    case Zest::demo_command::kHttpResult:
    {
        // A result goes only to the transfer it names: a few ids, so that the recorded ones fit.
        int32_t result = 0;
        std::string content;
        for (int32_t transfer = 0; transfer < 8; ++transfer)
            if (player.HttpResult(update, transfer, &result, &content))
                return true;
        return false;
    }
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Zest::DemoFile file;
    std::string error;
    if (!file.Parse(bytes, "1.76", &error))
        return 0;
    Zest::DemoSession session;
    Zest::DemoStream& stream = session.stream;
    stream.Data().SetData(file.stream.GetData(), file.stream.GetDataLength());
    stream.Restart();
    NullSink sink;
    bool windowed = false;
    int rate = 0;
    session.player.ReadDisplayState(&windowed, &rate);
    for (int32_t update = 0; update < 1 << 20 && !stream.Ended() && !stream.Data().AtEnd(); ++update)
    {
        // As in a run: the values an update asked for come first, then the input after it.
        for (int taken = 0; taken < 256 && stream.ReadCommandHeader(update) && !stream.PendingIsMouse() &&
                            TakeValue(session.player, stream.PendingId(), update);
             ++taken)
        {
        }
        session.player.ProcessDue(update, sink);
    }
    return 0;
}
