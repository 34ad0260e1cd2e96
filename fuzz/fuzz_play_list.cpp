// Reads arbitrary bytes as a music play list: every input gives a list of names, never a
// crash, and no name keeps a line end or a backslash.
#include "FuzzInputFile.h"
#include "lumo/music/PlayList.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile file("fuzz_play_list_", ".txt", data, size);
    const auto tracks = tavok::lumo::read_play_list(file.path());
    if (!tracks)
        __builtin_trap();
    for (const std::string& name : *tracks)
        if (name.find('\n') != std::string::npos || name.find('\\') != std::string::npos ||
            (!name.empty() && name.back() == '\r'))
            __builtin_trap();
    return 0;
}
