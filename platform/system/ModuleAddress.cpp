/*
 * Finds the loaded segment that holds an address by walking the dynamic linker's module list.
 * logical_address passes a Search through dl_iterate_phdr, and visit_module fills the caller's
 * result at the first match.
 */
#include "platform/system/ModuleAddress.h"

#include <cstring>
#include <link.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform
{
namespace
{
struct Search
{
    uintptr_t address;
    LogicalAddress* out;
    bool found;
};

int visit_module(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<Search*>(data);
    uint32_t section = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        // Only loadable segments are counted, so the number differs from the header index.
        ++section;
        const uintptr_t start = info->dlpi_addr + header.p_vaddr;
        // Comparing the difference avoids overflow in start plus size: with start 0x1000 and size
        // 0x200, 0x11FF matches and 0x1200 does not.
        if (search->address < start || search->address - start >= header.p_memsz)
            continue;
        search->out->section = section;
        search->out->offset = search->address - start;
        const char* name = info->dlpi_name;
        if (name != nullptr && name[0] != '\0')
            std::strncpy(search->out->module, name, sizeof search->out->module - 1);
        else
        {
            // The executable itself has no name in the list.
            const ssize_t length =
                readlink("/proc/self/exe", search->out->module, sizeof search->out->module - 1);
            // readlink adds no terminator; on failure the name becomes empty.
            search->out->module[length > 0 ? length : 0] = '\0';
        }
        search->found = true;
        // A non-zero return stops the walk.
        return 1;
    }
    return 0;
}
} // namespace

bool logical_address(const void* address, LogicalAddress* out)
{
    *out = LogicalAddress{};
    Search search{reinterpret_cast<uintptr_t>(address), out, false};
    dl_iterate_phdr(&visit_module, &search);
    return search.found;
}

std::string system_version()
{
    utsname name{};
    if (uname(&name) != 0)
        return "unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
}

} // namespace platform
