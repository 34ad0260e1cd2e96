#pragma once

#include <cstdint>
#include <string>

namespace platform
{

// Where a code address lies: the file of the loaded module holding it, the 1-based number of
// the module's loadable segment and the offset inside that segment.
struct LogicalAddress
{
    char module[1024] = {};
    uint32_t section = 0;
    uintptr_t offset = 0;
};

// False when the address lies in no segment of a loaded module. Takes no memory from the heap,
// so that a crash report can call it.
bool logical_address(const void* address, LogicalAddress* out);

// The operating system's name, release and build, as one line.
std::string system_version();

} // namespace platform
