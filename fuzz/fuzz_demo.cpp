// Feeds arbitrary demo files to the reader and replays an accepted stream through the player,
// asking for every kind of recorded value on the way.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Zest::DemoFile file;
    std::string error;
    if (!file.Parse(bytes, "1.76", &error))
        return 0;
    Zest::DemoSession session;
    session.stream.Data().SetData(file.stream.GetData(), file.stream.GetDataLength());
    session.stream.Restart();
    Zest::DemoPlayer& player = session.player;
    NullSink sink;
    bool windowed = false;
    int rate = 0;
    player.ReadDisplayState(&windowed, &rate);
    for (int32_t update = 0; update < 1 << 20 && !session.stream.Ended() && !session.stream.Data().AtEnd();
         ++update)
    {
        player.ProcessDue(update, sink);
        if (player.MayUpdate(update))
            continue;
        // A value asked for at a due command, as a consumer would, whatever the command is.
        uint8_t value[64];
        uint32_t type = 0;
        uint32_t length = sizeof value;
        Zest::Buffer contents;
        switch (update % 4)
        {
        case 0:
            player.RegistryRead(update, &type, value, &length);
            break;
        case 1:
            player.RegistryWrite(update);
            break;
        case 2:
            player.FileRead(update, contents);
            break;
        default:
            player.SyncData(update, contents);
            break;
        }
    }
    return 0;
}
