// Feeds arbitrary demo files to the reader and walks every command header of an accepted stream.
#include "zest/demo/DemoFile.h"
#include "zest/demo/DemoStream.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Zest::DemoFile demo;
    std::string error;
    if (!demo.Parse(bytes, "1.76", &error))
        return 0;
    Zest::DemoStream stream;
    stream.Data().SetData(demo.stream.GetData(), demo.stream.GetDataLength());
    for (int32_t update = 0; !stream.Data().AtEnd() && update < 1 << 20; ++update)
    {
        while (stream.ReadCommandHeader(update) && !stream.Data().AtEnd())
        {
            stream.Data().ReadLong();
            stream.Data().ReadString();
            stream.CommandDone();
        }
    }
    return 0;
}
